#pragma once

#include <string>
#include <string_view>

namespace framberg {

// The printed form of a number: sign position, digits, one trailing blank (40 -> " 40 ").
std::string format_number(float value);
// The text of a number as stored in a string: the printed form without its trailing blank.
std::string number_text(float value);
// The value of a text: leading blanks, tabs and line feeds skipped, the longest numeric prefix
// read; 0 when there is none.
float text_value(std::string_view text);

}  // namespace framberg
