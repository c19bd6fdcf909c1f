/*
 * Runs one player's settings screen with scripted keys and checks the box, the name entry, the
 * colour picker and a write that fails. The fixture makes and loads the default profiles in a
 * temporary directory and opens the screen, because player_settings is called here without the
 * rest of the program. Keys must be queued before that call, which returns on "3" or leaves with a
 * GameStop. Results are then compared in up to three places: the profile in memory, the file on
 * disk and the list of prints, where the box takes the first eight entries.
 */
#include "shell/player_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "game/player_profile.h"
#include "menu_stripes.h"
#include "runtime/stop.h"
#include "shell/profiles.h"
#include "support/shell_support.h"
#include "support/test_services.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    create_profiles_on_first_run(test::kWorkingFolderFiles);
    load_profiles(test::kWorkingFolderFiles, players);
    t.services.open_screen();
  }

  // Texts in the order they were printed; a typed character's echo is an entry of its own.
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const PrintRecord& print : t.host.prints()) all.push_back(print.text);
    return all;
  }

  TemporaryWorkingDirectory directory_;
  TestServices t;
  std::array<PlayerProfile, 2> players;
};

TEST_F(PlayerSettingsTest, ShowsItsBoxOverTheStripesAndIgnoresOtherKeys) {
  for (int player : {1, 2}) {
    SCOPED_TRACE(player);
    // Both passes share one host, whose clock and prints carry on, so times are relative to this
    // start and the print total grows from 8 to 16.
    const std::int64_t start = t.host.now_ns();
    bool looked = false;
    t.host.add_checkpoint(start + ms(5), [&looked](const Screen& screen) {
      // One pixel from each of the 80 rows above the box, along a slanted line. A failed ASSERT
      // leaves the callback, so the flag below stays false as well.
      for (int y = 0; y < 80; ++y) ASSERT_EQ(screen.read_pixel(y * 3, y), kMenuStripes[y % 8]);
      looked = true;
    });
    for (const char* key : {"4", "a", "\x1b", " ", ","}) t.host.add_key(start + ms(10), key);
    t.host.add_key(start + ms(20), "3");
    player_settings(t.services, players[player - 1], player);
    EXPECT_TRUE(looked);
    EXPECT_GE(t.host.now_ns(), start + ms(20));
    const std::vector<PrintRecord>& prints = t.host.prints();
    // Exactly eight more prints in each pass: the ignored keys caused no redraw and no prompt.
    ASSERT_EQ(prints.size(), 8u * player);
    const std::vector<std::string> box{
        cp437(u8"┌───────────────────────┐"),
        player == 1 ? cp437(u8"│  PLAYER ONE SETTINGS: │") : cp437(u8"│  PLAYER TWO SETTINGS: │"),
        cp437(u8"│                       │"),
        cp437(u8"│1 - ENTER NAME         │"),
        cp437(u8"│2 - CHANGE SUIT COLOUR │"),
        cp437(u8"│3 - BACK TO MAIN MENU  │"),
        cp437(u8"│                       │"),
        cp437(u8"└───────────────────────┘")};
    for (std::size_t i = 0; i < box.size(); ++i) {
      // Counts back from the end to reach the box of the current pass.
      const PrintRecord& line = prints[prints.size() - 8 + i];
      EXPECT_EQ(line.text, box[i]);
      EXPECT_EQ(line.row, 11 + static_cast<int>(i));
      EXPECT_EQ(line.column, 9);
      EXPECT_EQ(line.colour, 11);
    }
  }
}

// The stored value is what memory and file hold right after typing; read_back is what loading
// makes of that same file. They differ when a name holds a comma, because the file is written
// without quotes.
struct NameCase {
  int player;
  const char* typed;
  const char* stored;
  const char* file;
  const char* read_back;
};

class NameEntryTest : public PlayerSettingsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntryTest, StoresTheTypedValueAndWritesItAtOnce) {
  const NameCase& c = GetParam();
  t.host.add_key(ms(1), "1");
  type_line(t.host, ms(2), c.typed);
  std::string written;
  // Reads the file at 3 ms, while the settings screen is still open. Saving on the way out, after
  // "3" at 4 ms, would fail the test.
  t.host.add_checkpoint(ms(3), [&](const Screen&) { written = file_bytes(c.file); });
  t.host.add_key(ms(4), "3");
  player_settings(t.services, players[c.player - 1], c.player);
  EXPECT_EQ(players[c.player - 1].name, c.stored);
  EXPECT_EQ(written, std::string(c.stored) + "\r\n");

  // Entries 0 to 7 are the box, so the prompt is the ninth print.
  const PrintRecord& prompt = t.host.prints()[8];
  EXPECT_EQ(prompt.text, c.player == 1 ? "ENTER PLAYER ONE NAME: " : "ENTER TWO PLAYER NAME: ");
  EXPECT_EQ(prompt.row, 1);
  EXPECT_EQ(prompt.column, 1);
  EXPECT_EQ(prompt.colour, 7);

  load_profiles(test::kWorkingFolderFiles, players);
  EXPECT_EQ(players[c.player - 1].name, c.read_back);
  // The index 2 - player picks the other one: player 1 gives 1 and player 2 gives 0. That profile
  // must keep its default name.
  EXPECT_EQ(players[2 - c.player].name, c.player == 1 ? "PLAYER 2" : "PLAYER 1");
}

// Blanks around an unquoted name are dropped and quotes are removed. An empty or blank entry is
// stored as an empty name, not replaced by the default.
INSTANTIATE_TEST_SUITE_P(
    Names, NameEntryTest,
    ::testing::Values(NameCase{1, "  Ann Lee  ", "Ann Lee", "player1/name1.dat", "Ann Lee"},
                      NameCase{2, "\"Smith, J\"", "Smith, J", "player2/name2.dat", "Smith"},
                      NameCase{1, "", "", "player1/name1.dat", ""},
                      NameCase{2, "   ", "", "player2/name2.dat", ""}));

// An unquoted comma would split the line into two values where one is wanted, so the entry is
// refused and the prompt repeated; the second line, "Bob", is the one stored.
TEST_F(PlayerSettingsTest, CommaOutsideQuotesIsAskedAgain) {
  t.host.add_key(ms(1), "1");
  type_line(t.host, ms(2), "Ann,Lee");
  type_line(t.host, ms(3), "Bob");
  t.host.add_key(ms(4), "3");
  player_settings(t.services, players[0], 1);
  EXPECT_EQ(players[0].name, "Bob");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "Bob\r\n");
  const std::vector<std::string> all = texts();
  // The five prints after the box: the prompt, then the first four echoed characters.
  const std::vector<std::string> entry(all.begin() + 8, all.begin() + 8 + 5);
  EXPECT_EQ(entry, (std::vector<std::string>{"ENTER PLAYER ONE NAME: ", "A", "n", "n", ","}));
  EXPECT_EQ(std::count(all.begin(), all.end(), "Redo from start"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "ENTER PLAYER ONE NAME: "), 2);
}

// The file text keeps its leading space, and so does the text in memory after a pick.
struct PickerCase {
  const char* keys;
  float colour;
  const char* file;
};

class ColourPickerTest : public PlayerSettingsTest,
                         public ::testing::WithParamInterface<PickerCase> {};

TEST_P(ColourPickerTest, WrapsBothWaysAndSavesOnSpace) {
  // Player 2 starts at 32: SPACE at once must still give the first colour.
  t.host.add_key(ms(1), "2");
  std::int64_t at = ms(1);
  // One key per millisecond from 2 ms on; with no keys the SPACE itself comes at 2 ms.
  for (char key : std::string(GetParam().keys)) t.host.add_key(at += ms(1), std::string(1, key));
  t.host.add_key(at += ms(1), " ");
  t.host.add_key(at += ms(1), "3");
  player_settings(t.services, players[1], 2);
  EXPECT_EQ(players[1].suit_colour, GetParam().colour);
  EXPECT_EQ(players[1].suit_colour_text, GetParam().file);
  EXPECT_EQ(file_bytes("player2/suit2.dat"), std::string(GetParam().file) + "\r\n");
  // Picking for player 2 must leave the other player's file alone.
  EXPECT_EQ(file_bytes("player1/suit1.dat"), " 40\r\n");
}

// Together the cases fix a ring of six colours: 40, 42, 2, 32, 36, 8 and back to 40. "." and ">"
// step forward, "," and "<" step back, and other keys do nothing: "<<,>" goes 8, 36, 32, 36.
INSTANTIATE_TEST_SUITE_P(
    Keys, ColourPickerTest,
    ::testing::Values(PickerCase{"", 40, " 40"}, PickerCase{",", 8, " 8"},
                      PickerCase{",.", 40, " 40"}, PickerCase{".....", 8, " 8"},
                      PickerCase{"......", 40, " 40"}, PickerCase{"..", 2, " 2"},
                      PickerCase{",,,", 32, " 32"}, PickerCase{",,a\x1b", 36, " 36"},
                      PickerCase{".", 42, " 42"},
                      // "<" and ">" as the screen names them
                      PickerCase{"<", 8, " 8"}, PickerCase{">", 42, " 42"},
                      PickerCase{"<<,>", 36, " 36"}, PickerCase{">>>>>>", 40, " 40"}));

TEST_F(PlayerSettingsTest, PickerShowsItsTextsAndTheSampleSquare) {
  t.host.add_key(ms(1), "2");
  // One step back from 40 gives 8, a colour other than the player's own, so the square must have
  // been redrawn after the key.
  t.host.add_key(ms(2), ",");
  // No colour is -1, so both checks below fail if the checkpoint does not run.
  int sample = -1;
  int beside = -1;
  t.host.add_checkpoint(ms(3), [&](const Screen& screen) {
    // The square covers 10 to 50 both ways, ends included: 41 by 41 pixels.
    for (int y = 10; y <= 50; ++y) {
      for (int x = 10; x <= 50; ++x) ASSERT_EQ(screen.read_pixel(x, y), 8) << x << "," << y;
    }
    sample = screen.read_pixel(30, 30);
    // Three pixels one step outside the right, top and left edges.
    beside = screen.read_pixel(51, 30) + screen.read_pixel(30, 9) + screen.read_pixel(9, 50);
  });
  t.host.add_key(ms(4), " ");
  t.host.add_key(ms(5), "3");
  player_settings(t.services, players[0], 1);
  EXPECT_EQ(sample, 8);
  EXPECT_EQ(beside, 0);
  const std::vector<PrintRecord>& prints = t.host.prints();
  // Guards the indexing below; prints after the three picker texts are not checked.
  ASSERT_GE(prints.size(), 11u);
  const auto expect_print = [&](std::size_t i, const char* text, int row) {
    EXPECT_EQ(prints[i].text, text);
    EXPECT_EQ(prints[i].row, row);
    EXPECT_EQ(prints[i].column, 1);
    EXPECT_EQ(prints[i].colour, 7);
  };
  expect_print(8, "SELECT SUIT COLOR:", 1);
  expect_print(9, "< > FOR CHANGE COLOR", 20);
  expect_print(10, "SPACE FOR SELECT", 22);
}

TEST_F(PlayerSettingsTest, WriteIntoAVanishedFolderStopsAndTouchesNothingElse) {
  t.host.add_key(ms(1), "1");
  // The folder goes while the name prompt is open, after the profiles were loaded, so it is the
  // write that fails.
  t.host.add_checkpoint(ms(2), [](const Screen&) { fs::remove_all("player1"); });
  type_line(t.host, ms(3), "Ann");
  try {
    player_settings(t.services, players[0], 1);
    ADD_FAILURE() << "the write did not stop the program";
  } catch (const GameStop& stop) {
    EXPECT_STREQ(stop.what(), "Path not found");
  }
  // The failed write must not bring the folder back.
  EXPECT_FALSE(fs::exists("player1"));
  EXPECT_EQ(file_bytes("player2/name2.dat"), "PLAYER 2\r\n");
  EXPECT_EQ(file_bytes("player2/suit2.dat"), " 32\r\n");
  // Two entries, so no extra file was left beside the other player's.
  EXPECT_EQ(std::distance(fs::directory_iterator("player2"), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace framberg::test
