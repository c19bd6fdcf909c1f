/*
 * Checks how the profile files are created on a first start and how they are loaded, using real
 * files in a temporary directory. Creation writes the default set when both player folders are
 * missing, finishes a set that an earlier start left in .first-start, and otherwise leaves the
 * player's files as they are. Loading reads the files in order and stops with a GameStop at the
 * first one that fails. The tests turn such a stop into text, either the bare message or a report
 * with the path in front, and run the permission cases in a child process.
 */
#include "shell/profiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "game/player_profile.h"
#include "runtime/stop.h"
#include "support/child_outcome.h"
#include "support/file_size_limit.h"
#include "support/stop_message.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

// Collected in a set because directory iteration has no fixed order. Names starting with a dot are
// included, so a leftover .first-start shows up.
std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Writes the default files by hand, without the code under test, so that a leftover set can be
// laid out in any folder. The bytes must stay the same as those
// FirstRunWritesTheDefaultsAsTheSettingsScreensWould expects.
void put_default_set(const fs::path& where) {
  fs::create_directories(where / "player1");
  fs::create_directories(where / "player2");
  put_file_bytes(where / "player1/name1.dat", "PLAYER 1\r\n");
  put_file_bytes(where / "player1/suit1.dat", " 40\r\n");
  put_file_bytes(where / "player2/name2.dat", "PLAYER 2\r\n");
  put_file_bytes(where / "player2/suit2.dat", " 32\r\n");
}

// The data folder holds the two player folders, each its two files, and nothing else.
void expect_only_the_profiles() {
  EXPECT_EQ(entries_of("."), (std::set<std::string>{"player1", "player2"}));
  EXPECT_EQ(entries_of("player1"), (std::set<std::string>{"name1.dat", "suit1.dat"}));
  EXPECT_EQ(entries_of("player2"), (std::set<std::string>{"name2.dat", "suit2.dat"}));
}

// Unlike the settings tests, this fixture creates no profiles: each test starts in an empty
// directory and sets up its own state.
class ProfilesTest : public ::testing::Test {
 protected:
  // Also fills the players as far as loading gets, which some tests read afterwards.
  std::string load_stop_message() {
    return stop_message([this] { load_profiles(test::kWorkingFolderFiles, players); });
  }

  TemporaryWorkingDirectory directory_;
  std::array<PlayerProfile, 2> players;
};

TEST_F(ProfilesTest, FirstRunWritesTheDefaultsAsTheSettingsScreensWould) {
  create_profiles_on_first_run(test::kWorkingFolderFiles);
  EXPECT_EQ(file_bytes("player1/name1.dat"), "PLAYER 1\r\n");
  EXPECT_EQ(file_bytes("player1/suit1.dat"), " 40\r\n");
  EXPECT_EQ(file_bytes("player2/name2.dat"), "PLAYER 2\r\n");
  EXPECT_EQ(file_bytes("player2/suit2.dat"), " 32\r\n");
  // On POSIX a backslash is an ordinary character in a file name, so a path written with one would
  // make a single oddly named file here instead of a folder with a file.
  EXPECT_FALSE(fs::exists("player1\\name1.dat"));

  load_profiles(test::kWorkingFolderFiles, players);
  EXPECT_EQ(players[0].name, "PLAYER 1");
  // The file holds " 40"; loading drops the leading space.
  EXPECT_EQ(players[0].suit_colour_text, "40");
  EXPECT_EQ(players[0].suit_colour, 40);
  EXPECT_EQ(players[1].name, "PLAYER 2");
  EXPECT_EQ(players[1].suit_colour_text, "32");
  EXPECT_EQ(players[1].suit_colour, 32);
}

TEST_F(ProfilesTest, LaterRunsKeepWhatTheFilesHold) {
  create_profiles_on_first_run(test::kWorkingFolderFiles);
  put_file_bytes("player1/name1.dat", "ANN\r\n");
  // With both folders present the second call must restore nothing, not even a missing file.
  fs::remove("player2/suit2.dat");
  create_profiles_on_first_run(test::kWorkingFolderFiles);
  EXPECT_EQ(file_bytes("player1/name1.dat"), "ANN\r\n");
  EXPECT_FALSE(fs::exists("player2/suit2.dat"));
}

TEST_F(ProfilesTest, OneFolderAloneIsNeverCompleted) {
  for (const char* missing : {"player1", "player2"}) {
    SCOPED_TRACE(missing);
    // Both folders have to go first: the one left from the previous round would keep the defaults
    // from being written.
    fs::remove_all("player1");
    fs::remove_all("player2");
    create_profiles_on_first_run(test::kWorkingFolderFiles);
    fs::remove_all(missing);
    create_profiles_on_first_run(test::kWorkingFolderFiles);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(load_stop_message(), "Path not found");
  }
}

// What a first start that was cut short (killed, or the machine went down) leaves in the data
// folder; the next start finishes the default set, and a folder the player has written to is
// kept.
struct UnfinishedCase {
  const char* label;
  // Builds the leftover state in the emptied working directory, before the start that has to cope
  // with it.
  std::function<void()> leave;
  const char* name1;
  const char* name2;
};

// The first cases follow a start step by step: a partial set under a suffixed name, a full set in
// .first-start, then one and both player folders moved out. The rest put something unexpected in
// that place. In each case the next start must succeed and leave nothing but the two player
// folders.
const UnfinishedCase kUnfinishedCases[] = {
    {"build cut short",
     [] {
       fs::create_directories(".first-start.Ab12Cd/player1");
       put_file_bytes(".first-start.Ab12Cd/player1/name1.dat", "PLAYER 1\r\n");
     },
     "PLAYER 1", "PLAYER 2"},
    {"set complete, nothing moved", [] { put_default_set(".first-start"); }, "PLAYER 1",
     "PLAYER 2"},
    {"player 1 moved, player 2 not",
     [] {
       put_default_set(".first-start");
       fs::rename(".first-start/player1", "player1");
     },
     "PLAYER 1", "PLAYER 2"},
    {"both moved, the set's folder left",
     [] {
       put_default_set(".first-start");
       fs::rename(".first-start/player1", "player1");
       fs::rename(".first-start/player2", "player2");
     },
     "PLAYER 1", "PLAYER 2"},
    {"a set left beside the player's own profiles",
     [] {
       // The player's own folders win: ANN and BO stay, and the default set beside them is
       // discarded.
       put_default_set(".");
       put_file_bytes("player1/name1.dat", "ANN\r\n");
       put_file_bytes("player2/name2.dat", "BO\r\n");
       put_default_set(".first-start");
     },
     "ANN", "BO"},
    {"an empty set's folder", [] { fs::create_directory(".first-start"); }, "PLAYER 1", "PLAYER 2"},
    // Never left by the game, but nothing else may block every start after it.
    {"a file in the set's place", [] { put_file_bytes(".first-start", "x"); }, "PLAYER 1",
     "PLAYER 2"},
    {"a link to nothing in the set's place", [] { fs::create_symlink("nowhere", ".first-start"); },
     "PLAYER 1", "PLAYER 2"},
    {"a link to a folder in the set's place", [] { fs::create_symlink("/", ".first-start"); },
     "PLAYER 1", "PLAYER 2"},
    {"a pipe in the set's place", [] { ASSERT_EQ(::mkfifo(".first-start", 0600), 0); }, "PLAYER 1",
     "PLAYER 2"},
};

TEST_F(ProfilesTest, AFirstStartCutShortIsFinishedByTheNext) {
  for (const UnfinishedCase& unfinished : kUnfinishedCases) {
    SCOPED_TRACE(unfinished.label);
    // Each case begins with an empty directory. remove_all deletes a symbolic link itself and not
    // its target, which matters should the link to "/" still be there.
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) fs::remove_all(entry);
    unfinished.leave();
    EXPECT_EQ(stop_message([] { create_profiles_on_first_run(test::kWorkingFolderFiles); }),
              "no stop");
    // This call does the loading that the checks on players below depend on.
    EXPECT_EQ(load_stop_message(), "no stop");
    EXPECT_EQ(players[0].name, unfinished.name1);
    EXPECT_EQ(players[1].name, unfinished.name2);
    EXPECT_EQ(players[0].suit_colour, 40);
    EXPECT_EQ(players[1].suit_colour, 32);
    expect_only_the_profiles();
  }
}

TEST_F(ProfilesTest, FirstStartOnAFullDiskLeavesNothingAndTheNextStartWorks) {
  std::string report = "no stop";
  {
    // A file-size limit of 4 bytes makes the first file, "PLAYER 1\r\n", fail part-way.
    const FileSizeLimit limit(4);
    // Without a working limit the write would succeed and the test would prove nothing.
    ASSERT_TRUE(limit.in_force());
    try {
      create_profiles_on_first_run(test::kWorkingFolderFiles);
    } catch (const GameStop& stop) {
      report = stop_report(stop);
    }
  }
  // The report names the file by its final place in the player's folder.
  EXPECT_EQ(report, "player1/name1.dat: Disk full");
  // Neither the partly written file nor a folder made for it may remain. The limit ended with the
  // block above, so the next start can write again.
  EXPECT_TRUE(entries_of(".").empty());

  create_profiles_on_first_run(test::kWorkingFolderFiles);
  load_profiles(test::kWorkingFolderFiles, players);
  EXPECT_EQ(players[0].name, "PLAYER 1");
  EXPECT_EQ(players[1].name, "PLAYER 2");
  expect_only_the_profiles();
}

// A data folder the player may not write (as on a read-only disk) says so.
TEST_F(ProfilesTest, FirstStartWhereThePlayerMayNotWriteSaysPermissionDenied) {
  if (::geteuid() == 0) {
    // Root may write anywhere: the first start runs as another user, in root's folder.
    ASSERT_EQ(::chmod(".", 0755), 0);
    // Mode 0755 lets other users enter and read but not write. The change of user stays in the
    // child, so this process keeps its rights.
    EXPECT_EQ(outcome_in_child([] { create_profiles_on_first_run(test::kWorkingFolderFiles); },
                               kOtherUser),
              "player1: Permission denied");
  } else {
    // An ordinary user owns the folder, so the owner's write permission itself has to be taken
    // away.
    ASSERT_EQ(::chmod(".", 0555), 0);
    EXPECT_EQ(outcome_in_child([] { create_profiles_on_first_run(test::kWorkingFolderFiles); }),
              "player1: Permission denied");
    ::chmod(".", 0755);
  }
  EXPECT_TRUE(entries_of(".").empty());
}

// Something in the set's place that cannot be removed is named, not the folder the start makes.
TEST_F(ProfilesTest, ALeftoverThatCannotBeRemovedIsNamed) {
  put_file_bytes(".first-start", "x");
  // Removing a file needs write permission on its folder, not on the file. The mode is set back at
  // the end so that the directory can be emptied again.
  ASSERT_EQ(::chmod(".", 0555), 0);
  // Root is not held back by the mode, so the child then runs as another user; otherwise it keeps
  // the current one.
  const std::optional<uid_t> user =
      ::geteuid() == 0 ? std::optional<uid_t>(kOtherUser) : std::nullopt;
  EXPECT_EQ(outcome_in_child([] { create_profiles_on_first_run(test::kWorkingFolderFiles); }, user),
            ".first-start: Permission denied");
  ::chmod(".", 0755);
}

TEST_F(ProfilesTest, DamagedProfilesAreReportedWithTheirFile) {
  create_profiles_on_first_run(test::kWorkingFolderFiles);
  put_file_bytes("player1/name1.dat", "");
  std::string report;
  try {
    load_profiles(test::kWorkingFolderFiles, players);
  } catch (const GameStop& stop) {
    // The report puts the path before the message; the exception's what() carries the message
    // alone.
    report = stop_report(stop);
  }
  EXPECT_EQ(report, "player1/name1.dat: Input past end of file");
}

// The text is the file's first line without its leading blank, and the colour is the number that
// text starts with, or 0 if there is none: " 36 is mine" gives "36 is mine" and 36.
struct SuitCase {
  const char* bytes;
  const char* text;
  float colour;
};

class SuitFileTest : public ProfilesTest, public ::testing::WithParamInterface<SuitCase> {};

TEST_P(SuitFileTest, ColourIsTheValueOfTheText) {
  create_profiles_on_first_run(test::kWorkingFolderFiles);
  // No case expects 32, player 2's default, so a load that ignored the new bytes would fail.
  put_file_bytes("player2/suit2.dat", GetParam().bytes);
  load_profiles(test::kWorkingFolderFiles, players);
  EXPECT_EQ(players[1].suit_colour_text, GetParam().text);
  EXPECT_EQ(players[1].suit_colour, GetParam().colour);
}

// A file with an empty line loads as empty text and colour 0, whereas a file of no bytes at all
// stops the load.
INSTANTIATE_TEST_SUITE_P(Texts, SuitFileTest,
                         ::testing::Values(SuitCase{" 8\r\n", "8", 8}, SuitCase{"17\r\n", "17", 17},
                                           SuitCase{"blue\r\n", "blue", 0}, SuitCase{"\r\n", "", 0},
                                           SuitCase{" 36 is mine", "36 is mine", 36}));

// The path may name a whole folder. The last field tells whether player 1's name had been read
// before the load stopped.
struct DamageCase {
  const char* file;
  bool empty;  // else missing
  const char* message;
  bool first_name_read;
};

class DamagedProfileTest : public ProfilesTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedProfileTest, StopsWithTheMessageOfTheFirstFileThatFails) {
  const DamageCase& damage = GetParam();
  create_profiles_on_first_run(test::kWorkingFolderFiles);
  // A later fault never hides an earlier one: the files are read in order.
  put_file_bytes("player2/name2.dat", "");
  if (damage.empty) {
    put_file_bytes(damage.file, "");
  } else {
    // Works for a file and for a folder with its contents, as the "player2" case needs.
    fs::remove_all(damage.file);
  }
  // A marker that shows how far loading came: the name is replaced once its file has been read,
  // even if a later file stops the load.
  players[0].name = "untouched";
  EXPECT_EQ(load_stop_message(), damage.message);
  EXPECT_EQ(players[0].name, damage.first_name_read ? "PLAYER 1" : "untouched");
}

// Player 2's name file is empty in each case unless the case removes it. With suit2.dat missing,
// the message is therefore still the name file's "Input past end of file", because that file is
// read first.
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
