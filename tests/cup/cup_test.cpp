#include "cup/cup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cup/hill_table.h"
#include "jump/frame_keys.h"
#include "jump/jump.h"
#include "platform/on_off.h"
#include "support/temp_dir.h"
#include "support/test_game.h"

namespace framberg {
namespace {

using testing::ms;

const std::string kSpace = " ";
constexpr float kLeaderBib = 44;
constexpr float kPlainBib = 15;

// The texts printed since the given print, joined row by row; empty lines leave no row.
std::map<int, std::string> rows_printed_since(const HeadlessHost& host, std::size_t first) {
  std::map<int, std::string> rows;
  for (std::size_t i = first; i < host.prints().size(); ++i) {
    if (!host.prints()[i].text.empty()) rows[host.prints()[i].row] += host.prints()[i].text;
  }
  return rows;
}

std::string standings_line(const std::string& name, float points) {
  return name + ": " + std::to_string(static_cast<int>(points)) + " pts";
}

class CupRounds : public ::testing::Test {
 protected:
  CupRounds() {
    t.platform.open_screen();
    game.players[0] = {"ANNA", " 40", 40};
    game.players[1] = {"BERT", " 32", 32};
  }

  // The first round end on a hill, with the given points and the leader the last round end left;
  // the leader's bib is on from the last scene.
  std::map<int, std::string> standings(float first, float second, float leader) {
    game.cup.rounds_on_hill = 0;
    game.cup.points = {first, second};
    game.cup.leader = leader;
    game.cup.bib_colour = leader == 0 ? kPlainBib : kLeaderBib;
    const std::size_t printed = t.host.prints().size();
    t.platform.keys.push(kSpace);
    EXPECT_EQ(end_round(game), CupProgress::goes_on);
    return rows_printed_since(t.host, printed);
  }

  testing::TestGame t{ms(60'000)};
  Game& game = t.game;
};

TEST_F(CupRounds, StandingsPutTheLeaderFirstAndKeepTheOldOrderOnATie) {
  struct Case {
    float first;
    float second;
    float leader_before;
    bool first_player_on_top;
    float leader_after;
    float bib_after;
  };
  // A lead leaves the bib to the next scene; drawing level takes the leader's bib off at once.
  const Case cases[] = {
      {120, 95, 0, true, 1, kPlainBib}, {95, 120, 1, false, 2, kLeaderBib},
      {50, 50, 1, true, 0, kPlainBib},  {50, 50, 2, false, 0, kPlainBib},
      {0, 0, 0, true, 0, kPlainBib},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.first << ":" << c.second << " after " << c.leader_before);
    const std::string anna = standings_line("ANNA", c.first);
    const std::string bert = standings_line("BERT", c.second);
    const std::map<int, std::string> expected =
        c.first_player_on_top ? std::map<int, std::string>{{2, anna}, {4, bert}}
                              : std::map<int, std::string>{{2, bert}, {4, anna}};
    EXPECT_EQ(standings(c.first, c.second, c.leader_before), expected);
    EXPECT_EQ(game.cup.leader, c.leader_after);
    EXPECT_EQ(game.cup.bib_colour, c.bib_after);
  }
}

TEST_F(CupRounds, StandingsWaitForSpaceOnly) {
  game.cup.turns_in_round = 2;
  for (const std::string key : {"r", "\x1b", "a"}) t.platform.keys.push(key);
  t.platform.keys.push(kSpace);
  EXPECT_EQ(begin_turn(game), CupProgress::goes_on);
  EXPECT_TRUE(t.platform.keys.empty());
  EXPECT_EQ(game.cup.round_number, 2);
  EXPECT_EQ(game.cup.turns_in_round, 0);
  EXPECT_EQ(game.cup.rounds_on_hill, 1);
  EXPECT_EQ(game.cup.hill_number, 1);
  EXPECT_EQ(game.cup.hill_name, "POLAND");
}

TEST_F(CupRounds, EverySecondRoundEndAnnouncesTheNextHillInAFreshWind) {
  game.cup.rounds_on_hill = 1;
  game.cup.round_number = 2;
  game.wind = {};
  t.platform.keys.push(kSpace);
  t.platform.keys.push(kSpace);
  const std::size_t printed = t.host.prints().size();
  const std::uint32_t random_state = t.platform.random.state();
  EXPECT_EQ(end_round(game), CupProgress::goes_on);
  EXPECT_EQ(game.cup.hill_number, 2);
  EXPECT_EQ(game.cup.hill_name, "FINLAND");
  EXPECT_EQ(game.cup.rounds_on_hill, 0);
  EXPECT_EQ(game.cup.round_number, 3);
  EXPECT_NE(t.platform.random.state(), random_state);
  EXPECT_EQ(rows_printed_since(t.host, printed)[1], "HILL 2 : FINLAND");
  EXPECT_EQ(t.host.prints().back().colour, 15);
}

TEST_F(CupRounds, TheThirtiethRoundEndShowsTheWinner) {
  game.cup.hill_number = 15;
  game.cup.hill_name = "DENMARK";
  game.cup.rounds_on_hill = 1;
  game.cup.round_number = 30;
  game.cup.points = {300, 310};
  t.platform.keys.push(kSpace);
  t.platform.keys.push(kSpace);
  const std::size_t printed = t.host.prints().size();
  EXPECT_EQ(end_round(game), CupProgress::over);
  EXPECT_EQ(game.cup.hill_number, 16);
  EXPECT_EQ(game.cup.hill_name, "DENMARK");
  EXPECT_EQ(game.cup.round_number, 31);
  const std::map<int, std::string> rows = rows_printed_since(t.host, printed);
  // The standings' rows, then the winner screen's.
  EXPECT_EQ(rows.at(2), standings_line("BERT", 310) + "WINNER: BERT");
  EXPECT_EQ(game.platform.screen.read_pixel(160, 100), 43);
}

TEST_F(CupRounds, EqualPointsAtTheEndShowOnlyTheTrophy) {
  game.cup.points = {200, 200};
  t.platform.keys.push(kSpace);
  const std::size_t printed = t.host.prints().size();
  finish_cup(game);
  EXPECT_EQ(t.host.prints().size(), printed);
  for (int y = 0; y < 69; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(game.platform.screen.read_pixel(x, y), 0);
  }
  EXPECT_EQ(game.platform.screen.read_pixel(160, 100), 43);
}

TEST_F(CupRounds, AReplayTurnPutsTheJumperBack) {
  game.cup.replay = kOn;
  game.cup.saved_player = 2;
  game.cup.saved_turns = 1;
  game.cup.current_player = 1;
  game.cup.turns_in_round = 2;
  game.jump.phase = kAirborne;
  game.jump.landed = kOn;
  EXPECT_EQ(begin_turn(game), CupProgress::goes_on);
  EXPECT_EQ(game.cup.current_player, 2);
  EXPECT_EQ(game.cup.turns_in_round, 1);
  EXPECT_EQ(game.cup.jumper_name, "BERT");
  EXPECT_EQ(game.cup.jumper_suit_colour, 32);
  EXPECT_EQ(game.jump.phase, kOnSnow);
  EXPECT_EQ(game.jump.landed, kOff);
}

// What a person does in a jump of theirs, by the number of jumps scored before it: SPACE at
// that X, or no SPACE at all.
using TakeoffPlan = std::function<std::optional<int>(int scored_jumps)>;

// Plays cups from the keyboard as a person would: starts each person's run, takes off where
// the plan says, replays the results it was told to and accepts the rest, and dismisses every
// notice. Each screen is told by the texts printed on it; what it saw is kept for the checks.
class Autopilot {
 public:
  struct Scene {
    float player;
    float bib;
    float round;
    float hill;
    float rounds_on_hill;
    float direction;
    float strength;
    float replay;
  };
  struct Result {
    std::optional<int> planned;  // a person's SPACE, as the plan had it
    float player;
    float distance;
    float takeoff_x;
    bool disqualified;
    bool replayed;
  };

  Autopilot(testing::TestGame& t, TakeoffPlan plan, std::map<int, int> replays)
      : t_(t),
        frames_(t.host),
        plan_(std::move(plan)),
        replays_(std::move(replays)),
        handled_prints_(t.host.prints().size()) {}

  void operator()() {
    const auto& prints = t_.host.prints();
    if (prints.size() > handled_prints_) {
      handled_prints_ = prints.size();
      on_new_screen();
    }
    if (takeoff_ && frames_.frames() >= *takeoff_) {
      press(kSpace);
      takeoff_.reset();
    }
  }

  std::vector<Scene> scenes;
  std::vector<Result> results;
  std::vector<std::pair<std::string, std::string>> standings;
  std::vector<std::string> hill_notices;

 private:
  void press(const std::string& key) { t_.platform.keys.push(key); }

  const std::string& printed(std::size_t back) const {
    const auto& prints = t_.host.prints();
    static const std::string kNothing;
    return prints.size() > back ? prints[prints.size() - 1 - back].text : kNothing;
  }

  void on_new_screen() {
    const Game& game = t_.game;
    if (printed(1) == "JUMP:") {
      scenes.push_back({game.cup.current_player, game.cup.bib_colour, game.cup.round_number,
                        game.cup.hill_number, game.cup.rounds_on_hill, game.wind.direction,
                        game.wind.strength, game.cup.replay});
      frames_.restart();
      if (!is_computer_turn(game) && game.cup.replay != kOn) {
        press(kSpace);
        takeoff_ = planned_ = plan_(scored_);
      } else if (game.cup.replay != kOn) {
        planned_.reset();
      }
    } else if (printed(0) == "m" || printed(0) == " 0 m") {
      const bool disqualified = printed(0) != "m";
      const bool replay = !disqualified && replays_[scored_] > 0;
      results.push_back({planned_, game.cup.current_player, game.jump.distance, game.jump.takeoff_x,
                         disqualified, replay});
      if (replay) {
        --replays_[scored_];
        press("r");
      } else {
        ++scored_;
        press(kSpace);
      }
    } else if (printed(0) == "pts") {
      standings.emplace_back(printed(8) + printed(7) + printed(6) + printed(5),
                             printed(3) + printed(2) + printed(1) + printed(0));
      press(kSpace);
      // The winner screen follows at once and prints nothing on equal points.
      if (game.cup.round_number > 30) press(kSpace);
    } else if (printed(3) == "HILL") {
      hill_notices.push_back(printed(3) + printed(2) + printed(1) + printed(0));
      press(kSpace);
    }
  }

  testing::TestGame& t_;
  testing::FrameCounter frames_;
  TakeoffPlan plan_;
  std::map<int, int> replays_;
  std::size_t handled_prints_;
  int scored_ = 0;
  std::optional<int> planned_;
  std::optional<int> takeoff_;
};

// The points and standings a cup of these results must show, worked out on their own.
struct Expected {
  std::array<float, 2> points{0, 0};
  std::vector<std::pair<std::string, std::string>> standings;
  std::vector<float> leader_before_round{0};  // by round, 1-based; 0 before the first round end
};

Expected expected_from(const std::vector<Autopilot::Result>& results,
                       const std::array<std::string, 2>& names) {
  Expected e;
  float leader = 0;
  int scored = 0;
  for (const Autopilot::Result& r : results) {
    if (r.replayed) continue;
    if (!r.disqualified) {
      e.points[static_cast<std::size_t>(r.player) - 1] += std::nearbyint(r.distance / 2.0L);
    }
    if (++scored % 2 != 0) continue;
    const auto line = [&](int p) { return standings_line(names[p], e.points[p]); };
    bool first_on_top = true;
    if (e.points[0] != e.points[1]) {
      leader = e.points[0] > e.points[1] ? 1 : 2;
      first_on_top = leader == 1;
    } else {
      first_on_top = leader != 2;
      leader = 0;
    }
    e.standings.emplace_back(first_on_top ? line(0) : line(1), first_on_top ? line(1) : line(0));
    e.leader_before_round.push_back(leader);
  }
  return e;
}

// Two cups take some 900 s of virtual time; a cup that stalls on a wait ends here.
const std::int64_t kCupTimeLimit = ms(3'000'000);

class FullCup : public ::testing::Test {
 protected:
  FullCup() : ticker(t.host, kCupTimeLimit, ms(5)) {
    std::filesystem::create_directory("player1");
    std::filesystem::create_directory("player2");
    testing::put_file_bytes("player1/name1.dat", "ANNA\r\n");
    testing::put_file_bytes("player1/suit1.dat", " 40\r\n");
    testing::put_file_bytes("player2/name2.dat", "BERT\r\n");
    testing::put_file_bytes("player2/suit2.dat", " 32\r\n");
    t.platform.open_screen();
  }

  // Plays one cup to its end and checks what every cup must show.
  Autopilot play_cup(float one_player, TakeoffPlan plan, std::map<int, int> replays) {
    game.options.one_player = one_player;
    auto pilot = std::make_shared<Autopilot>(t, std::move(plan), std::move(replays));
    ticker.set_action([pilot] { (*pilot)(); });
    start_cup(game);
    ticker.set_action({});
    check_cup(*pilot);
    return *pilot;
  }

  void check_cup(const Autopilot& pilot) {
    const Expected e = expected_from(pilot.results, {"ANNA", "BERT"});
    int scored = 0;
    for (const Autopilot::Result& r : pilot.results) {
      scored += r.replayed ? 0 : 1;
      if (r.planned && *r.planned >= 35) {
        EXPECT_EQ(r.takeoff_x, static_cast<float>(*r.planned));
      }
      EXPECT_EQ(r.disqualified, r.planned && *r.planned < 35);
    }
    EXPECT_EQ(scored, 60);
    EXPECT_EQ(game.cup.points, e.points);
    EXPECT_EQ(pilot.standings, e.standings);

    std::vector<std::string> notices;
    for (int hill = 2; hill <= 15; ++hill) {
      notices.push_back("HILL " + std::to_string(hill) + " : " +
                        std::string(HillTable[static_cast<std::size_t>(hill) - 1]));
    }
    EXPECT_EQ(pilot.hill_notices, notices);

    for (const Autopilot::Scene& s : pilot.scenes) {
      const auto round = static_cast<std::size_t>(s.round);
      const float leader = e.leader_before_round[round - 1];
      EXPECT_EQ(s.bib, leader == s.player ? kLeaderBib : kPlainBib) << "round " << round;
      // Two rounds on each hill, the last two on the fifteenth.
      EXPECT_EQ(s.hill, std::ceil(s.round / 2)) << "round " << round;
      EXPECT_EQ(s.rounds_on_hill, static_cast<float>((round - 1) % 2));
    }

    // Back with the caller, the winner screen is still on the screen.
    const Screen& screen = game.platform.screen;
    std::string winner;
    if (e.points[0] != e.points[1]) winner = e.points[0] > e.points[1] ? "ANNA" : "BERT";
    EXPECT_EQ(t.host.prints().back().text, winner.empty() ? "pts" : winner);
    EXPECT_EQ(screen.read_pixel(160, 100), 43);
    EXPECT_EQ(screen.read_pixel(98, 81), 0);
    EXPECT_EQ(screen.read_pixel(222, 81), 0);
    EXPECT_EQ(screen.read_pixel(160, 150), 43);
  }

  testing::TemporaryWorkingDirectory directory;
  testing::TestGame t{kCupTimeLimit};
  Game& game = t.game;
  testing::Ticker ticker;
};

constexpr int kDisqualify = 20;

// The first five rounds use only jumps whose points no wind can change, a disqualification (0)
// and a missed takeoff (2), to reach every standings case: level with nobody leading, player 2
// ahead, level after player 2 led, player 1 ahead, level after player 1 led.
std::optional<int> opening_rounds(int scored) {
  constexpr std::array<std::optional<int>, 10> kPlan = {
      kDisqualify, kDisqualify,  kDisqualify, std::nullopt, std::nullopt,
      kDisqualify, std::nullopt, kDisqualify, kDisqualify,  std::nullopt};
  return kPlan[static_cast<std::size_t>(scored)];
}

TEST_F(FullCup, TwoPlayersThenOneAgainstTheComputerWithBothCodes) {
  const Autopilot two =
      play_cup(0,
               [](int scored) -> std::optional<int> {
                 if (scored < 10) return opening_rounds(scored);
                 return scored % 2 == 0 ? 38 + scored % 10 : 36 + (scored * 7) % 12;
               },
               {{4, 1}, {12, 1}, {13, 2}});
  EXPECT_EQ(two.standings.front(),
            std::make_pair(standings_line("ANNA", 0), standings_line("BERT", 0)));
  EXPECT_EQ(two.standings[2], std::make_pair(standings_line("BERT", 2), standings_line("ANNA", 2)));
  EXPECT_EQ(two.standings[4], std::make_pair(standings_line("ANNA", 4), standings_line("BERT", 4)));
  EXPECT_EQ(two.results.size(), 64u);

  // The codes, entered between the cups, stay in force.
  game.options.wind_code = kOn;
  game.options.opponent_code = kOn;
  const Autopilot one = play_cup(1, [](int scored) { return 40 + scored % 8; }, {{21, 1}, {30, 1}});
  for (const Autopilot::Scene& s : one.scenes) {
    EXPECT_EQ(s.direction, 2);
    EXPECT_EQ(s.strength, 4);
  }
  for (const Autopilot::Result& r : one.results) {
    if (r.player == 2) {
      EXPECT_EQ(r.takeoff_x, 39);
    }
  }
  EXPECT_EQ(one.results.size(), 62u);
}

TEST_F(FullCup, EscapeDuringARunReturnsToTheCaller) {
  game.options.one_player = 1;
  ticker.set_action(testing::keys_in_frames(t, {{0, kSpace}, {70, "\x1b"}}));
  start_cup(game);
  EXPECT_EQ(game.jump.offset_x, 70);
  EXPECT_EQ(game.cup.round_number, 1);
  EXPECT_EQ(game.cup.points, (std::array<float, 2>{0, 0}));
}

}  // namespace
}  // namespace framberg
