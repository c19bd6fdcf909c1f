/*
 * Hands out key presses oldest first; each poll lets the host deliver new ones before looking, and
 * calls idle when it has nothing to return.
 */
#include "runtime/keyboard.h"

#include <utility>

#include "runtime/host.h"

namespace framberg {

Keyboard::Keyboard(Host& host) : host_(host) {}

std::string Keyboard::poll_key() {
  host_.poll_events();
  while (!keys_.empty()) {
    std::string key = std::move(keys_.front().key);
    keys_.pop_front();
    if (!key.empty()) return key;
  }
  // Also reached when the waiting presses had all typed nothing and were dropped.
  host_.idle();
  return {};
}

KeyPress Keyboard::poll_press() {
  host_.poll_events();
  if (keys_.empty()) {
    host_.idle();
    return {};
  }
  KeyPress press = std::move(keys_.front());
  keys_.pop_front();
  return press;
}

void Keyboard::push(std::string key) { keys_.push_back({std::move(key), 0}); }

void Keyboard::push(KeyPress press) { keys_.push_back(std::move(press)); }

}  // namespace framberg
