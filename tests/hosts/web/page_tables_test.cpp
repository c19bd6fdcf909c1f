// The tables the page's JavaScript keeps beside the game's are the game's: the names of the keys
// that type no text and the window's host keys, which never reach the game; the keys whose place
// is a menu digit; the volume's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "hosts/common/place_keys.h"
#include "hosts/common/window_settings.h"
#include "runtime/key_codes.h"
#include "support/page_scripts.h"

namespace framberg::test {
namespace {

TEST(PageTablesTest, EveryKeyOfTheGameComesFromThePageOrIsTheHosts) {
  const std::string keys = source_text("web/page/keys.js");
  const ScriptTable named = script_table(keys, "namedKeys");
  const ScriptTable host = script_table(keys, "hostKeys");
  ASSERT_FALSE(named.empty());
  ASSERT_FALSE(host.empty());
  // The page's names, the host keys the page keeps from the game, and the two keys keys.js makes
  // otherwise: the space is typed as text, Ctrl+C is read from the chord.
  std::multiset<std::string> page{"SPACE", "CTRL-C"};
  for (const auto& [browser_key, name] : named) page.insert(name);
  for (const auto& [browser_key, change] : host) page.insert(browser_key);
  std::multiset<std::string> game;
  for (const NamedKey& key : NamedKeyTable) game.insert(std::string(key.name));
  EXPECT_EQ(page, game);
}

// The number row's keys and the keypad's, each with the digit of its place.
TEST(PageTablesTest, ThePagesPlaceKeysAreTheWindows) {
  const std::string keys = source_text("web/page/keys.js");
  ScriptTable row;
  ScriptTable pad;
  for (const PlaceKey& key : PlaceKeyTable) {
    (key.number_row ? row : pad).emplace_back(std::string(key.code), std::string(1, key.digit));
  }
  EXPECT_EQ(script_table(keys, "rowPlaces"), row);
  EXPECT_EQ(script_table(keys, "padPlaces"), pad);
}

TEST(PageTablesTest, TheVolumeStepsAsInTheWindow) {
  const ScriptTable steps = script_table(source_text("web/page/sound.js"), "volumeSteps");
  const ScriptTable window = {{"full", std::to_string(kFullVolume)},
                              {"step", std::to_string(kVolumeStep)}};
  EXPECT_EQ(steps, window);
}

}  // namespace
}  // namespace framberg::test
