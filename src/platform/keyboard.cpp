/*
 * Queues key presses first in, first out; a poll lets the host deliver first and idles it once if
 * nothing waits.
 */
#include "platform/keyboard.h"

#include <utility>

#include "platform/host.h"

namespace framberg {

Keyboard::Keyboard(Host& host) : host_(host) {}

std::string Keyboard::poll_key() {
  host_.poll_events();
  if (keys_.empty()) {
    host_.idle();
    return {};
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void Keyboard::push(std::string key) { keys_.push_back(std::move(key)); }

}  // namespace framberg
