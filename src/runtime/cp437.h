#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framberg {

// The code page 437 byte of a Unicode character, if the code page has it. ASCII stays itself.
std::optional<std::uint8_t> cp437_from_code_point(char32_t code_point);

// UTF-8 text as code page 437 bytes: characters the code page lacks, and malformed UTF-8, are
// dropped.
std::string utf8_to_cp437(std::string_view utf8);

// The character of a code page 437 byte as UTF-8 (bytes below 128 stay themselves).
std::string cp437_to_utf8(std::uint8_t byte);

// The characters of well-formed UTF-8 text; nothing for malformed text.
std::optional<std::u32string> utf8_code_points(std::string_view text);

// Whether the text is well-formed UTF-8 throughout (no overlong forms, no surrogates).
bool is_utf8(std::string_view text);

// The code page 437 byte of a text that is exactly one well-formed UTF-8 character the code page
// has; nothing otherwise.
std::optional<std::uint8_t> cp437_from_utf8_character(std::string_view utf8);

}  // namespace framberg
