/*
 * Checks the reading and writing of small text files, in a temporary working directory. A write
 * goes to a neighbouring file with .tmp added to its name, which then replaces the target by a
 * rename, so a failure part-way leaves the old text whole. A read returns only the first item of
 * the first line. Failures stop the game with a message, which stop_message catches for
 * comparison.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/number_format.h"
#include "platform/stop.h"
#include "support/stop_message.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::put_file_bytes;
using test::stop_message;

// Each test runs in a fresh working directory, as the game reads and writes relative names.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory("player1"); }

 private:
  // Built before SetUp runs, so the relative player1 directory is made inside the temporary one.
  test::TemporaryWorkingDirectory directory_;
};

TEST_F(FilesTest, WritesTheTextAndCrLf) {
  write_text_file("player1/name1.dat", "JOHN");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "JOHN\r\n");
  EXPECT_FALSE(fs::exists("player1/name1.dat.tmp"));
}

// On POSIX a backslash is an ordinary character in a name, so without conversion the write would
// make a single file called player1\name1.dat.
TEST_F(FilesTest, BackslashSeparatesDirectoriesToo) {
  write_text_file("player1\\name1.dat", "ANNA");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "ANNA\r\n");
  EXPECT_EQ(read_text_file("player1\\name1.dat"), "ANNA");
}

TEST_F(FilesTest, RewritingReplacesTheWholeOldText) {
  write_text_file("player1/name1.dat", "A LONG OLD NAME");
  write_text_file("player1/name1.dat", "BO");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "BO\r\n");
}

TEST_F(FilesTest, TextOfANumberReadsBackAsItsValue) {
  write_text_file("player1/suit1.dat", number_text(40.0f));
  // A positive number is written with a leading space, which reading drops again.
  EXPECT_EQ(file_bytes("player1/suit1.dat"), " 40\r\n");
  EXPECT_EQ(read_text_file("player1/suit1.dat"), "40");
  EXPECT_EQ(text_value(read_text_file("player1/suit1.dat")), 40.0f);
}

// Outer spaces are trimmed, and a comma ends the item unless it stands in quotes. CR, LF or the
// end of the file ends the line. An empty first line gives an empty text and does not lead on to
// the second.
TEST_F(FilesTest, ReadsTheFirstItemOfTheFirstLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"JOHN\r\nSECOND\r\n", "JOHN"}, {"  spaced  \r\n", "spaced"},   {"a,b\r\n", "a"},
      {"\"x, y\" rest\r\n", "x, y"},  {"no line end", "no line end"}, {"lf only\nnext", "lf only"},
      {"cr only\rnext", "cr only"},   {"\r\nsecond line", ""},
  };
  for (const auto& [bytes, item] : cases) {
    put_file_bytes("player1/name1.dat", bytes);
    EXPECT_EQ(read_text_file("player1/name1.dat"), item) << bytes;
  }
}

TEST_F(FilesTest, ReadingStopsWithTheReasonItFailed) {
  put_file_bytes("player1/empty.dat", "");
  fs::create_directory("player1/folder.dat");
  EXPECT_EQ(stop_message([] { read_text_file("player1/missing.dat"); }), "File not found");
  EXPECT_EQ(stop_message([] { read_text_file("nowhere/name1.dat"); }), "Path not found");
  EXPECT_EQ(stop_message([] { read_text_file("nowhere\\name1.dat"); }), "Path not found");
  EXPECT_EQ(stop_message([] { read_text_file("missing.dat"); }), "File not found");
  // A file of no bytes has no first line at all, so it stops the read, unlike a file that starts
  // with a line end.
  EXPECT_EQ(stop_message([] { read_text_file("player1/empty.dat"); }), "Input past end of file");
  EXPECT_EQ(stop_message([] { read_text_file("player1/folder.dat"); }), "Path/File access error");
}

// Opening a pipe for reading normally blocks until a writer opens it, and here none does.
TEST_F(FilesTest, PipeInTheFilesPlaceDoesNotHang) {
  ASSERT_EQ(::mkfifo("player1/pipe.dat", 0600), 0);
  EXPECT_EQ(stop_message([] { read_text_file("player1/pipe.dat"); }), "Path/File access error");
}

TEST_F(FilesTest, HugeFileIsReadOnlyAsFarAsItsFirstLine) {
  put_file_bytes("player1/name1.dat", "NAME\r\n" + std::string(2 << 20, 'x'));
  EXPECT_EQ(read_text_file("player1/name1.dat"), "NAME");
  // With no line end in sight, reading gives up after 1 MiB: of 1,048,586 bytes the last 10 are
  // cut off.
  put_file_bytes("player1/name1.dat", std::string((1 << 20) + 10, 'y'));
  EXPECT_EQ(read_text_file("player1/name1.dat"), std::string(1 << 20, 'y'));
}

TEST_F(FilesTest, WritingIntoAMissingDirectoryStopsWithPathNotFound) {
  EXPECT_EQ(stop_message([] { write_text_file("player2/name2.dat", "X"); }), "Path not found");
  // The write must not create the directory it lacks.
  EXPECT_FALSE(fs::exists("player2"));
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileAsItWas) {
  write_text_file("player1/name1.dat", "OLD");
  // The temporary file cannot be made where a directory of its name stands.
  fs::create_directory("player1/name1.dat.tmp");
  EXPECT_EQ(stop_message([] { write_text_file("player1/name1.dat", "NEW"); }),
            "Path/File access error");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "OLD\r\n");
}

TEST_F(FilesTest, WriteThatDoesNotFitStopsWithDiskFullAndKeepsTheOldFile) {
  write_text_file("player1/name1.dat", "OLD");
  // A file-size limit of 4 bytes makes the write of "NEWER\r\n" fail part-way.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Passing the limit raises SIGXFSZ, which by default ends the process. Ignoring it lets the
  // write return an error instead.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Four of the seven bytes fit. The message is kept and checked only after the limit is restored,
  // since the limit holds for the whole process.
  const std::string message = stop_message([] { write_text_file("player1/name1.dat", "NEWER"); });
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(message, "Disk full");
  EXPECT_EQ(file_bytes("player1/name1.dat"), "OLD\r\n");
  EXPECT_FALSE(fs::exists("player1/name1.dat.tmp"));
}

TEST_F(FilesTest, FailedRenameRemovesTheTemporaryFile) {
  // A file cannot be renamed onto a directory, so the temporary file gets written and the last
  // step fails.
  fs::create_directory("player1/name1.dat");
  fs::create_directory("player1/name1.dat/inside");
  EXPECT_EQ(stop_message([] { write_text_file("player1/name1.dat", "NEW"); }),
            "Path/File access error");
  EXPECT_FALSE(fs::exists("player1/name1.dat.tmp"));
  EXPECT_TRUE(fs::is_directory("player1/name1.dat/inside"));
}

}  // namespace
}  // namespace framberg
