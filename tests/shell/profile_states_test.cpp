// Whatever state a profile file is in, reading the profiles either gives what the game's rules
// make of it or stops with a message that says what is wrong; it never crashes or hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cup/cup.h"
#include "game/player_profile.h"
#include "runtime/line_input.h"
#include "runtime/stop.h"
#include "shell/profiles.h"
#include "support/frame_keys.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestLineRead = 1 << 20;

enum class Make {
  bytes,            // the file holds `bytes`
  no_file,          // the file is missing
  no_folder,        // the player's folder is missing
  file_for_folder,  // a plain file stands where the player's folder should be
  folder_for_file,  // a folder stands where the file should be
  pipe_for_file,    // a named pipe nobody writes to
  device_for_file,  // a link to a device that never ends
};

struct ProfileState {
  const char* label;
  std::size_t player;  // 0 or 1
  bool suit;           // the suit file, else the name file
  Make make;
  std::string bytes;
  std::optional<std::string> stop;  // the message, or nothing when the profiles load
  std::string text;                 // the name or the suit colour's text
  float suit_colour = 0;
};

// Failures name the state, not its bytes.
void PrintTo(const ProfileState& state, std::ostream* out) { *out << state.label; }

std::string file_of(const ProfileState& state) {
  const char* const names[2][2] = {{"player1/name1.dat", "player1/suit1.dat"},
                                   {"player2/name2.dat", "player2/suit2.dat"}};
  return names[state.player][state.suit ? 1 : 0];
}

std::string folder_of(const ProfileState& state) {
  return state.player == 0 ? "player1" : "player2";
}

void make_state(const ProfileState& state) {
  const std::string file = file_of(state);
  switch (state.make) {
    case Make::bytes:
      put_file_bytes(file, state.bytes);
      break;
    case Make::no_file:
      fs::remove(file);
      break;
    case Make::no_folder:
      fs::remove_all(folder_of(state));
      break;
    case Make::file_for_folder:
      fs::remove_all(folder_of(state));
      put_file_bytes(folder_of(state), " 40\r\n");
      break;
    case Make::folder_for_file:
      fs::remove(file);
      fs::create_directory(file);
      break;
    case Make::pipe_for_file:
      fs::remove(file);
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Make::device_for_file:
      fs::remove(file);
      fs::create_symlink("/dev/zero", file);
      break;
  }
}

// Bytes with NULs in them.
std::string raw(const char* text, std::size_t size) { return std::string(text, size); }

const std::string kLongName(kLongestLineRead, 'A');
const std::string kLongestName(kLongestTypedLine, 'A');
const std::string kLongNumber(kLongestLineRead, '9');

const ProfileState kStates[] = {
    {"FolderMissing", 0, false, Make::no_folder, "", "Path not found", ""},
    {"FileForFolder", 1, false, Make::file_for_folder, "", "Path not found", ""},
    {"FileMissing", 0, false, Make::no_file, "", "File not found", ""},
    {"Empty", 1, true, Make::bytes, "", "Input past end of file", ""},
    {"FolderForFile", 0, false, Make::folder_for_file, "", "Path/File access error", ""},
    {"PipeForFile", 1, true, Make::pipe_for_file, "", "Path/File access error", ""},
    {"EndlessDeviceForFile", 0, false, Make::device_for_file, "", "Path/File access error", ""},

    {"NameWithoutLineEnd", 0, false, Make::bytes, "ANN", std::nullopt, "ANN"},
    {"NameEndingInLineFeedAlone", 0, false, Make::bytes, "ANN\nBO\r\n", std::nullopt, "ANN"},
    {"NameEndingInCarriageReturnAlone", 0, false, Make::bytes, "ANN\rBO", std::nullopt, "ANN"},
    {"EmptyFirstLine", 1, false, Make::bytes, "\r\nBO\r\n", std::nullopt, ""},
    {"NameEndsAtItsComma", 1, false, Make::bytes, "ANN, BO\r\n", std::nullopt, "ANN"},
    {"QuotedNameKeepsItsComma", 1, false, Make::bytes, "\"ANN, BO\"\r\n", std::nullopt, "ANN, BO"},
    // A name is cut to the longest line a player can type.
    {"NameOfTheLongestTypedLine", 0, false, Make::bytes, kLongestName + "\r\n", std::nullopt,
     kLongestName},
    {"NameOneLongerIsCut", 0, false, Make::bytes, kLongestName + "B\r\n", std::nullopt,
     kLongestName},
    {"QuotedLongNameIsCut", 1, false, Make::bytes, "\"" + kLongestName + "BC\"\r\n", std::nullopt,
     kLongestName},
    {"NameOfOneMegabyte", 0, false, Make::bytes, kLongName + "\r\n", std::nullopt, kLongestName},
    {"LongerLineIsCut", 0, false, Make::bytes, kLongName + kLongName, std::nullopt, kLongestName},
    {"BinaryName", 1, false, Make::bytes, raw("A\0B\x01\xFF\r\n", 7), std::nullopt,
     raw("A\0B\x01\xFF", 5)},

    {"SuitWithoutLineEnd", 1, true, Make::bytes, " 8", std::nullopt, "8", 8},
    {"SuitNotANumber", 1, true, Make::bytes, "blue\r\n", std::nullopt, "blue", 0},
    {"SuitStartingWithNul", 1, true, Make::bytes, raw("\0 40\r\n", 6), std::nullopt,
     raw("\0 40", 4), 0},
    {"SuitHighestColour", 1, true, Make::bytes, " 255.4\r\n", std::nullopt, "255.4", 255.4f},
    {"SuitFractionKept", 1, true, Make::bytes, " 40.5\r\n", std::nullopt, "40.5", 40.5f},
    {"SuitJustBelowZeroRoundsToZero", 1, true, Make::bytes, "-.5\r\n", std::nullopt, "-.5", -0.5f},
    {"SuitTooLargeForAColour", 1, true, Make::bytes, " 300\r\n", std::nullopt, "300", 32},
    {"SuitRoundingPastTheLastColour", 1, true, Make::bytes, " 255.5\r\n", std::nullopt, "255.5",
     32},
    {"SuitMinusOne", 1, true, Make::bytes, "-1\r\n", std::nullopt, "-1", 32},
    {"SuitWithExponent", 0, true, Make::bytes, "1E+30\r\n", std::nullopt, "1E+30", 40},
    {"SuitBeyondEveryReal", 0, true, Make::bytes, "1D+99\r\n", std::nullopt, "1D+99", 40},
    {"SuitOfOneMegabyteOfDigits", 0, true, Make::bytes, kLongNumber, std::nullopt, kLongNumber, 40},
};

class ProfileStatesTest : public ::testing::TestWithParam<ProfileState> {
 protected:
  ProfileStatesTest() { create_profiles_on_first_run(test::kWorkingFolderFiles); }

  TemporaryWorkingDirectory directory_;
  std::array<PlayerProfile, 2> players;
};

TEST_P(ProfileStatesTest, LoadGivesTheRulesAnswerOrAClearMessage) {
  const ProfileState& state = GetParam();
  make_state(state);
  const std::string before = state.make == Make::bytes ? file_bytes(file_of(state)) : "";
  std::optional<std::string> stop;
  try {
    load_profiles(test::kWorkingFolderFiles, players);
  } catch (const GameStop& game_stop) {
    stop = game_stop.what();
  }
  ASSERT_EQ(stop, state.stop);
  if (stop) return;

  const PlayerProfile& player = players[state.player];
  if (state.suit) {
    EXPECT_EQ(player.suit_colour_text, state.text);
    EXPECT_EQ(player.suit_colour, state.suit_colour);
  } else {
    EXPECT_EQ(player.name, state.text);
  }
  // Reading never mends a file: what the player wrote stays for them to see.
  EXPECT_EQ(file_bytes(file_of(state)), before);
}

INSTANTIATE_TEST_SUITE_P(States, ProfileStatesTest, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.label); });

// The head of the figure at the top of the in-run, in its suit colour.
constexpr int kHeadX = 11;
constexpr int kHeadY = 56;

TEST(OddSuitColours, ACupRunsWithTheColourLoadedInstead) {
  TemporaryWorkingDirectory directory;
  create_profiles_on_first_run(test::kWorkingFolderFiles);
  put_file_bytes("player1/suit1.dat", " 300\r\n");
  put_file_bytes("player2/suit2.dat", " 41.5\r\n");
  TestGame t(ms(16'000));
  t.services.open_screen();
  t.state.options.one_player = 0;

  // Each player's start, a run without takeoff, and the result accepted; the round's standings
  // then wait until the time limit.
  std::vector<int> heads;
  for (const std::int64_t start : {ms(100), ms(7'100)}) {
    t.host.add_checkpoint(start, [&heads](const Screen& screen) {
      heads.push_back(screen.read_pixel(kHeadX, kHeadY));
    });
    t.host.add_key(start, " ");
    t.host.add_key(start + ms(6'900), " ");
  }
  EXPECT_THROW(start_cup(t.services, t.state, load_profiles), TimeLimitReached);

  EXPECT_EQ(t.state.players[0].suit_colour, 40);
  EXPECT_EQ(t.state.players[1].suit_colour, 41.5f);
  // 41.5 is drawn as its even neighbour.
  EXPECT_EQ(heads, (std::vector<int>{40, 42}));
  EXPECT_EQ(t.state.cup.round_number, 2);
  EXPECT_EQ(file_bytes("player1/suit1.dat"), " 300\r\n");
}

// A name longer than a player can type, printed over the scene, would hide the terrain the
// jumper senses: the same keys would land elsewhere, or the jump stop the game.
TEST(LongNames, AJumpLandsWhereItWouldWithAShortName) {
  std::vector<float> distances;
  for (const std::size_t length : {8, 255, 400, 942, 5000}) {
    SCOPED_TRACE(length);
    TemporaryWorkingDirectory directory;
    create_profiles_on_first_run(test::kWorkingFolderFiles);
    put_file_bytes("player1/name1.dat", std::string(length, 'N') + "\r\n");
    TestGame t(ms(7'000));
    t.services.open_screen();
    t.state.options.one_player = 0;
    // The start, a takeoff at X = 40, and the result shown until the time limit.
    t.host.add_key(ms(100), " ");
    Ticker ticker(t.host, ms(7'000));
    ticker.set_action(keys_in_frames(t, {{40, " "}}));
    std::string stop = "no stop";
    try {
      start_cup(t.services, t.state, load_profiles);
    } catch (const TimeLimitReached&) {
    } catch (const GameStop& game_stop) {
      stop = game_stop.what();
    }
    EXPECT_EQ(stop, "no stop");
    EXPECT_EQ(t.state.players[0].name.size(), std::min<std::size_t>(length, kLongestTypedLine));
    distances.push_back(t.state.jump.distance);
  }
  EXPECT_GT(distances[0], 0);
  EXPECT_EQ(distances, std::vector<float>(distances.size(), distances[0]));
}

}  // namespace
}  // namespace framberg::test
