/*
 * Converts between UTF-8 and code page 437 with one table: a byte indexes it directly, while a
 * code point is searched for. The functions that read UTF-8 share one strict decoder and differ in
 * how they take its failure: utf8_to_cp437 skips the bad byte and goes on, the others reject the
 * whole text. The aliases are used only towards the code page, so such a character comes back as
 * the glyph it stands for, not as itself.
 */
#include "runtime/cp437.h"

#include <array>
#include <cstddef>

namespace framberg {
namespace {

// The characters of bytes 128..255.
constexpr std::array<char16_t, 128> UpperHalfTable = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// Look-alikes that keyboards send for glyphs of the code page.
struct Alias {
  char32_t code_point;
  std::uint8_t byte;
};
// Searched only after the main table. Greek beta becomes 225, and cp437_to_utf8 turns 225 into
// sharp s.
constexpr std::array<Alias, 3> AliasTable = {{
    {0x03B2, 225},  // Greek beta, drawn as sharp s
    {0x03BC, 230},  // Greek mu, drawn as the micro sign
    {0x2126, 234},  // ohm sign, drawn as Greek omega
}};

constexpr bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Decodes the character starting at text[at]; returns its length in bytes, or 0 when the bytes
// there are no well-formed UTF-8 (overlong forms and surrogates included).
std::size_t decode(std::string_view text, std::size_t at, char32_t& code_point) {
  // Needs at < text.size(). The cast matters where char is signed: a lead byte such as 0xC3 would
  // otherwise be negative.
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80U) {
    code_point = lead;
    return 1;
  } else if ((lead & 0xE0U) == 0xC0U) {
    length = 2;
    code_point = lead & 0x1FU;
    // The smallest value that needs this length. The overlong pair C0 80 decodes to 0, which is
    // below 0x80 and so is refused at the end.
    minimum = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3;
    code_point = lead & 0x0FU;
    minimum = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4;
    code_point = lead & 0x07U;
    minimum = 0x10000;
  } else {
    // A continuation byte with no lead, or a byte from 0xF8 up, cannot start a character.
    return 0;
  }
  // A character cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!is_continuation(byte)) return 0;
    // Each continuation byte adds six bits: C3 9F starts as 3 and becomes 0xC0 | 0x1F = 0xDF.
    code_point = (code_point << 6) | (byte & 0x3FU);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < minimum || code_point > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

std::optional<std::uint8_t> cp437_from_code_point(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  for (std::size_t i = 0; i < UpperHalfTable.size(); ++i) {
    // The position gives the byte: U+00E9 is at index 2, so it becomes 130.
    if (UpperHalfTable[i] == code_point) return static_cast<std::uint8_t>(0x80 + i);
  }
  for (const Alias& alias : AliasTable) {
    if (alias.code_point == code_point) return alias.byte;
  }
  return std::nullopt;
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string bytes;
  std::size_t at = 0;
  while (at < utf8.size()) {
    char32_t code_point = 0;
    const std::size_t length = decode(utf8, at, code_point);
    // Moving by one byte, not by the length the lead announced, keeps a good character behind a
    // broken one: C3 followed by "A" still yields "A".
    if (length == 0) {
      // Skip the bad byte and look for the next character from the one after it.
      ++at;
      continue;
    }
    at += length;
    if (const auto byte = cp437_from_code_point(code_point))
      bytes.push_back(static_cast<char>(*byte));
  }
  return bytes;
}

std::optional<std::u32string> utf8_code_points(std::string_view text) {
  std::u32string code_points;
  for (std::size_t at = 0; at < text.size();) {
    char32_t code_point = 0;
    const std::size_t length = decode(text, at, code_point);
    // One malformed character discards what was decoded so far. Empty text gives an empty string,
    // not nothing.
    if (length == 0) return std::nullopt;
    code_points.push_back(code_point);
    at += length;
  }
  return code_points;
}

// Empty text counts as well-formed.
bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t code_point = 0;
    const std::size_t length = decode(text, at, code_point);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string cp437_to_utf8(std::uint8_t byte) {
  const char32_t c = byte < 0x80 ? byte : UpperHalfTable[byte - 0x80U];
  std::string utf8;
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are enough, as the table holds 16-bit values. Byte 219 is U+2588 and becomes E2
    // 96 88.
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

std::optional<std::uint8_t> cp437_from_utf8_character(std::string_view utf8) {
  // decode reads the first byte unasked, so empty text must be turned away here.
  if (utf8.empty()) return std::nullopt;
  char32_t code_point = 0;
  // Failure is length 0, which cannot equal the size of a non-empty text, so this one test refuses
  // both malformed text and anything after the first character.
  if (decode(utf8, 0, code_point) != utf8.size()) return std::nullopt;
  return cp437_from_code_point(code_point);
}

}  // namespace framberg
