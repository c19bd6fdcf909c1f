// The real framberg-headless program, driven through the menus by key scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

using test::file_bytes;
using test::kToTheMenu;
using test::TemporaryDirectory;

class ScriptRunsTest : public ::testing::Test {
 protected:
  test::ProgramRun run(const std::string& script, const std::string& options = "") {
    test::put_file_bytes(dir.path() / "run.keys", script);
    return test::run_in(dir.path(), test::quoted(FRAMBERG_HEADLESS_BIN) +
                                        " --script run.keys --out out " + options);
  }
  std::string out_file(const std::string& name) const {
    return file_bytes(dir.path() / "out" / name);
  }
  // The rows of the transcript, each split at its tabs.
  std::vector<std::vector<std::string>> transcript() const {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out_file("transcript.tsv"));
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      for (std::string field; std::getline(cells, field, '\t');) fields.push_back(field);
      rows.push_back(fields);
    }
    return rows;
  }
  // Whether a row printed this text at this row and column, in this colour.
  bool printed(const std::string& text, int row, int column, int colour) const {
    for (const auto& fields : transcript()) {
      if (fields.size() == 5 && fields[4] == text && fields[1] == std::to_string(row) &&
          fields[2] == std::to_string(column) && fields[3] == std::to_string(colour)) {
        return true;
      }
    }
    return false;
  }

  TemporaryDirectory dir;
};

TEST_F(ScriptRunsTest, StartUpReachesTheStripedMenuAndFourQuits) {
  const auto result = run(std::string(kToTheMenu) + "shot menu\nkey 4\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.last_line(), "ended");

  EXPECT_TRUE(printed("\\xB3       MAIN MENU:      \\xB3", 12, 9, 11));
  EXPECT_TRUE(printed("\\xB34 - QUIT               \\xB3", 17, 9, 11));
  // The first run wrote the default profiles into the working folder.
  EXPECT_EQ(file_bytes(dir.path() / "player1" / "name1.dat"), "PLAYER 1\r\n");
  EXPECT_EQ(file_bytes(dir.path() / "player2" / "suit2.dat"), " 32\r\n");

  const std::string bmp = out_file("menu.bmp");
  ASSERT_EQ(bmp.size(), 65078U);
  const auto pixel = [&](int x, int y) {
    return static_cast<unsigned char>(bmp[1078 + (199 - y) * 320 + x]);
  };
  // Left of the menu box every row has its stripe colour.
  const int stripes[8] = {235, 245, 32, 245, 235, 225, 215, 205};
  for (int y = 0; y < 200; ++y) ASSERT_EQ(pixel(4, y), stripes[y % 8]) << "row " << y;
  // The stripes are blues: colour 245 is blue 54 of 63, written as 54 * 4 + 54 / 16.
  EXPECT_EQ(bmp.substr(54 + 245 * 4, 4), std::string("\xDB\x00\x00\x00", 4));
}

TEST_F(ScriptRunsTest, GameModeThenTheFirstHillNoticeWaitsUntilTheTimeLimit) {
  const auto result = run(std::string(kToTheMenu) +
                              "key 5\nkey ESC\nkey a\nwait 100\nkey 1\nwait 100\nkey 3\n"
                              "key 2\nwait 100\nshot notice\n",
                          "--until 20000");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.last_line(), "time limit");
  EXPECT_TRUE(printed("   SELECT GAME MODE:   ", 12, 10, 11));
  EXPECT_TRUE(printed("2 - TWO PLAYERS        ", 15, 10, 11));
  EXPECT_TRUE(printed("HILL 1 : POLAND", 1, 1, 15));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out" / "notice.bmp"));
}

TEST_F(ScriptRunsTest, AMissingProfileStopsBeforeTheScreenOpens) {
  std::filesystem::create_directory(dir.path() / "player1");
  const auto result = run(kToTheMenu);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.last_line(), "stopped: File not found");
  EXPECT_EQ(out_file("transcript.tsv"), "");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out" / "sound.tsv"));
}

TEST_F(ScriptRunsTest, TenHoursInTheMenuLeaveTheOutputsOfAMinuteThere) {
  const auto minute = run(std::string(kToTheMenu) + "shot menu\n", "--until 60000");
  ASSERT_EQ(minute.status, 0) << minute.err;
  const std::string transcript = out_file("transcript.tsv");
  const std::string sound = out_file("sound.tsv");
  const std::string shot = out_file("menu.bmp");
  // The menu waits for a key with nothing else going on: the clock goes straight to the limit.
  const auto hours = run(std::string(kToTheMenu) + "shot menu\n", "--until 36000000");
  EXPECT_EQ(hours.status, 0) << hours.err;
  EXPECT_EQ(hours.last_line(), "time limit");
  EXPECT_EQ(out_file("transcript.tsv"), transcript);
  EXPECT_EQ(out_file("sound.tsv"), sound);
  EXPECT_EQ(out_file("menu.bmp"), shot);
}

TEST_F(ScriptRunsTest, TheScriptCanComeFromStandardInput) {
  test::put_file_bytes(dir.path() / "stdin.keys", std::string(kToTheMenu) + "key 4\n");
  const auto result = test::run_in(
      dir.path(), test::quoted(FRAMBERG_HEADLESS_BIN) + " --clock 12:34:56.78 <stdin.keys");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "ended\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "transcript.tsv"));
}

TEST_F(ScriptRunsTest, ABadLineEndsWithStatusTwoNamingIt) {
  for (const char* script :
       {"wait 10\n\nkey SPACEBAR\n", "wait 10\n\nclock 24:00:00.00\n", "wait 10\n\nplace & 1\n"}) {
    const auto result = run(script);
    EXPECT_EQ(result.status, 2) << script;
    EXPECT_EQ(result.out, "") << script;
    EXPECT_NE(result.err.find("line 3"), std::string::npos) << result.err;
  }
}

// Two cups, each left during its first run. The wind drawn in the run shows the seed.
TEST_F(ScriptRunsTest, EachClockLineSeedsTheCupsFromItsTimeOnAsTheClockOptionWould) {
  const auto cup = [](const std::string& shot) {
    return "key 1\nwait 300\nkey 1\nwait 300\nkey SPACE\nwait 1000\nkey SPACE\nwait 300\nshot " +
           shot + "\nkey ESC\nwait 1000\n";
  };
  const std::string first = "01:02:03.04";
  const std::string second = "21:22:23.24";
  // The second clock line stands at 13.4 s, where the second cup is chosen.
  constexpr double kSecondCupMs = 13'400;
  const std::string cups = cup("cup1") + cup("cup2") + "key 4\n";
  const auto rows_from = [this](bool second_cup) {
    std::vector<std::vector<std::string>> rows;
    for (auto& fields : transcript()) {
      if ((std::stod(fields[0]) >= kSecondCupMs) == second_cup) rows.push_back(fields);
    }
    return rows;
  };

  const auto with_first = run(std::string(kToTheMenu) + cups, "--clock " + first);
  ASSERT_EQ(with_first.status, 0) << with_first.err;
  const auto first_rows = rows_from(false);
  const std::string first_wind = out_file("cup1.bmp");
  const std::string second_wind_seeded_first = out_file("cup2.bmp");
  const auto with_second = run(std::string(kToTheMenu) + cups, "--clock " + second);
  ASSERT_EQ(with_second.status, 0) << with_second.err;
  const auto second_rows = rows_from(true);
  const std::string second_wind = out_file("cup2.bmp");
  ASSERT_NE(second_wind, second_wind_seeded_first) << "the seed does not show";

  // --clock holds only until the first clock line.
  const auto both = run(std::string(kToTheMenu) + "clock " + first + "\n" + cup("cup1") + "clock " +
                            second + "\n" + cup("cup2") + "key 4\n",
                        "--clock 12:34:56.78");
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.last_line(), "ended");
  EXPECT_EQ(rows_from(false), first_rows);
  EXPECT_EQ(rows_from(true), second_rows);
  EXPECT_EQ(out_file("cup1.bmp"), first_wind);
  EXPECT_EQ(out_file("cup2.bmp"), second_wind);
}

// A key that typed something else but carries a place digit picks the menu item of its digit.
TEST_F(ScriptRunsTest, APlaceLineChoosesTheMenuItemOfItsDigit) {
  const auto result = run(std::string(kToTheMenu) + "place 1 &\nwait 300\nplace 1\nwait 300\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(printed("HILL 1 : POLAND", 1, 1, 15));
}

}  // namespace
}  // namespace framberg
