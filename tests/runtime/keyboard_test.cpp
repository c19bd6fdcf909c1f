#include "runtime/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/key_codes.h"
#include "runtime/key_wait.h"
#include "runtime/line_input.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using test::ms;

TEST(KeyboardTest, KeysTypedInARowComeOnePerPollInOrder) {
  test::TestServices t;
  t.host.add_key(0, "1");
  t.host.add_key(0, " ");
  t.host.add_key(0, std::string(kKeyUp));
  Keyboard& keys = t.services.keys;
  EXPECT_EQ(keys.poll_key(), "1");
  EXPECT_EQ(keys.poll_key(), " ");
  EXPECT_EQ(keys.poll_key(), std::string("\0H", 2));
  EXPECT_EQ(keys.poll_key(), "");
  EXPECT_EQ(keys.poll_key(), "");
}

TEST(KeyboardTest, PollingNeverWaitsForAKey) {
  test::TestServices t;
  t.host.add_key(ms(1), "r");
  Keyboard& keys = t.services.keys;
  EXPECT_EQ(keys.poll_key(), "");
  EXPECT_EQ(t.host.now_ns(), kEmptyPollNs);
  std::string key;
  while (key.empty()) {
    key = keys.poll_key();
  }
  EXPECT_EQ(key, "r");
  EXPECT_EQ(t.host.now_ns(), ms(1));
}

// Extended keys are character 0 and the scan code; F11 and F12 do not follow on from F10.
TEST(KeyboardTest, ExtendedKeysAreCharacterZeroAndTheScanCode) {
  EXPECT_EQ(kKeyUp, std::string_view("\0H", 2));
  EXPECT_EQ(kKeyDown, std::string_view("\0P", 2));
  EXPECT_EQ(kKeyLeft, std::string_view("\0K", 2));
  EXPECT_EQ(kKeyRight, std::string_view("\0M", 2));
  EXPECT_EQ(FunctionKeyTable[0], std::string_view("\0;", 2));
  EXPECT_EQ(FunctionKeyTable[9], std::string_view("\0D", 2));
  EXPECT_EQ(FunctionKeyTable[10], std::string_view("\0\x85", 2));
  EXPECT_EQ(FunctionKeyTable[11], std::string_view("\0\x86", 2));
}

TEST(KeyWaitTest, DropsOtherKeysUntilAWantedOneAndLeavesTheRest) {
  test::TestServices t;
  for (const std::string_view key : {std::string_view("a"), kKeyUp, kKeyEscape, kKeySpace}) {
    t.host.add_key(0, std::string(key));
  }
  t.host.add_key(ms(5), " ");
  t.host.add_key(ms(5), "z");
  Keyboard& keys = t.services.keys;
  EXPECT_EQ(wait_for_key(keys, {kKeyEnter, kKeyEscape}), std::string(kKeyEscape));
  wait_for_space(keys);
  EXPECT_EQ(t.host.now_ns(), 0);
  wait_for_space(keys);  // the second space is still to come
  EXPECT_EQ(t.host.now_ns(), ms(5));
  EXPECT_EQ(keys.poll_key(), "z");
}

// The window host gives a number-row or keypad key that typed no digit the digit of its place:
// a French layout's 1..4 type & \x82 " ' and the keypad with NumLock off types nothing.
struct PlacePress {
  const char* key;
  char place_digit;
};

void push_presses(Keyboard& keys, std::initializer_list<PlacePress> presses) {
  for (const auto& [key, digit] : presses) keys.push(KeyPress{key, digit});
}

TEST(KeyWaitTest, AWantedDigitAlsoComesFromTheKeyInItsPlace) {
  struct Case {
    const char* what;
    std::initializer_list<PlacePress> presses;
    std::string expected;
    const char* left;  // the next key that typed something, after the wait
  };
  const Case cases[] = {
      {"French 2 types \x82", {{"\x82", '2'}, {"z", 0}}, "2", "z"},
      {"keypad 3 with NumLock off types nothing", {{"", '3'}, {"z", 0}}, "3", "z"},
      {"a place digit that is not wanted is dropped", {{"&", '1'}, {"'", '4'}}, "4", ""},
      {"what the key typed wins when it is wanted", {{"3", '1'}}, "3", ""},
      {"a wanted key without a place digit still counts", {{"", 0}, {"2", 0}, {"", '9'}}, "2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestServices t;
    Keyboard& keys = t.services.keys;
    push_presses(keys, c.presses);
    EXPECT_EQ(wait_for_key(keys, {kKeyCtrlC, "2", "3", "4"}), c.expected);
    EXPECT_EQ(keys.poll_key(), c.left);
  }
  // SPACE is never a place digit.
  test::TestServices t;
  push_presses(t.services.keys, {{"", '0'}, {" ", 0}});
  wait_for_space(t.services.keys);
  EXPECT_TRUE(t.services.keys.empty());
}

TEST(KeyboardTest, TypedTextIsWhatTheLayoutTypedAndNeverThePlaceDigit) {
  test::TestServices t;
  t.services.open_screen();
  Keyboard& keys = t.services.keys;
  // French & \x82 (\u00e9), the keypad with NumLock off, German \x81 (\u00fc) \xE1 (\u00df) 1.
  push_presses(
      keys, {{"&", '1'}, {"\x82", '2'}, {"", '7'}, {"\x81", 0}, {"\xE1", 0}, {"1", 0}, {"\r", 0}});
  EXPECT_EQ(input_line(t.services.text, keys, "NAME: "),
            "&\x82\x81\xE1"
            "1");
  // A poll passes over a press that typed nothing, in the same poll.
  push_presses(keys, {{"", '5'}, {"", '6'}, {"r", '4'}});
  EXPECT_EQ(keys.poll_key(), "r");
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(keys.poll_key(), "");
}

}  // namespace
}  // namespace framberg
