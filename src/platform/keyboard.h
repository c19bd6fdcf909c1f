#pragma once

#include <deque>
#include <string>

namespace framberg {

class Host;

// Key presses wait here in the order typed. A key is "", one character, or character 0 followed by
// the key's scan code (arrows 72, 75, 77, 80; F1-F10 59-68; F11 133; F12 134).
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

std::string scan_code_key(int scan_code);

}  // namespace framberg
