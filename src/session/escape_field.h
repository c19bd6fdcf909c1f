#pragma once

#include <string>
#include <string_view>

namespace framberg {

// The text as one field of a log or a message: printable ASCII stays as it is, except that a
// backslash becomes "\\"; a tab becomes "\t", a line feed "\n", and every other byte "\xNN" (two
// upper-case hex digits), so the box characters of the menu read "\xDA\xC4..." and a terminal's
// escape sequence in a script never reaches the terminal. Defined here, not in a source file, so
// that the key script parser can use it wherever it is built.
inline std::string escape_field(std::string_view text) {
  static constexpr char HexDigitTable[] = "0123456789ABCDEF";
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      field += "\\\\";
    } else if (c == '\t') {
      field += "\\t";
    } else if (c == '\n') {
      field += "\\n";
    } else if (byte >= 0x20 && byte < 0x7F) {
      field += c;
    } else {
      field += "\\x";
      field += HexDigitTable[byte >> 4];
      field += HexDigitTable[byte & 0xFU];
    }
  }
  return field;
}

}  // namespace framberg
