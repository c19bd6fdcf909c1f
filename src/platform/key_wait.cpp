/*
 * Polls until a wanted key comes; other keys are taken from the queue and dropped, and polling
 * keeps the host running.
 */
#include "platform/key_wait.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/keyboard.h"

namespace framberg {

std::string wait_for_key(Keyboard& keys, std::initializer_list<std::string_view> wanted) {
  for (;;) {
    std::string key = keys.poll_key();
    if (std::find(wanted.begin(), wanted.end(), key) != wanted.end()) return key;
  }
}

void wait_for_space(Keyboard& keys) { wait_for_key(keys, {kKeySpace}); }

}  // namespace framberg
