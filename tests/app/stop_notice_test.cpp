// What the window game tells a player of a stop beyond its screen: for each kind of stop that
// concerns a file, which file, the full path of its folder, and the remedy that is true for it,
// in lines a message box shows whole; standard error gets the same lines after the program's
// name.
#include "app/stop_notice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool has_line(const std::string& text, const std::string& wanted) {
  for (const std::string& line : lines_of(text)) {
    if (line == wanted) return true;
  }
  return false;
}

// The words of a notice, its line breaks as blanks: what a sentence says wherever it is wrapped.
std::string words_of(const std::string& text) {
  std::string words;
  for (const std::string& line : lines_of(text)) {
    if (!line.empty()) words += (words.empty() ? "" : " ") + line;
  }
  return words;
}

TEST(StopNoticeTest, NamesTheFileItsFolderAndTheRemedyThatHolds) {
  const std::string folder = "/home/ann/.local/share/framberg-leapers";
  struct Case {
    GameStop stop;
    std::vector<std::string> said;      // in the words, in this order
    std::vector<std::string> not_said;  // a remedy that would not be true
  };
  const std::vector<Case> cases = {
      {GameStop(kPastEnd, "player1/suit1.dat"),
       {"The file player1/suit1.dat holds player 1's suit colour.", "It is empty.",
        "put player 1's suit colour on its first line (a colour number from 0 to 255)",
        "remove both player folders, player1 and player2,",
        "the game writes its default profiles only when neither player folder is there."},
       {"chmod"}},
      {GameStop(kFileNotFound, "player2/name2.dat"),
       {"holds player 2's name.", "It is missing.", "put player 2's name on its first line."},
       {"colour number"}},
      {GameStop(kPathNotFound, "player1/name1.dat"),
       {"Its folder is missing, or is not a folder."},
       {}},
      {GameStop(kAccessError, "player2/suit2.dat"), {"It is not a plain file"}, {}},
      {GameStop(kPermissionDenied, "player1"),
       {"player1 is in the game's data folder:", "chmod u+rw", "--data-dir"},
       {"first line", "default profiles"}},
      {GameStop(kDiskFull, "player2/suit2.dat"),
       {"The disk is full: free some space"},
       {"first line"}},
      {GameStop(kDeviceError, "player1/name1.dat"), {"check the disk"}, {"first line"}},
      {GameStop("Cannot use the data folder: Not a directory", folder),
       {"This is the game's data folder", "--data-dir naming another folder"},
       {"first line", "It is in the game's data folder"}},
  };
  for (const Case& c : cases) {
    const std::string report = stop_report(c.stop);
    SCOPED_TRACE(report);
    const StopNotice notice = stop_notice(c.stop, folder);
    EXPECT_TRUE(notice.for_the_desktop);
    const std::vector<std::string> lines = lines_of(notice.text);
    ASSERT_FALSE(lines.empty());
    // The game's words first, as the screen shows them, then a blank line.
    EXPECT_EQ(lines[0], report);
    EXPECT_TRUE(lines.size() > 2 && lines[1].empty()) << notice.text;
    // The folder stands whole on a line of its own, to be copied.
    EXPECT_TRUE(has_line(notice.text, folder) || report.starts_with(folder)) << notice.text;
    const std::string words = words_of(notice.text);
    std::size_t at = 0;
    for (const std::string& said : c.said) {
      const std::size_t found = words.find(said, at);
      EXPECT_NE(found, std::string::npos) << "does not say \"" << said << "\": " << notice.text;
      if (found != std::string::npos) at = found + said.size();
    }
    for (const std::string& not_said : c.not_said) {
      EXPECT_EQ(words.find(not_said), std::string::npos) << notice.text;
    }
    // After the game's words, which stay whole, no line wider than a box shows well.
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 72U) << lines[i];
    }
  }
}

// A stop that names no file has nothing more to tell than the screen did: no box.
TEST(StopNoticeTest, AStopWithoutAFileIsTheGamesWordsAlone) {
  const StopNotice notice = stop_notice(GameStop(kIllegalFunctionCall), "/data");
  EXPECT_FALSE(notice.for_the_desktop);
  EXPECT_EQ(notice.text, kIllegalFunctionCall);
}

// A folder given relative to where the game started is told as a full path; one longer than a
// line stands on its own line, unbroken.
TEST(StopNoticeTest, TheFolderIsAFullPathOnALineOfItsOwn) {
  const std::string relative = "profiles/of/the/" + std::string(80, 'x') + "/";
  const std::string full =
      (std::filesystem::current_path() / "profiles/of/the" / std::string(80, 'x')).string();
  const StopNotice notice = stop_notice(GameStop(kPastEnd, "player1/name1.dat"), relative);
  EXPECT_TRUE(has_line(notice.text, full)) << notice.text;
}

TEST(StopNoticeTest, StandardErrorGetsEachLineAfterTheProgramsName) {
  EXPECT_EQ(program_lines("framberg", "a: b\n\nc \x1B[2J\nd"),
            "framberg: a: b\nframberg: c \\x1B[2J\nframberg: d\n");
  EXPECT_EQ(program_lines("framberg", "one line"), "framberg: one line\n");
}

}  // namespace
}  // namespace framberg
