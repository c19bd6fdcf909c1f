#include "runtime/cp437.h"

#include <gtest/gtest.h>

namespace framberg {
namespace {

TEST(Cp437Test, AsciiStaysItself) {
  EXPECT_EQ(utf8_to_cp437("PLAYER 1, .#~"), "PLAYER 1, .#~");
  EXPECT_EQ(utf8_to_cp437("a\tb"), "a\tb");
}

TEST(Cp437Test, CharactersOfTheUpperHalfBecomeTheirBytes) {
  struct Case {
    const char* utf8;
    unsigned char byte;
  };
  const Case cases[] = {
      {"\u00C7", 128},  // first of the table
      {"\u00E4", 132}, {"\u00C4", 142}, {"\u00D6", 153}, {"\u00DC", 154}, {"\u00DF", 225},
      {"\u2502", 179}, {"\u2510", 191}, {"\u2514", 192}, {"\u2500", 196}, {"\u2518", 217},
      {"\u250C", 218}, {"\u20A7", 158}, {"\u00A0", 255},  // last of the table
      {"\u03B2", 225},                                    // beta looks like sharp s
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_to_cp437(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
  }
}

TEST(Cp437Test, EveryByteComesBackFromItsCharacter) {
  EXPECT_EQ(cp437_to_utf8('A'), "A");
  EXPECT_EQ(cp437_to_utf8(0x82), "\u00E9");
  EXPECT_EQ(cp437_to_utf8(0xC4), "\u2500");
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(static_cast<std::uint8_t>(byte))), one) << byte;
  }
}

TEST(Cp437Test, CharactersTheCodePageLacksAreDropped) {
  EXPECT_EQ(utf8_to_cp437("a\u20ACb"), "ab");      // euro sign
  EXPECT_EQ(utf8_to_cp437("x\U0001F600y"), "xy");  // four-byte character
  EXPECT_EQ(utf8_to_cp437("\u0141\u00F3d\u017A"),
            "\xA2"
            "d");  // only the o-acute is there
}

TEST(Cp437Test, MalformedUtf8IsDroppedAndTheRestKept) {
  EXPECT_EQ(utf8_to_cp437("a\xC3"), "a");              // cut short at the end
  EXPECT_EQ(utf8_to_cp437("a\xC3z"), "az");            // continuation missing
  EXPECT_EQ(utf8_to_cp437("\x80\xBFok"), "ok");        // stray continuation bytes
  EXPECT_EQ(utf8_to_cp437("\xC0\xAF"), "");            // overlong slash
  EXPECT_EQ(utf8_to_cp437("\xED\xA0\x80!"), "!");      // surrogate
  EXPECT_EQ(utf8_to_cp437("\xF4\x90\x80\x80!"), "!");  // beyond U+10FFFF
  EXPECT_EQ(utf8_to_cp437("\xFF\xC3\xA4"), "\x84");    // bad lead, then a good character
}

TEST(Cp437Test, CodePointLookUp) {
  EXPECT_EQ(cp437_from_code_point(U'A'), 'A');
  EXPECT_EQ(cp437_from_code_point(0x2588), 219);
  EXPECT_FALSE(cp437_from_code_point(0x20AC).has_value());
}

TEST(Cp437Test, ExactlyOneCharacter) {
  EXPECT_EQ(cp437_from_utf8_character("a"), 'a');
  EXPECT_EQ(cp437_from_utf8_character("\xC3\xA4"), 0x84);  // ä
  EXPECT_FALSE(cp437_from_utf8_character("").has_value());
  EXPECT_FALSE(cp437_from_utf8_character("ab").has_value());
  EXPECT_FALSE(cp437_from_utf8_character("\xC3\xA4\xE2\x82\xAC").has_value());  // ä, then €
  EXPECT_FALSE(cp437_from_utf8_character("\xE2\x82\xAC").has_value());  // € is not in the page
  EXPECT_FALSE(cp437_from_utf8_character("\xC3").has_value());          // cut short
}

}  // namespace
}  // namespace framberg
