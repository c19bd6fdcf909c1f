// The runner's --results: every jump the game scored and each cup's end, checked against what
// the game itself printed in the same run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/results_log.h"
#include "runner_call.h"
#include "shell/program.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Print {
  double ms;
  int row;
  int column;
  std::string text;
};

std::vector<Print> transcript_of(const std::string& tsv) {
  std::vector<Print> prints;
  std::istringstream lines(tsv);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string ms, row, column, colour, text;
    std::getline(fields, ms, '\t');
    std::getline(fields, row, '\t');
    std::getline(fields, column, '\t');
    std::getline(fields, colour, '\t');
    std::getline(fields, text);
    prints.push_back({std::stod(ms), std::stoi(row), std::stoi(column), text});
  }
  return prints;
}

class RunnerResultsTest : public ::testing::Test {
 protected:
  // The golden script run with --results (and the extra options): the results and the prints.
  json run_golden(const std::string& name, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {
        "--script",   (fs::path(FRAMBERG_SOURCE_DIR) / "tests/golden" / (name + ".keys")).string(),
        "--out",      dir.path().string(),
        "--data-dir", (dir.path() / "data").string(),
        "--results",  (dir.path() / "results.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::ProgramRun run = test::call_runner(args, "", run_game);
    EXPECT_EQ(run.status, 0) << run.err;
    prints = transcript_of(test::file_bytes(dir.path() / "transcript.tsv"));
    return json::parse(test::file_bytes(dir.path() / "results.json"));
  }

  // The distance the game last printed by the jump's time: the number, or " 0 m" after a
  // disqualification.
  int shown_distance_by(double ms) const {
    const Print* shown = nullptr;
    for (const Print& print : prints) {
      if (print.ms > ms) break;
      if (print.row == 1 && print.column == 20) shown = &print;
    }
    return shown == nullptr ? -1 : std::atoi(shown->text.c_str());
  }

  // Every jump in the cup's order of turns, with its points adding up to its total, and the
  // distance the game showed for it.
  void expect_scored_as_shown(const json& cup) {
    int totals[2] = {0, 0};
    for (std::size_t i = 0; i < cup["jumps"].size(); ++i) {
      const json& jump = cup["jumps"][i];
      SCOPED_TRACE("jump " + std::to_string(i + 1));
      const int player = jump["player"];
      EXPECT_EQ(player, static_cast<int>(i % 2) + 1);
      EXPECT_EQ(jump["round"], static_cast<int>(i / 2) + 1);
      EXPECT_EQ(jump["hill"], static_cast<int>(i / 4) + 1);
      EXPECT_EQ(jump["name"], cup["players"][player - 1]);
      EXPECT_EQ(jump["distance"], shown_distance_by(jump["ms"]));
      if (jump["disqualified"]) {
        EXPECT_EQ(jump["points"], 0);
      }
      totals[player - 1] += static_cast<int>(jump["points"]);
      EXPECT_EQ(jump["total"], totals[player - 1]);
    }
    if (cup["end"]["state"] != "unfinished") {
      EXPECT_EQ(cup["end"]["points"], json::array({totals[0], totals[1]}));
    }
  }

  test::TemporaryDirectory dir;
  std::vector<Print> prints;
};

TEST_F(RunnerResultsTest, AWholeOnePlayerCupHasItsSixtyJumpsAndItsEnd) {
  const json results = run_golden("one_player_cup");
  EXPECT_EQ(results["format"], "framberg-results 1");
  ASSERT_EQ(results["cups"].size(), 1u);
  const json& cup = results["cups"][0];
  EXPECT_EQ(cup["clock"], "00:00:00.00");
  EXPECT_EQ(cup["mode"], "one player");
  EXPECT_EQ(cup["codes"], json({{"wind", false}, {"opponent", false}}));
  EXPECT_EQ(cup["players"], json::array({"PLAYER 1", "PLAYER 2"}));
  // Its replays (r after a landing) are not jumps of their own.
  ASSERT_EQ(cup["jumps"].size(), 60u);
  EXPECT_EQ(cup["jumps"][59]["hill_name"], "DENMARK");
  EXPECT_EQ(cup["end"]["state"], "finished");
  expect_scored_as_shown(cup);
  // The winner screen names the player the points make the winner.
  const json& points = cup["end"]["points"];
  const int winner = points[0] > points[1] ? 1 : 2;
  bool named = false;
  for (const Print& print : prints) named |= print.text == cup["players"][winner - 1];
  EXPECT_TRUE(named);
}

TEST_F(RunnerResultsTest, EachCupOfARunWithItsModeCodesAndEndWhetherFinishedAbandonedOrCutShort) {
  const json both = run_golden("two_player_codes", {"--clock", "12:34:56.78"});
  ASSERT_EQ(both["cups"].size(), 2u);
  EXPECT_EQ(both["cups"][0]["mode"], "two players");
  EXPECT_EQ(both["cups"][0]["clock"], "12:34:56.78");
  EXPECT_EQ(both["cups"][0]["end"]["state"], "finished");
  EXPECT_EQ(both["cups"][1]["mode"], "one player");
  EXPECT_EQ(both["cups"][1]["end"]["state"], "abandoned");
  for (const json& cup : both["cups"]) {
    EXPECT_EQ(cup["codes"], json({{"wind", true}, {"opponent", true}}));
    expect_scored_as_shown(cup);
  }
  bool disqualified = false;
  for (const json& jump : both["cups"][0]["jumps"]) disqualified |= jump["disqualified"] == true;
  EXPECT_TRUE(disqualified) << "the fixture has a disqualification";

  const json cut = run_golden("one_player_cup", {"--until", "100000"});
  ASSERT_EQ(cut["cups"].size(), 1u);
  EXPECT_EQ(cut["cups"][0]["end"], json({{"state", "unfinished"}}));
  EXPECT_EQ(cut["cups"][0]["jumps"].size(), 5u);
  expect_scored_as_shown(cut["cups"][0]);

  // Names as the game keeps them: code page 437 (å kept, Ø not in it) shown as UTF-8.
  const json renamed = run_golden("settings_names");
  ASSERT_EQ(renamed["cups"].size(), 1u);
  EXPECT_EQ(renamed["cups"][0]["players"][0], "K\u00e5re stby");
  expect_scored_as_shown(renamed["cups"][0]);
}

TEST(ResultsLogTest, NamesAreTheGamesCodePageTextAsJsonStrings) {
  ResultsLog log([] { return 0; });
  log.on_cup_start({{}, true, false, false, {"A\"\\\x89", std::string("\x01\x7f", 2)}});
  const json results = json::parse(log.json());
  EXPECT_EQ(results["cups"][0]["players"], json::array({"A\"\\\u00eb", "\u0001\u007f"}));
}

}  // namespace
}  // namespace framberg
