#pragma once

#include <deque>
#include <string>

namespace framberg {

class Host;

// One key press. `key` is what it typed: "" (nothing) or one of the keys of key_codes.h, one
// character or character 0 followed by the key's scan code. `place_digit` is the digit ('0' to
// '9') printed on a number-row or keypad key that typed something else or nothing (& on a French
// layout's 1, the keypad with NumLock off), and 0 otherwise: a menu waiting for digits takes it,
// typed text never sees it.
struct KeyPress {
  std::string key;
  char place_digit = 0;
};

// Key presses wait here in the order typed.
class Keyboard {
 public:
  explicit Keyboard(Host& host);

  // Takes the oldest waiting key that typed something, without waiting; "" when none is waiting.
  // Presses that typed nothing are dropped on the way.
  std::string poll_key();
  // Takes the oldest waiting press, with its place digit, without waiting; an empty press when
  // none is waiting.
  KeyPress poll_press();
  // The host delivers a key press.
  void push(std::string key);
  void push(KeyPress press);
  bool empty() const { return keys_.empty(); }

 private:
  Host& host_;
  std::deque<KeyPress> keys_;
};

}  // namespace framberg
