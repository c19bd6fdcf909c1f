/*
 * Turns single keyboard polls into a wait that returns only on a wanted key.
 */
#include "runtime/key_wait.h"

#include <algorithm>

#include "runtime/key_codes.h"
#include "runtime/keyboard.h"

namespace framberg {

std::string wait_for_key(Keyboard& keys, std::initializer_list<std::string_view> wanted) {
  const auto is_wanted = [&wanted](std::string_view key) {
    return !key.empty() && std::find(wanted.begin(), wanted.end(), key) != wanted.end();
  };
  for (;;) {
    KeyPress press = keys.poll_press();
    if (is_wanted(press.key)) return press.key;
    // What was typed is tried first: a press of & with place digit 1 returns & if that is wanted,
    // otherwise 1 if wanted.
    if (press.place_digit != 0) {
      std::string digit(1, press.place_digit);
      if (is_wanted(digit)) return digit;
    }
  }
}

void wait_for_space(Keyboard& keys) { wait_for_key(keys, {kKeySpace}); }

}  // namespace framberg
