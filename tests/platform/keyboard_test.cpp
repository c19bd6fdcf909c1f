#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_game.h"

namespace framberg {
namespace {

using testing::ms;

TEST(KeyboardTest, KeysTypedInARowComeOnePerPollInOrder) {
  testing::TestGame game;
  game.host.add_key(0, "1");
  game.host.add_key(0, " ");
  game.host.add_key(0, scan_code_key(72));
  Keyboard& keys = game.platform.keys;
  EXPECT_EQ(keys.poll_key(), "1");
  EXPECT_EQ(keys.poll_key(), " ");
  EXPECT_EQ(keys.poll_key(), std::string("\0H", 2));
  EXPECT_EQ(keys.poll_key(), "");
  EXPECT_EQ(keys.poll_key(), "");
}

TEST(KeyboardTest, PollingNeverWaitsForAKey) {
  testing::TestGame game;
  game.host.add_key(ms(1), "r");
  Keyboard& keys = game.platform.keys;
  EXPECT_EQ(keys.poll_key(), "");
  EXPECT_EQ(game.host.now_ns(), kEmptyPollNs);
  std::string key;
  while (key.empty()) {
    key = keys.poll_key();
  }
  EXPECT_EQ(key, "r");
  EXPECT_EQ(game.host.now_ns(), ms(1));
}

TEST(KeyboardTest, ScanCodeKeysAreCharacterZeroAndTheCode) {
  EXPECT_EQ(scan_code_key(59), std::string("\0;", 2));
  EXPECT_EQ(scan_code_key(134), std::string("\0\x86", 2));
}

}  // namespace
}  // namespace framberg
