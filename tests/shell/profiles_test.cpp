#include "shell/profiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "game/player_profile.h"
#include "support/stop_message.h"
#include "support/temp_dir.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

class ProfilesTest : public ::testing::Test {
 protected:
  std::string load_stop_message() {
    return stop_message([this] { load_profiles(players); });
  }

  TemporaryWorkingDirectory directory_;
  std::array<PlayerProfile, 2> players;
};

TEST_F(ProfilesTest, FirstRunWritesTheDefaultsAsTheSettingsScreensWould) {
  create_profiles_on_first_run();
  EXPECT_EQ(file_bytes("player1/name1.dat"), "PLAYER 1\r\n");
  EXPECT_EQ(file_bytes("player1/suit1.dat"), " 40\r\n");
  EXPECT_EQ(file_bytes("player2/name2.dat"), "PLAYER 2\r\n");
  EXPECT_EQ(file_bytes("player2/suit2.dat"), " 32\r\n");
  EXPECT_FALSE(fs::exists("player1\\name1.dat"));

  load_profiles(players);
  EXPECT_EQ(players[0].name, "PLAYER 1");
  EXPECT_EQ(players[0].suit_colour_text, "40");
  EXPECT_EQ(players[0].suit_colour, 40);
  EXPECT_EQ(players[1].name, "PLAYER 2");
  EXPECT_EQ(players[1].suit_colour_text, "32");
  EXPECT_EQ(players[1].suit_colour, 32);
}

TEST_F(ProfilesTest, LaterRunsKeepWhatTheFilesHold) {
  create_profiles_on_first_run();
  put_file_bytes("player1/name1.dat", "ANN\r\n");
  fs::remove("player2/suit2.dat");
  create_profiles_on_first_run();
  EXPECT_EQ(file_bytes("player1/name1.dat"), "ANN\r\n");
  EXPECT_FALSE(fs::exists("player2/suit2.dat"));
}

TEST_F(ProfilesTest, OneFolderAloneIsNeverCompleted) {
  for (const char* missing : {"player1", "player2"}) {
    SCOPED_TRACE(missing);
    fs::remove_all("player1");
    fs::remove_all("player2");
    create_profiles_on_first_run();
    fs::remove_all(missing);
    create_profiles_on_first_run();
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(load_stop_message(), "Path not found");
  }
}

struct SuitCase {
  const char* bytes;
  const char* text;
  float colour;
};

class SuitFileTest : public ProfilesTest, public ::testing::WithParamInterface<SuitCase> {};

TEST_P(SuitFileTest, ColourIsTheValueOfTheText) {
  create_profiles_on_first_run();
  put_file_bytes("player2/suit2.dat", GetParam().bytes);
  load_profiles(players);
  EXPECT_EQ(players[1].suit_colour_text, GetParam().text);
  EXPECT_EQ(players[1].suit_colour, GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Texts, SuitFileTest,
                         ::testing::Values(SuitCase{" 8\r\n", "8", 8}, SuitCase{"17\r\n", "17", 17},
                                           SuitCase{"blue\r\n", "blue", 0}, SuitCase{"\r\n", "", 0},
                                           SuitCase{" 36 is mine", "36 is mine", 36}));

struct DamageCase {
  const char* file;
  bool empty;  // else missing
  const char* message;
  bool first_name_read;
};

class DamagedProfileTest : public ProfilesTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedProfileTest, StopsWithTheMessageOfTheFirstFileThatFails) {
  const DamageCase& damage = GetParam();
  create_profiles_on_first_run();
  // A later fault never hides an earlier one: the files are read in order.
  put_file_bytes("player2/name2.dat", "");
  if (damage.empty) {
    put_file_bytes(damage.file, "");
  } else {
    fs::remove_all(damage.file);
  }
  players[0].name = "untouched";
  EXPECT_EQ(load_stop_message(), damage.message);
  EXPECT_EQ(players[0].name, damage.first_name_read ? "PLAYER 1" : "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, DamagedProfileTest,
    ::testing::Values(DamageCase{"player1/name1.dat", false, "File not found", false},
                      DamageCase{"player1/name1.dat", true, "Input past end of file", false},
                      DamageCase{"player1/suit1.dat", false, "File not found", true},
                      DamageCase{"player1/suit1.dat", true, "Input past end of file", true},
                      DamageCase{"player2/name2.dat", false, "File not found", true},
                      DamageCase{"player2/suit2.dat", false, "Input past end of file", true},
                      DamageCase{"player2", false, "Path not found", true}));

}  // namespace
}  // namespace framberg::test
