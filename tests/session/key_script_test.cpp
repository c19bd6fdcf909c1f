/*
 * Checks how a key script's text becomes lists of keys, shots and clock settings, each stamped in
 * nanoseconds from the script's start. Only wait lines move the time on; the other lines take the
 * time reached so far. Refusals arrive as a KeyScriptError carrying a line number and two
 * renderings of the message, one escaped and one as written. The later tests cover the size limits
 * and the reader that takes a script in pieces, which must agree with parsing it whole.
 */
#include "session/key_script.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace framberg {
namespace {

// Nanoseconds in a millisecond: scripts are written in the latter, and results are held in the
// former.
constexpr std::int64_t kMs = 1'000'000;

// The line number a script's error names, or 0 when it parses.
int error_line(const std::string& script) {
  try {
    parse_key_script(script);
  } catch (const KeyScriptError& error) {
    // The number in the text and the one from line() must agree, so every case run through this
    // helper checks both.
    EXPECT_NE(std::string(error.what()).find("line " + std::to_string(error.line())),
              std::string::npos);
    return error.line();
  }
  return 0;
}

// The error a script is refused with; a failure, and nothing, if it parses.
std::optional<KeyScriptError> refusal(const std::string& script) {
  try {
    parse_key_script(script);
  } catch (const KeyScriptError& error) {
    return error;
  }
  // ADD_FAILURE doesn't leave the function, so callers get an empty optional and must test it
  // before use.
  ADD_FAILURE() << "parsed: " << script;
  return std::nullopt;
}

TEST(KeyScriptTest, EveryLineFormAtItsTime) {
  const KeyScript script = parse_key_script(
      "# the menu\n"
      "\n"
      "wait 100\n"
      "key 1\n"
      "shot mode\n"
      "wait 20.6\n"
      "key SPACE\n"
      "type ab\n"
      "   \t\n"
      "  # indented comment\n"
      "wait 0.5\n"
      "shot after\n");
  // Four keys from three lines, because type makes one key of each character: 1, SPACE, a, b.
  ASSERT_EQ(script.keys.size(), 4U);
  EXPECT_EQ(script.keys[0].at_ns, 100 * kMs);
  EXPECT_EQ(script.keys[0].key, "1");
  // 100 ms + 20.6 ms. SPACE, a and b all share this time, as typing takes none of its own.
  EXPECT_EQ(script.keys[1].at_ns, 120'600'000);
  EXPECT_EQ(script.keys[1].key, " ");
  EXPECT_EQ(script.keys[2].key, "a");
  EXPECT_EQ(script.keys[3].key, "b");
  EXPECT_EQ(script.keys[3].at_ns, 120'600'000);
  ASSERT_EQ(script.shots.size(), 2U);
  EXPECT_EQ(script.shots[0].name, "mode");
  EXPECT_EQ(script.shots[0].at_ns, 100 * kMs);
  EXPECT_EQ(script.shots[1].name, "after");
  EXPECT_EQ(script.shots[1].at_ns, 121'100'000);
  // The end is the sum of all waits, 100 + 20.6 + 0.5 = 121.1 ms, and the last shot falls exactly
  // on it.
  EXPECT_EQ(script.end_ns, 121'100'000);
}

TEST(KeyScriptTest, ClockAndPlaceLinesAtTheirTimes) {
  const KeyScript script = parse_key_script(
      "clock 00:00:00.00\n"
      "wait 10\n"
      "place 1 &\n"
      "place 0\n"
      "  place\t7  ENTER \n"
      "key 1\n"
      "wait 5\n"
      "clock 23:59:59.99\n");
  ASSERT_EQ(script.clocks.size(), 2U);
  EXPECT_EQ(script.clocks[0].at_ns, 0);
  const TimeOfDay midnight = script.clocks[0].time;
  // TimeOfDay's four fields are put into arrays so that one comparison covers them all.
  EXPECT_EQ((std::array{midnight.hours, midnight.minutes, midnight.seconds, midnight.hundredths}),
            (std::array{0, 0, 0, 0}));
  EXPECT_EQ(script.clocks[1].at_ns, 15 * kMs);
  const TimeOfDay last = script.clocks[1].time;
  EXPECT_EQ((std::array{last.hours, last.minutes, last.seconds, last.hundredths}),
            (std::array{23, 59, 59, 99}));
  struct Press {
    std::string key;
    char place_digit;
  };
  // A place line without a key leaves the key empty but still counts as a press. A plain key line
  // has the number 0 as its place digit, which is not the character '0' of "place 0".
  const Press presses[] = {{"&", '1'}, {"", '0'}, {"\r", '7'}, {"1", 0}};
  ASSERT_EQ(script.keys.size(), std::size(presses));
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    EXPECT_EQ(script.keys[i].at_ns, 10 * kMs) << i;
    EXPECT_EQ(script.keys[i].key, presses[i].key) << i;
    EXPECT_EQ(script.keys[i].place_digit, presses[i].place_digit) << i;
  }
  // The 10 ms before the presses plus the 5 ms after them; place and clock lines add nothing.
  EXPECT_EQ(script.end_ns, 15 * kMs);
}

TEST(KeyScriptTest, TypeKeepsTheRestOfTheLineExactly) {
  // Only the one space after type separates; the second is typed. The first line thus gives six
  // keys, the space before the CR among them, and x makes seven. The last line needs no line end.
  const KeyScript script = parse_key_script("type  a, b \r\ntype \nkey x");
  std::string typed;
  for (const ScriptKey& key : script.keys) typed += key.key;
  // The CR of a CR LF line end is not typed; an empty text types nothing.
  EXPECT_EQ(typed, " a, b x");
  EXPECT_EQ(script.keys.size(), 7U);
}

TEST(KeyScriptTest, TypedUtf8BecomesCodePage437) {
  // The first character is two bytes in UTF-8 but one key, 0x8E. The euro sign has no code in code
  // page 437 and is passed over without an error, whereas a key line naming it is refused.
  const KeyScript script = parse_key_script("type \u00C4\u20AC!");
  ASSERT_EQ(script.keys.size(), 2U);
  EXPECT_EQ(script.keys[0].key, "\x8E");
  EXPECT_EQ(script.keys[1].key, "!");
}

TEST(KeyScriptTest, KeyNames) {
  struct Case {
    const char* name;
    // A std::string, since the extended keys begin with a null byte that would end a C string.
    std::string key;
  };
  // Keys without a character are two bytes, a null and then a code. F1 to F10 run from 59 to 68,
  // but F11 and F12 do not carry on from there: they are 0x85 and 0x86.
  const Case cases[] = {
      {"SPACE", " "},
      {"ENTER", "\r"},
      {"ESC", "\x1b"},
      {"BACKSPACE", "\b"},
      {"TAB", "\t"},
      {"CTRL-C", "\x03"},
      {"UP", {'\0', 72}},
      {"LEFT", {'\0', 75}},
      {"RIGHT", {'\0', 77}},
      {"DOWN", {'\0', 80}},
      {"F1", {'\0', 59}},
      {"F10", {'\0', 68}},
      {"F11", {'\0', '\x85'}},
      {"F12", {'\0', '\x86'}},
      {"esc", "\x1b"},
      {"r", "r"},
      {",", ","},
      {".", "."},
      {"#", "#"},
      {"\u00E9", "\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
  // A name must be a known word or a single character with a code: F0 and F13 lie just outside the
  // function keys, and the last entry is not valid UTF-8.
  for (const char* bad : {"", "rr", "F13", "F0", "SPAC", "\u20AC", "\x7F", "a\xFF"}) {
    EXPECT_FALSE(key_from_name(bad).has_value()) << bad;
  }
}

TEST(KeyScriptTest, Milliseconds) {
  EXPECT_EQ(parse_milliseconds("0"), 0);
  EXPECT_EQ(parse_milliseconds("12"), 12 * kMs);
  EXPECT_EQ(parse_milliseconds("20.6"), 20'600'000);
  EXPECT_EQ(parse_milliseconds(".5"), 500'000);
  EXPECT_EQ(parse_milliseconds("7."), 7 * kMs);
  // 0.0000014 ms is 1.4 ns and goes down to 1; the next case, 1.5 ns, goes up to 2.
  EXPECT_EQ(parse_milliseconds("0.0000014"), 1);  // rounded to the nanosecond
  EXPECT_EQ(parse_milliseconds("0.0000015"), 2);
  // The longest wait taken, 10^18 ns, fits a signed 64-bit count, which ends near 9.2 * 10^18. Ten
  // times as much, refused below, would not.
  EXPECT_EQ(parse_milliseconds("1000000000000"), 1'000'000'000'000 * kMs);
  for (const char* bad : {"", ".", "-1", "+1", "1e3", "1.2.3", "12ms", " 1", "10000000000000"}) {
    EXPECT_FALSE(parse_milliseconds(bad).has_value()) << bad;
  }
}

TEST(KeyScriptTest, ErrorsNameTheirLine) {
  struct Case {
    const char* script;
    int line;
  };
  const Case cases[] = {
      {"wait 10\nkey 1\njump\n", 3},
      {"wait\n", 1},
      {"wait -5\n", 1},
      {"wait 10 # later\n", 1},
      {"\n\nkey\n", 3},
      {"key SPACEBAR\n", 1},
      {"key F13\n", 1},
      {"type\n", 1},
      {"shot\n", 1},
      {"shot a/b\n", 1},
      {"shot ..\n", 1},
      {"Wait 10\n", 1},
      {"wait 10\r\nkey ENTER\r\nbad\r\n", 3},
      {"wait 999999999999\nwait 999999999999\n", 2},  // past the longest run
      {"clock 12:34:56\n", 1},
      {"clock 24:00:00.00\n", 1},
      {"clock 23:60:00.00\n", 1},
      {"clock 23:59:60.00\n", 1},
      {"clock 1:02:03.04\n", 1},
      {"clock 01:02:03.4\n", 1},
      {"clock 01:02:03.045\n", 1},
      {"clock 01-02-03.04\n", 1},
      {"clock 0a:02:03.04\n", 1},
      {"clock\n", 1},
      {"wait 1\nclock 01:02:03.04 later\n", 2},
      {"place\n", 1},
      {"place 10 &\n", 1},
      {"place a &\n", 1},
      {"place 1 SPACEBAR\n", 1},
      {"place 1 & &\n", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(error_line(c.script), c.line) << c.script;
}

// Each fault of a shot's name has its own message; a name in UTF-8 is taken byte for byte.
TEST(KeyScriptTest, AShotsNameIsRefusedForWhatIsWrongWithIt) {
  // The last two byte sequences look like UTF-8 but are not: C0 AF is an overlong form of the
  // slash, and ED A0 80 encodes a surrogate. The expected messages show such bytes as escapes.
  const std::pair<std::string, std::string> cases[] = {
      {"shot a/b", "shot needs a file name without / or \\: shot a/b"},
      {"shot a\tb", "a shot's name may have no control characters (such as a tab): shot a\\tb"},
      {"shot a\x7F", "a shot's name may have no control characters (such as a tab): shot a\\x7F"},
      {"shot raw\xFF\xFE", "a shot's name must be UTF-8 text: shot raw\\xFF\\xFE"},
      {"shot \xC0\xAF", "a shot's name must be UTF-8 text: shot \\xC0\\xAF"},
      {"shot \xED\xA0\x80", "a shot's name must be UTF-8 text: shot \\xED\\xA0\\x80"},
  };
  for (const auto& [script, message] : cases) {
    if (const auto error = refusal(script)) {
      EXPECT_EQ(std::string(error->what()), "line 1: " + message);
    }
  }
  // The second character is U+FFFD, which decoders often put in place of bad bytes; written
  // properly in the script, it must not count as an error.
  EXPECT_EQ(parse_key_script("shot \xC3\xA4\xEF\xBF\xBD").shots.at(0).name, "\xC3\xA4\xEF\xBF\xBD");
}

TEST(KeyScriptTest, ErrorsQuoteTheScriptWithItsControlBytesEscaped) {
  // The last script is split into two literals because a hex escape takes in every hex digit after
  // it, and the 2 would become part of \x9b.
  for (const char* script : {"key \x1b[2J\x1b]0;owned\x07\n", "wait 1\x1b[31m\n", "\x1b[31mjump\n",
                             "shot a/\x9b"
                             "2J\n"}) {
    try {
      parse_key_script(script);
      ADD_FAILURE() << "parsed: " << script;
    } catch (const KeyScriptError& error) {
      const std::string message = error.what();
      for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        // Only printable ASCII may appear, so a message sent to a terminal can't move the cursor
        // or change colours.
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << message;
      }
      // 0x9B is the one-byte form of ESC [, so it must be escaped as well as ESC itself.
      EXPECT_TRUE(message.find("\\x1B[") != std::string::npos ||
                  message.find("\\x9B2J") != std::string::npos)
          << message;
    }
  }
}

// The page shows a refusal as text: the same message, the line quoted as the player wrote it.
TEST(KeyScriptTest, AnErrorAlsoQuotesTheLineAsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"key \u20AC\n", "line 1: unknown key: \u20AC"},
      {"wait 1\nplace 1 \u00E9\u00E9\n", "line 2: unknown key: \u00E9\u00E9"},
      {"shot a\\b\n", "line 1: shot needs a file name without / or \\: shot a\\b"},
      {"jump\n", "line 1: not a script line: jump"},
  };
  for (const auto& [script, written] : cases) {
    if (const auto error = refusal(script)) {
      EXPECT_EQ(error->as_written(), written);
    }
  }
}

TEST(KeyScriptTest, AScriptPastItsLimitsIsRefusedAtTheLineThatPassesThem) {
  // Small enough for short scripts to pass one limit at a time.
  const KeyScriptLimits limits{.script_bytes = 40, .line_bytes = 10, .keys = 5, .shots = 2};
  struct Case {
    std::string script;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"wait 1\nkey 1\ntype 12345678\n", 3, "longer than 10 bytes"},
      {"wait 1\n" + std::string(1000, 'x'), 2, "longer than 10 bytes"},
      {"# 1\n# 2\n# 3\n# 4\n# 5\n# 6\n# 7\n# 8\n# 9\n# 10\n", 10, "longer than 40 bytes"},
      {"type abc\ntype def\n", 2, "at most 5 keys"},
      {"shot a\nshot b\nshot c\n", 3, "at most 2 shots"},
      {"shot " + std::string(kMaxShotNameBytes + 1, 'n'), 1, "at most 251 bytes"},
  };
  for (const Case& c : cases) {
    // A copy for each case, so that widening it for the long name leaves the others under the
    // small limits.
    KeyScriptLimits these = limits;
    // The long name needs a longer line.
    if (c.script.starts_with("shot n")) these = {};
    try {
      parse_key_script(c.script, these);
      ADD_FAILURE() << "parsed: " << c.script;
    } catch (const KeyScriptError& error) {
      EXPECT_EQ(error.line(), c.line) << c.script;
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // Right at the limits: lines of ten bytes and a CR LF line end, five keys, two shots.
  const KeyScript script = parse_key_script("type 12345\r\nshot a\nshot b\nwait 12345", limits);
  // The first line is ten bytes only if its CR is left out of the line's length. The whole script
  // is 36 bytes, within the limit of 40.
  EXPECT_EQ(script.keys.size(), 5U);
  EXPECT_EQ(script.shots.size(), 2U);
  EXPECT_EQ(script.end_ns, 12'345 * kMs);
  EXPECT_EQ(parse_key_script("shot " + std::string(kMaxShotNameBytes, 'n')).shots.size(), 1U);
  try {
    // Clock lines have a limit of their own, and it counts lines, not moments: all three stand at
    // time zero.
    parse_key_script("clock 00:00:00.00\nclock 00:00:00.01\nclock 00:00:00.02\n", {.clocks = 2});
    ADD_FAILURE() << "a third clock line parsed";
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(error.line(), 3);
  }
}

TEST(KeyScriptTest, AScriptReadInPiecesIsTheScriptReadWhole) {
  const std::string text =
      "wait 5000\r\nkey SPACE\ntype a\u00C4b\n  # note\nshot one\nwait 0.5\nkey ESC";
  const KeyScript whole = parse_key_script(text);
  for (std::size_t piece = 1; piece <= 7; ++piece) {
    KeyScriptReader reader;
    for (std::size_t at = 0; at < text.size(); at += piece) reader.add(text.substr(at, piece));
    // The text has no final line end, so finish must still take in the last line, key ESC.
    const KeyScript read = reader.finish();
    // ASSERT rather than EXPECT, because the loop below indexes both lists by the one size.
    ASSERT_EQ(read.keys.size(), whole.keys.size()) << piece;
    for (std::size_t i = 0; i < read.keys.size(); ++i) {
      EXPECT_EQ(read.keys[i].key, whole.keys[i].key) << piece;
      EXPECT_EQ(read.keys[i].at_ns, whole.keys[i].at_ns) << piece;
    }
    ASSERT_EQ(read.shots.size(), 1U) << piece;
    EXPECT_EQ(read.shots[0].at_ns, whole.shots[0].at_ns) << piece;
    EXPECT_EQ(read.end_ns, whole.end_ns) << piece;
  }
}

// No text at all is a valid script, not an error.
TEST(KeyScriptTest, EmptyScriptEndsAtZero) {
  const KeyScript script = parse_key_script("");
  EXPECT_TRUE(script.keys.empty());
  EXPECT_TRUE(script.shots.empty());
  EXPECT_EQ(script.end_ns, 0);
}

}  // namespace
}  // namespace framberg
