/*
 * Exercises text-file saves and reads through Files on a real temporary folder, comparing the raw
 * bytes, the folder's listing and the reported stop. A save goes in through write_text_file, and
 * the result is then looked at behind the service's back with filesystem calls, or read again
 * through read_text_file. Failures arrive as GameStop exceptions, which the helpers turn into
 * strings so that an expected failure is compared like an ordinary value. Saves that might block
 * or need another user run in a child process with a time limit. The tests share no files, since
 * the fixture gives each its own folder.
 */
#include "runtime/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "runtime/number_format.h"
#include "runtime/stop.h"
#include "support/child_outcome.h"
#include "support/file_size_limit.h"
#include "support/stop_message.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::kOtherUser;
using test::outcome_in_child;
using test::put_file_bytes;
using test::stop_message;

// A save takes a millisecond or so; one still running after this waits on something.
constexpr std::chrono::seconds kSaveHangs{5};

// The stop as standard error shows it, or "no stop".
template <typename Call>
std::string stop_report_of(Call&& call) {
  // Catches GameStop alone; an exception of another type passes through and fails the test instead
  // of being taken for a stop.
  try {
    call();
  } catch (const GameStop& stop) {
    return stop_report(stop);
  }
  return "no stop";
}

// Lists direct children only, without descending. A set makes the comparison independent of the
// order in which the directory yields its entries, and comparing it whole exposes a leftover under
// any name.
std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A save in a process of its own, so that one that hangs can be ended: "saved", the stop's
// report, or "hung". With a user, the process saves as that user.
std::string save_in_child(const Files& files, const std::string& name, const std::string& text,
                          std::optional<uid_t> user = {}) {
  const std::string outcome =
      outcome_in_child([&] { files.write_text_file(name, text); }, user, kSaveHangs);
  // Outcomes other than "done" pass through unchanged, so a failed expectation prints the stop's
  // report or the hang itself.
  return outcome == "done" ? "saved" : outcome;
}

// Looks at the entry itself without following it: a link counts as a symlink even when its target
// is a regular file.
fs::file_type type_of(const fs::path& path) { return fs::symlink_status(path).type(); }

mode_t permission_bits(const char* path) {
  struct stat status {};
  // A failed lstat gives 0, which equals none of the modes the tests expect, so a missing file
  // cannot pass. The mask drops the file-type bits.
  return ::lstat(path, &status) == 0 ? status.st_mode & 0777 : 0;
}

// Each test runs in a fresh working directory, which the files are rooted in by its whole path,
// so that the test sees them by the game's relative names.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory("player1"); }

  // Must stay declared before files_: members are initialised in declaration order, and files_
  // takes its root from this folder's path.
  test::TemporaryWorkingDirectory directory_;
  const Files files_{directory_.path().string()};
};

TEST_F(FilesTest, WritesTheTextAndCrLf) {
  files_.write_text_file("player1/name1.dat", "JOHN");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "JOHN\r\n");
  EXPECT_FALSE(fs::exists("player1/name1.dat.tmp"));
  // Covers a temporary file under whatever name, where the check above knows just one.
  EXPECT_EQ(entries_of("player1"), std::set<std::string>{"name1.dat"});
}

TEST_F(FilesTest, BackslashSeparatesDirectoriesToo) {
  files_.write_text_file("player1\\name1.dat", "ANNA");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "ANNA\r\n");
  EXPECT_EQ(files_.read_text_file("player1\\name1.dat"), "ANNA");
}

TEST_F(FilesTest, RewritingReplacesTheWholeOldText) {
  files_.write_text_file("player1/name1.dat", "A LONG OLD NAME");
  // The new text is shorter than the old, so a write over the old bytes without truncating would
  // leave a tail behind "BO".
  files_.write_text_file("player1/name1.dat", "BO");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "BO\r\n");
}

TEST_F(FilesTest, TextOfANumberReadsBackAsItsValue) {
  // number_text puts a space before 40, which is stored as it is; reading trims it, and so the
  // item comes back as "40".
  files_.write_text_file("player1/suit1.dat", number_text(40.0f));
  EXPECT_EQ(file_bytes("player1/suit1.dat"), " 40\r\n");
  EXPECT_EQ(files_.read_text_file("player1/suit1.dat"), "40");
  EXPECT_EQ(text_value(files_.read_text_file("player1/suit1.dat")), 40.0f);
}

TEST_F(FilesTest, ReadsTheFirstItemOfTheFirstLine) {
  // An item ends at a comma or a line end, which may be CR, LF or both, or at the end of the file.
  // Outer spaces are trimmed. Quotes protect a comma: "x, y" stays whole and the word after the
  // closing quote is dropped. An empty first line gives an empty item, not the second line.
  const std::pair<const char*, const char*> cases[] = {
      {"JOHN\r\nSECOND\r\n", "JOHN"}, {"  spaced  \r\n", "spaced"},   {"a,b\r\n", "a"},
      {"\"x, y\" rest\r\n", "x, y"},  {"no line end", "no line end"}, {"lf only\nnext", "lf only"},
      {"cr only\rnext", "cr only"},   {"\r\nsecond line", ""},
  };
  for (const auto& [bytes, item] : cases) {
    put_file_bytes("player1/name1.dat", bytes);
    EXPECT_EQ(files_.read_text_file("player1/name1.dat"), item) << bytes;
  }
}

// Standard error names the file, as the game names it, whichever separator it was given with.
TEST_F(FilesTest, ReadingStopsWithTheReasonItFailedAndTheFile) {
  // A file of no bytes at all stops the read, unlike one with an empty first line, which reads as
  // an empty text.
  put_file_bytes("player1/empty.dat", "");
  fs::create_directory("player1/folder.dat");
  const std::pair<const char*, const char*> cases[] = {
      {"player1/missing.dat", "player1/missing.dat: File not found"},
      {"nowhere/name1.dat", "nowhere/name1.dat: Path not found"},
      {"nowhere\\name1.dat", "nowhere/name1.dat: Path not found"},
      {"missing.dat", "missing.dat: File not found"},
      {"player1/empty.dat", "player1/empty.dat: Input past end of file"},
      {"player1\\empty.dat", "player1/empty.dat: Input past end of file"},
      {"player1/folder.dat", "player1/folder.dat: Path/File access error"},
  };
  for (const auto& [name, report] : cases) {
    // The init-capture copies the pointer because a structured binding cannot be captured directly
    // before C++20.
    EXPECT_EQ(stop_report_of([this, name = name] { files_.read_text_file(name); }), report);
  }
}

TEST_F(FilesTest, PipeInTheFilesPlaceDoesNotHang) {
  // Opening a named pipe for reading normally blocks until a writer appears. None ever does here,
  // so a blocking open would stall the whole test run.
  ASSERT_EQ(::mkfifo("player1/pipe.dat", 0600), 0);
  EXPECT_EQ(stop_message([this] { files_.read_text_file("player1/pipe.dat"); }),
            "Path/File access error");
}

TEST_F(FilesTest, HugeFileIsReadOnlyAsFarAsItsFirstLine) {
  put_file_bytes("player1/name1.dat", "NAME\r\n" + std::string(2 << 20, 'x'));
  EXPECT_EQ(files_.read_text_file("player1/name1.dat"), "NAME");
  // No line end comes within the first 1048576 bytes, so the item is cut there: of the 1048586
  // bytes, the last 10 are not returned.
  put_file_bytes("player1/name1.dat", std::string((1 << 20) + 10, 'y'));
  EXPECT_EQ(files_.read_text_file("player1/name1.dat"), std::string(1 << 20, 'y'));
}

TEST_F(FilesTest, WritingIntoAMissingDirectoryStopsWithPathNotFound) {
  EXPECT_EQ(stop_report_of([this] { files_.write_text_file("player2/name2.dat", "X"); }),
            "player2/name2.dat: Path not found");
  EXPECT_EQ(stop_report_of([this] { files_.write_text_file("player2\\name2.dat", "X"); }),
            "player2/name2.dat: Path not found");
  // A save does not create the folder it lacks.
  EXPECT_FALSE(fs::exists("player2"));
}

// What may stand beside a profile file: something left at the name an earlier version used for
// its temporary file, or put there by someone else; or the profile file itself a link.
struct PlantedCase {
  const char* label;
  const char* name;
  // Called with the case's name once a first save is in place; afterwards the entry there must be
  // of the type below.
  std::function<void(const char*)> plant;
  fs::file_type type;
};

const PlantedCase kPlantedCases[] = {
    {"link to a file elsewhere", "player1/name1.dat.tmp",
     [](const char* name) { fs::create_symlink("../outside.dat", name); }, fs::file_type::symlink},
    {"named pipe", "player1/name1.dat.tmp", [](const char* name) { ::mkfifo(name, 0600); },
     fs::file_type::fifo},
    {"folder", "player1/name1.dat.tmp", [](const char* name) { fs::create_directory(name); },
     fs::file_type::directory},
    {"file nobody may write", "player1/name1.dat.tmp",
     [](const char* name) {
       put_file_bytes(name, "STALE\r\n");
       ::chmod(name, 0444);
     },
     fs::file_type::regular},
    {"profile file a link to a file elsewhere", "player1/name1.dat",
     [](const char* name) {
       // The saved profile has to go first, as create_symlink fails when the name is taken.
       fs::remove(name);
       fs::create_symlink("../outside.dat", name);
     },
     fs::file_type::symlink},
};

TEST_F(FilesTest, ASaveNeverWritesThroughALinkNorWaitsOnAPipeNorIsBlockedByALeftover) {
  for (const PlantedCase& planted : kPlantedCases) {
    SCOPED_TRACE(planted.label);
    // Clears what the previous case planted, which may be a link, a pipe or a folder.
    fs::remove_all("player1");
    fs::create_directory("player1");
    put_file_bytes("outside.dat", "OUTSIDE\r\n");
    files_.write_text_file("player1/name1.dat", "OLD");
    planted.plant(planted.name);
    // Confirms that the obstacle really stands there; otherwise the save below would succeed
    // without proving anything.
    ASSERT_EQ(type_of(planted.name), planted.type);

    EXPECT_EQ(save_in_child(files_, "player1\\name1.dat", "NEW"), "saved");
    // The profile file is a file of its own: a link in its place is replaced, never followed.
    EXPECT_EQ(type_of("player1/name1.dat"), fs::file_type::regular);
    EXPECT_EQ(file_bytes("player1/name1.dat"), "NEW\r\n");
    EXPECT_EQ(file_bytes("outside.dat"), "OUTSIDE\r\n");
    if (std::string(planted.name) != "player1/name1.dat") {
      // Nobody else's thing is touched.
      EXPECT_EQ(type_of(planted.name), planted.type);
      EXPECT_EQ(entries_of("player1"), (std::set<std::string>{"name1.dat", "name1.dat.tmp"}));
    } else {
      EXPECT_EQ(entries_of("player1"), std::set<std::string>{"name1.dat"});
    }
  }
}

// The profile and its folder are the player's; the stale file beside it is another user's.
TEST_F(FilesTest, AStaleTemporaryFileOfAnotherUserDoesNotBlockTheSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  files_.write_text_file("player1/name1.dat", "OLD");
  put_file_bytes("player1/name1.dat.tmp", "STALE\r\n");
  ::chmod("player1/name1.dat.tmp", 0644);
  // The child saves as kOtherUser, who needs to own the folder to create and rename entries in it.
  // The stale file is left out, so it stays root's and, with mode 0644, that user cannot write it.
  for (const char* path : {".", "player1", "player1/name1.dat"}) {
    ASSERT_EQ(::chown(path, kOtherUser, kOtherUser), 0) << path;
  }
  EXPECT_EQ(save_in_child(files_, "player1\\name1.dat", "NEW", kOtherUser), "saved");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "NEW\r\n");
  EXPECT_EQ(file_bytes("player1/name1.dat.tmp"), "STALE\r\n");
  struct stat status {};
  ASSERT_EQ(::stat("player1/name1.dat", &status), 0);
  EXPECT_EQ(status.st_uid, kOtherUser);
}

TEST_F(FilesTest, ASaveKeepsThePermissionBitsOfTheFileItReplaces) {
  // The umask belongs to the whole process, so the old one is kept and put back at the end. With
  // 022 a new file gets 0666 less 022, which is 0644.
  const mode_t previous_mask = ::umask(022);
  files_.write_text_file("player1/name1.dat", "FIRST");
  EXPECT_EQ(permission_bits("player1/name1.dat"), 0644u);
  // 0664 has a group write bit that the umask 022 would clear, so it survives only if the bits are
  // set explicitly. 0444 shows that a read-only profile is still replaced.
  for (const mode_t bits : {0600, 0640, 0444, 0664}) {
    ASSERT_EQ(::chmod("player1/name1.dat", bits), 0);
    files_.write_text_file("player1/name1.dat", "AGAIN");
    EXPECT_EQ(permission_bits("player1/name1.dat"), bits) << std::oct << bits;
  }
  ::umask(077);
  // There is no earlier file here to take bits from, so the umask decides: 0666 less 077 is 0600.
  files_.write_text_file("player1/suit1.dat", " 40");
  EXPECT_EQ(permission_bits("player1/suit1.dat"), 0600u);
  ::umask(previous_mask);
}

TEST_F(FilesTest, WriteThatDoesNotFitStopsWithDiskFullAndKeepsTheOldFile) {
  files_.write_text_file("player1/name1.dat", "OLD");
  // Declared outside the block so that the checks run after the limit has ended, when larger
  // writes work again.
  std::string report;
  {
    // A file-size limit of 4 bytes makes the write of "NEWER\r\n" fail part-way.
    const test::FileSizeLimit limit(4);
    ASSERT_TRUE(limit.in_force());
    report = stop_report_of([this] { files_.write_text_file("player1\\name1.dat", "NEWER"); });
  }
  EXPECT_EQ(report, "player1/name1.dat: Disk full");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "OLD\r\n");
  EXPECT_FALSE(fs::exists("player1/name1.dat.tmp"));
  EXPECT_EQ(entries_of("player1"), std::set<std::string>{"name1.dat"});
}

TEST_F(FilesTest, FailedRenameRemovesTheTemporaryFile) {
  fs::create_directory("player1/name1.dat");
  // Makes the folder non-empty, so that it cannot be replaced by the save, and gives the last
  // check something to find intact.
  fs::create_directory("player1/name1.dat/inside");
  EXPECT_EQ(stop_report_of([this] { files_.write_text_file("player1/name1.dat", "NEW"); }),
            "player1/name1.dat: Path/File access error");
  EXPECT_FALSE(fs::exists("player1/name1.dat.tmp"));
  EXPECT_EQ(entries_of("player1"), std::set<std::string>{"name1.dat"});
  EXPECT_TRUE(fs::is_directory("player1/name1.dat/inside"));
}

}  // namespace
}  // namespace framberg
