#pragma once

#include <deque>
#include <string>

namespace framberg {

class Host;

// Key presses wait here in the order typed. A key is "" (none waiting) or one of the keys of
// key_codes.h: one character, or character 0 followed by the key's scan code.
class Keyboard {
 public:
  explicit Keyboard(Host& host);

  // Takes the oldest waiting key without waiting; "" when none is waiting.
  std::string poll_key();
  // The host delivers a key press.
  void push(std::string key);
  bool empty() const { return keys_.empty(); }

 private:
  Host& host_;
  std::deque<std::string> keys_;
};

}  // namespace framberg
