#pragma once

#include <array>
#include <string_view>

namespace framberg {

// The keys whose place carries a digit for the menus, whatever the layout types on them: the
// number row's and the keypad's. Each by the browser's name of the place (KeyboardEvent.code)
// and its USB usage, which SDL's scan codes are; the page's web/page/keys.js keeps the same
// table (a native test holds the two equal).
struct PlaceKey {
  std::string_view code;
  int usb_usage;
  char digit;
  bool number_row;
};

inline constexpr std::array<PlaceKey, 20> PlaceKeyTable{{
    {"Digit1", 0x1E, '1', true},   {"Digit2", 0x1F, '2', true},   {"Digit3", 0x20, '3', true},
    {"Digit4", 0x21, '4', true},   {"Digit5", 0x22, '5', true},   {"Digit6", 0x23, '6', true},
    {"Digit7", 0x24, '7', true},   {"Digit8", 0x25, '8', true},   {"Digit9", 0x26, '9', true},
    {"Digit0", 0x27, '0', true},   {"Numpad1", 0x59, '1', false}, {"Numpad2", 0x5A, '2', false},
    {"Numpad3", 0x5B, '3', false}, {"Numpad4", 0x5C, '4', false}, {"Numpad5", 0x5D, '5', false},
    {"Numpad6", 0x5E, '6', false}, {"Numpad7", 0x5F, '7', false}, {"Numpad8", 0x60, '8', false},
    {"Numpad9", 0x61, '9', false}, {"Numpad0", 0x62, '0', false},
}};

// The modifiers held with a press, as far as a place digit cares.
struct PlaceModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_gr = false;
  bool logo = false;
};

// The place digit of a press on the key of this USB usage, 0 for none: a number-row key without
// Shift, Ctrl, Alt, AltGr or the logo key (with Shift or AltGr it types the layout's other signs,
// digits on a French layout), a keypad key without Ctrl, Alt or the logo key.
constexpr char place_digit_of(int usb_usage, PlaceModifiers held) {
  if (held.ctrl || held.alt || held.logo) return 0;
  for (const PlaceKey& key : PlaceKeyTable) {
    if (key.usb_usage != usb_usage) continue;
    if (key.number_row && (held.shift || held.alt_gr)) return 0;
    return key.digit;
  }
  return 0;
}

}  // namespace framberg
