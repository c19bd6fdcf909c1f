/*
 * Checks that polling hands over one key at a time without blocking, and that the waiting helpers
 * are built on such polls. Keys are scheduled on a virtual clock, which an empty poll moves
 * forward, so a loop that polls until a key comes does end.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/key_wait.h"
#include "support/test_platform.h"

namespace framberg {
namespace {

using test::ms;

TEST(KeyboardTest, KeysTypedInARowComeOnePerPollInOrder) {
  test::TestPlatform t;
  t.host.add_key(0, "1");
  t.host.add_key(0, " ");
  t.host.add_key(0, std::string(kKeyUp));
  Keyboard& keys = t.platform.keys;
  EXPECT_EQ(keys.poll_key(), "1");
  EXPECT_EQ(keys.poll_key(), " ");
  // An extended key comes whole from one poll. The length 2 is given because a plain C string
  // would end at the zero character.
  EXPECT_EQ(keys.poll_key(), std::string("\0H", 2));
  EXPECT_EQ(keys.poll_key(), "");
  EXPECT_EQ(keys.poll_key(), "");
}

TEST(KeyboardTest, PollingNeverWaitsForAKey) {
  test::TestPlatform t;
  t.host.add_key(ms(1), "r");
  Keyboard& keys = t.platform.keys;
  EXPECT_EQ(keys.poll_key(), "");
  EXPECT_EQ(t.host.now_ns(), kEmptyPollNs);
  std::string key;
  while (key.empty()) {
    key = keys.poll_key();
  }
  EXPECT_EQ(key, "r");
  // The repeated empty polls bring the clock to exactly the key's time.
  EXPECT_EQ(t.host.now_ns(), ms(1));
}

// Extended keys are character 0 and the scan code; F11 and F12 do not follow on from F10.
TEST(KeyboardTest, ExtendedKeysAreCharacterZeroAndTheScanCode) {
  EXPECT_EQ(kKeyUp, std::string_view("\0H", 2));
  EXPECT_EQ(kKeyDown, std::string_view("\0P", 2));
  EXPECT_EQ(kKeyLeft, std::string_view("\0K", 2));
  EXPECT_EQ(kKeyRight, std::string_view("\0M", 2));
  // The index is the key's number less one, so 9 is F10 and 10 is F11.
  EXPECT_EQ(FunctionKeyTable[0], std::string_view("\0;", 2));
  EXPECT_EQ(FunctionKeyTable[9], std::string_view("\0D", 2));
  EXPECT_EQ(FunctionKeyTable[10], std::string_view("\0\x85", 2));
  EXPECT_EQ(FunctionKeyTable[11], std::string_view("\0\x86", 2));
}

TEST(KeyWaitTest, DropsOtherKeysUntilAWantedOneAndLeavesTheRest) {
  test::TestPlatform t;
  for (const std::string_view key : {std::string_view("a"), kKeyUp, kKeyEscape, kKeySpace}) {
    t.host.add_key(0, std::string(key));
  }
  t.host.add_key(ms(5), " ");
  t.host.add_key(ms(5), "z");
  Keyboard& keys = t.platform.keys;
  // Waiting for Enter or Escape discards "a" and Up, returns Escape and leaves Space for the next
  // call, so the clock is still at 0.
  EXPECT_EQ(wait_for_key(keys, {kKeyEnter, kKeyEscape}), std::string(kKeyEscape));
  wait_for_space(keys);
  EXPECT_EQ(t.host.now_ns(), 0);
  wait_for_space(keys);  // the second space is still to come
  EXPECT_EQ(t.host.now_ns(), ms(5));
  EXPECT_EQ(keys.poll_key(), "z");
}

}  // namespace
}  // namespace framberg
