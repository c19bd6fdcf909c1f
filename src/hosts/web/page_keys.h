#pragma once

#include <string_view>
#include <vector>

#include "runtime/keyboard.h"

namespace framberg {

// One key press as the page hands it over (web/page/keys.js): a kind, the press's place digit and
// what it typed. The kind is 'K' for a key that types no text, followed by its name in the key
// scripts ("K-ENTER"), or 'T' for text, followed by the UTF-8 it typed ("T-a"). The place digit
// is '0' to '9' or '-' for none: "T1&" is & typed on the number row's 1 of a French layout, "T7"
// the keypad's 7 with NumLock off, which types nothing.
//
// The presses it makes, as the window makes them of a key: a named key as one press; text as one
// press a character the code page has, the first with the place digit unless it typed a digit;
// nothing typed as a press of the place digit alone. None for an entry it cannot read.
std::vector<KeyPress> page_key_presses(std::string_view entry);

}  // namespace framberg
