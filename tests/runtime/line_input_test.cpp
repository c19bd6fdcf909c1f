/*
 * Runs input_line against scripted key presses, and calls parse_input_line and first_item
 * directly. A test queues its keys with type, then calls input, which works through them until
 * Enter and returns the value. The echo is then checked in the host's print records and in the
 * pixels, the cursor in text. Keys have to be queued before input is called, because it does not
 * return until a line is complete.
 */
#include "runtime/line_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/font_cp437.h"
#include "runtime/key_codes.h"
#include "runtime/keyboard.h"
#include "runtime/stop.h"
#include "runtime/text.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using test::ms;

// As strings, so that typed lines can be built with +.
const std::string kEnter(kKeyEnter);
const std::string kBackspace(kKeyBackspace);

class InputLineTest : public ::testing::Test {
 protected:
  void SetUp() override { t.services.open_screen(); }

  // Each character of keys as one key press at the given time.
  void type(std::int64_t at_ns, const std::string& keys) {
    // All characters get the same time, so their order in the queue decides. A key code longer
    // than one character would be split into several presses here; add_key takes it whole.
    for (const char key : keys) {
      t.host.add_key(at_ns, std::string(1, key));
    }
  }
  std::string input(std::string_view prompt = "NAME: ") {
    return input_line(t.services.text, t.services.keys, prompt);
  }
  std::vector<std::string> printed_texts() const {
    std::vector<std::string> texts;
    for (const PrintRecord& print : t.host.prints()) {
      texts.push_back(print.text);
    }
    return texts;
  }
  // Compares one 8 x 8 cell with its glyph. Rows and columns count from 1, so row 3, column 7
  // starts at pixel x = 48, y = 16. Pixels that the glyph leaves clear must be 0, so remains of an
  // earlier character fail the check.
  bool cell_shows(int row, int column, unsigned char code, int ink) const {
    const Glyph& glyph = FontTable[code];
    const auto& pixels = t.services.screen.pixels();
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int colour = pixels[static_cast<std::size_t>(8 * (row - 1) + y) * 320 +
                                  static_cast<std::size_t>(8 * (column - 1) + x)];
        const bool set = (glyph[y] & (0x80U >> x)) != 0;
        if (colour != (set ? ink : 0)) {
          return false;
        }
      }
    }
    return true;
  }

  // A run out of keys ends at this limit instead of spinning for ever.
  test::TestServices t{ms(1000)};
  // Refers into t, so it stays declared after it: members are initialised in order of declaration.
  Text& text = t.services.text;
};

TEST_F(InputLineTest, EchoesTheTypedLineAfterThePromptInTheTextColour) {
  text.set_text_colour(12);
  text.locate_text(3, 1);
  type(ms(50), "Al" + kEnter);
  EXPECT_EQ(input("NAME: "), "Al");
  EXPECT_EQ(t.host.prints().front().text, "NAME: ");
  EXPECT_TRUE(cell_shows(3, 7, 'A', 12));
  EXPECT_TRUE(cell_shows(3, 8, 'l', 12));
  EXPECT_EQ(text.row(), 4);
  EXPECT_EQ(text.column(), 1);
  // The keys came at 50 ms: the empty polls before them moved the clock on.
  EXPECT_GE(t.host.now_ns(), ms(50));
}

// The comma outside quotes spoils the first line. The prompt stands in row 2, the message in row
// 3, the second prompt in row 4, and the last Enter leaves the cursor in row 5.
TEST_F(InputLineTest, MalformedLineIsAnsweredWithRedoFromStartAndAskedAgain) {
  text.locate_text(2, 1);
  type(0, "ab,c" + kEnter + "ok" + kEnter);
  EXPECT_EQ(input("CODE"), "ok");
  const std::vector<std::string> expected{"CODE", "a", "b", ",", "c", "Redo from start",
                                          "CODE", "o", "k"};
  EXPECT_EQ(printed_texts(), expected);
  const PrintRecord& redo = t.host.prints()[5];
  EXPECT_EQ(redo.row, 3);
  EXPECT_EQ(redo.column, 1);
  EXPECT_EQ(t.host.prints()[6].row, 4);
  EXPECT_EQ(text.row(), 5);
}

TEST_F(InputLineTest, SurroundingSpacesAreDropped) {
  type(0, "  ab  " + kEnter);
  EXPECT_EQ(input(), "ab");
}

TEST_F(InputLineTest, QuotedLineKeepsItsCommas) {
  type(0, "\"a, b,c \"" + kEnter);
  EXPECT_EQ(input(), "a, b,c ");
}

TEST_F(InputLineTest, BackspaceRemovesAndBlanksTheCharacterBeforeTheCursor) {
  type(0, kBackspace + "abx" + kBackspace);
  type(ms(10), "c" + kEnter);
  // Looks between the two batches of keys: x was echoed in column 9 and must be gone before c
  // arrives at 10 ms. The very first Backspace met an empty line and must leave the prompt alone.
  t.host.add_checkpoint(ms(5), [this](const Screen&) {
    EXPECT_TRUE(cell_shows(1, 9, ' ', 15));
    EXPECT_EQ(text.column(), 9);
  });
  EXPECT_EQ(input(), "abc");
  EXPECT_TRUE(cell_shows(1, 9, 'c', 15));
}

// x lands in column 40 and y in row 2, so the second Backspace has to climb back to row 1. z fills
// column 40 again, the cursor wraps to row 2, and Enter takes it to row 3.
TEST_F(InputLineTest, BackspaceReturnsAcrossARowEnd) {
  const std::string prompt(39, '>');
  type(0, "xy" + kBackspace + kBackspace + "z" + kEnter);
  EXPECT_EQ(input(prompt), "z");
  EXPECT_TRUE(cell_shows(1, 40, 'z', 15));
  EXPECT_TRUE(cell_shows(2, 1, ' ', 15));
  EXPECT_EQ(text.row(), 3);
}

TEST_F(InputLineTest, EchoWrapsToTheNextRow) {
  type(0, "abc" + kEnter);
  EXPECT_EQ(input(std::string(39, '>')), "abc");
  EXPECT_TRUE(cell_shows(1, 40, 'a', 15));
  EXPECT_TRUE(cell_shows(2, 1, 'b', 15));
  EXPECT_TRUE(cell_shows(2, 2, 'c', 15));
  EXPECT_EQ(text.row(), 3);
  EXPECT_EQ(text.column(), 1);
}

TEST_F(InputLineTest, CtrlCStopsWithBreak) {
  type(0, "ab" + std::string(kKeyCtrlC));
  try {
    input();
    FAIL() << "no stop";
  } catch (const GameStop& stop) {
    EXPECT_STREQ(stop.what(), "*Break*");
  }
}

TEST_F(InputLineTest, KeysWithoutCharacterAndControlCharactersAreIgnored) {
  t.host.add_key(0, "a");
  t.host.add_key(0, std::string(kKeyLeft));
  t.host.add_key(0, std::string(kKeyEscape));
  t.host.add_key(0, std::string(kKeyTab));
  t.host.add_key(0, "b");
  t.host.add_key(0, kEnter);
  EXPECT_EQ(input(), "ab");
  EXPECT_EQ(printed_texts(), (std::vector<std::string>{"NAME: ", "a", "b"}));
}

TEST_F(InputLineTest, EmptyLineGivesAnEmptyValue) {
  type(0, kEnter);
  EXPECT_EQ(input(), "");
}

// The last 45 of the 300 characters are dropped, but Enter must still get through.
TEST_F(InputLineTest, CharactersBeyondTheLongestLineAreIgnored) {
  type(0, std::string(300, 'w') + kEnter);
  EXPECT_EQ(input(), std::string(255, 'w'));
}

// No value means that the line is refused, which differs from an accepted empty string.
struct ParseCase {
  const char* line;
  std::optional<std::string> value;
};

class ParseInputLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInputLineTest, TakesOneValueOrAsksAgain) {
  EXPECT_EQ(parse_input_line(GetParam().line), GetParam().value) << '[' << GetParam().line << ']';
}

// Blanks and tabs before the value are dropped, but behind it only spaces are: "a\tb\t" keeps its
// last tab, and a tab after a closing quote spoils the line. A quote inside an unquoted value is
// an ordinary character, and a missing closing quote lets the value run to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInputLineTest,
    ::testing::Values(ParseCase{"abc", "abc"}, ParseCase{"  ab  ", "ab"},
                      ParseCase{"\t a b ", "a b"}, ParseCase{"", ""}, ParseCase{"   ", ""},
                      ParseCase{"\"a,b\"", "a,b"}, ParseCase{"  \"x\"   ", "x"},
                      ParseCase{"\"open, quote", "open, quote"}, ParseCase{"\"\"", ""},
                      ParseCase{"a\"b", "a\"b"}, ParseCase{"a\tb\t", "a\tb\t"},
                      ParseCase{"ab,c", std::nullopt}, ParseCase{"ab,", std::nullopt},
                      ParseCase{",", std::nullopt}, ParseCase{"\"a\"b", std::nullopt},
                      ParseCase{"\"a\",b", std::nullopt}, ParseCase{"\"a\" \t", std::nullopt}));

// Reads quotes and spaces in the same way, but drops what follows the first item where
// parse_input_line would refuse the line.
TEST(FirstItemTest, TakesTheFirstItemAndIgnoresTheRest) {
  EXPECT_EQ(first_item(" 40"), "40");
  EXPECT_EQ(first_item("  JOHN  "), "JOHN");
  EXPECT_EQ(first_item("a,b,c"), "a");
  EXPECT_EQ(first_item("\"x, y\" tail"), "x, y");
  EXPECT_EQ(first_item("\"unclosed"), "unclosed");
  EXPECT_EQ(first_item(""), "");
}

}  // namespace
}  // namespace framberg
