#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace framberg {

class Keyboard;

// Polls without pausing until one of the wanted keys comes; every other key is dropped. A wanted
// digit also comes from a press whose place digit it is (the key labelled with it on the number
// row or the keypad), whatever the layout typed; the digit is returned then.
std::string wait_for_key(Keyboard& keys, std::initializer_list<std::string_view> wanted);
void wait_for_space(Keyboard& keys);

}  // namespace framberg
