#include "cup/cup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/on_off.h"
#include "jump/computer_opponent.h"
#include "scene/wind_indicator.h"
#include "support/frame_keys.h"
#include "support/screen_checks.h"
#include "support/test_game.h"

namespace framberg {
namespace {

using test::ms;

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
    t.services.open_screen();
    t.state.players[0] = {"ANNA", " 40", 40};
    t.state.players[1] = {"BERT", " 32", 32};
  }

  // The first round end on a hill, with the given points and the leader the last round end left;
  // the leader's bib is on from the last scene.
  std::map<int, std::string> standings(float first, float second, float leader) {
    t.state.cup.rounds_on_hill = 0;
    t.state.cup.points = {first, second};
    t.state.cup.leader = leader;
    t.state.cup.bib_colour = leader == 0 ? kPlainBib : kLeaderBib;
    const std::size_t printed = t.host.prints().size();
    t.services.keys.push(kSpace);
    EXPECT_EQ(end_round(t.services, t.state), CupProgress::goes_on);
    return rows_printed_since(t.host, printed);
  }

  test::TestGame t{ms(60'000)};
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
    EXPECT_EQ(t.state.cup.leader, c.leader_after);
    EXPECT_EQ(t.state.cup.bib_colour, c.bib_after);
  }
}

TEST_F(CupRounds, StandingsWaitForSpaceOnly) {
  t.state.cup.turns_in_round = 2;
  for (const std::string key : {"r", "\x1b", "a"}) t.services.keys.push(key);
  t.services.keys.push(kSpace);
  EXPECT_EQ(begin_turn(t.services, t.state), CupProgress::goes_on);
  EXPECT_TRUE(t.services.keys.empty());
  EXPECT_EQ(t.state.cup.round_number, 2);
  EXPECT_EQ(t.state.cup.turns_in_round, 0);
  EXPECT_EQ(t.state.cup.rounds_on_hill, 1);
  EXPECT_EQ(t.state.cup.hill_number, 1);
  EXPECT_EQ(t.state.cup.hill_name, "POLAND");
}

TEST_F(CupRounds, EverySecondRoundEndAnnouncesTheNextHillInAFreshWind) {
  t.state.cup.rounds_on_hill = 1;
  t.state.cup.round_number = 2;
  t.state.wind = {};
  t.services.keys.push(kSpace);
  t.services.keys.push(kSpace);
  const std::size_t printed = t.host.prints().size();
  const std::uint32_t random_state = t.services.random.state();
  EXPECT_EQ(end_round(t.services, t.state), CupProgress::goes_on);
  EXPECT_EQ(t.state.cup.hill_number, 2);
  EXPECT_EQ(t.state.cup.hill_name, "FINLAND");
  EXPECT_EQ(t.state.cup.rounds_on_hill, 0);
  EXPECT_EQ(t.state.cup.round_number, 3);
  EXPECT_NE(t.services.random.state(), random_state);
  EXPECT_EQ(rows_printed_since(t.host, printed)[1], "HILL 2 : FINLAND");
  EXPECT_EQ(t.host.prints().back().colour, 15);
}

TEST_F(CupRounds, TheThirtiethRoundEndShowsTheWinner) {
  t.state.cup.hill_number = 15;
  t.state.cup.hill_name = "DENMARK";
  t.state.cup.rounds_on_hill = 1;
  t.state.cup.round_number = 30;
  t.state.cup.points = {300, 310};
  t.services.keys.push(kSpace);
  t.services.keys.push(kSpace);
  const std::size_t printed = t.host.prints().size();
  EXPECT_EQ(end_round(t.services, t.state), CupProgress::over);
  EXPECT_EQ(t.state.cup.hill_number, 16);
  EXPECT_EQ(t.state.cup.hill_name, "DENMARK");
  EXPECT_EQ(t.state.cup.round_number, 31);
  const std::map<int, std::string> rows = rows_printed_since(t.host, printed);
  // The standings' rows, then the winner screen's.
  EXPECT_EQ(rows.at(2), standings_line("BERT", 310) + "WINNER: BERT");
  EXPECT_EQ(t.services.screen.read_pixel(160, 100), 43);
}

TEST_F(CupRounds, EqualPointsAtTheEndShowOnlyTheTrophy) {
  t.state.cup.points = {200, 200};
  t.services.keys.push(kSpace);
  const std::size_t printed = t.host.prints().size();
  finish_cup(t.services, t.state.cup, t.state.players);
  EXPECT_EQ(t.host.prints().size(), printed);
  for (int y = 0; y < 69; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(t.services.screen.read_pixel(x, y), 0);
  }
  EXPECT_EQ(t.services.screen.read_pixel(160, 100), 43);
}

TEST_F(CupRounds, AReplayTurnPutsTheJumperBack) {
  t.state.cup.replay = kOn;
  t.state.cup.saved_player = 2;
  t.state.cup.saved_turns = 1;
  t.state.cup.current_player = 1;
  t.state.cup.turns_in_round = 2;
  t.state.jump.phase = kAirborne;
  t.state.jump.landed = kOn;
  EXPECT_EQ(begin_turn(t.services, t.state), CupProgress::goes_on);
  EXPECT_EQ(t.state.cup.current_player, 2);
  EXPECT_EQ(t.state.cup.turns_in_round, 1);
  EXPECT_EQ(t.state.cup.jumper_name, "BERT");
  EXPECT_EQ(t.state.cup.jumper_suit_colour, 32);
  EXPECT_EQ(t.state.jump.phase, kOnSnow);
  EXPECT_EQ(t.state.jump.landed, kOff);
}

// What a person does in a jump of theirs, by the number of jumps scored before it: SPACE at
// that X, or no SPACE at all.
using TakeoffPlan = std::function<std::optional<int>(int scored_jumps)>;

// Colour-4 pixels inside the wind indicator's frame: the arrow.
test::Points arrow_on(const Screen& screen) {
  test::Points arrow;
  for (int y = 8; y <= 22; ++y) {
    for (int x = 288; x <= 302; ++x) {
      if (screen.read_pixel(x, y) == 4) arrow.insert({x, y});
    }
  }
  return arrow;
}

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
    // What the picture shows: the indicator's strength figure and whether its arrow is the one
    // of the wind's direction; the bib, while a person's figure waits at the top of the in-run.
    std::string strength_shown;
    bool arrow_of_the_wind;
    std::optional<int> bib_shown;
  };
  struct Result {
    std::optional<int> planned;  // a person's SPACE, as the plan had it
    float player;
    float distance;
    float takeoff_x;
    bool disqualified;
    bool replayed;
  };

  Autopilot(test::TestGame& t, TakeoffPlan plan, std::map<int, int> replays)
      : t_(t),
        frames_(t.host),
        plan_(std::move(plan)),
        replays_(std::move(replays)),
        handled_prints_(t.host.prints().size()) {
    indicator_->services.open_screen();
  }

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
  void press(const std::string& key) { t_.services.keys.push(key); }

  const std::string& printed(std::size_t back) const {
    const auto& prints = t_.host.prints();
    static const std::string kNothing;
    return prints.size() > back ? prints[prints.size() - 1 - back].text : kNothing;
  }

  // The strength figure printed on the scene's screen, under the indicator.
  std::string strength_printed() const {
    const auto& prints = t_.host.prints();
    for (std::size_t back = 0; back < 6 && back < prints.size(); ++back) {
      const PrintRecord& print = prints[prints.size() - 1 - back];
      if (print.row == 4 && print.column == 36) return print.text;
    }
    return "none";
  }

  // Whether the scene's arrow is the one the indicator draws for this wind on a screen of its
  // own.
  bool shows_arrow_of(const WindState& wind) {
    indicator_->services.screen.fill_box(0, 0, 319, 199, 0);
    draw_wind_indicator(indicator_->services, wind);
    return arrow_on(t_.services.screen) == arrow_on(indicator_->services.screen);
  }

  void on_new_screen() {
    const GameState& s = t_.state;
    if (printed(1) == "JUMP:") {
      const bool person_starts = !is_computer_turn(s.options, s.cup) && s.cup.replay != kOn;
      std::optional<int> bib_shown;
      if (person_starts) bib_shown = t_.services.screen.read_pixel(10, 58);
      scenes.push_back({s.cup.current_player, s.cup.bib_colour, s.cup.round_number,
                        s.cup.hill_number, s.cup.rounds_on_hill, s.wind.direction, s.wind.strength,
                        s.cup.replay, strength_printed(), shows_arrow_of(s.wind), bib_shown});
      frames_.restart();
      if (person_starts) {
        press(kSpace);
        takeoff_ = planned_ = plan_(scored_);
      } else if (s.cup.replay != kOn) {
        planned_.reset();
      }
    } else if (printed(0) == "m" || printed(0) == " 0 m") {
      const bool disqualified = printed(0) != "m";
      const bool replay = !disqualified && replays_[scored_] > 0;
      results.push_back({planned_, s.cup.current_player, s.jump.distance, s.jump.takeoff_x,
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
      if (s.cup.round_number > 30) press(kSpace);
    } else if (printed(3) == "HILL") {
      hill_notices.push_back(printed(3) + printed(2) + printed(1) + printed(0));
      press(kSpace);
    }
  }

  test::TestGame& t_;
  test::FrameCounter frames_;
  TakeoffPlan plan_;
  std::map<int, int> replays_;
  std::size_t handled_prints_;
  int scored_ = 0;
  std::optional<int> planned_;
  std::optional<int> takeoff_;
  // Shared, so that the pilot can be handed back by value once the cup is over.
  std::shared_ptr<test::TestServices> indicator_ = std::make_shared<test::TestServices>();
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

// The cup start reads the profiles through a loader; this one counts its calls and notes the
// round the cup stood at when it was called, which tells whether the profiles were read before
// the cup was set back to its start.
struct ProfileReads {
  const CupState* cup = nullptr;
  int calls = 0;
  float round_at_call = 0;
};
ProfileReads profile_reads;

void load_test_profiles(const Files&, std::array<PlayerProfile, 2>& players) {
  ++profile_reads.calls;
  profile_reads.round_at_call = profile_reads.cup->round_number;
  players = {{{"ANNA", "40", 40}, {"BERT", "32", 32}}};
}

// Two cups take some 900 s of virtual time; a cup that stalls on a wait ends here.
const std::int64_t kCupTimeLimit = ms(3'000'000);

class FullCup : public ::testing::Test {
 protected:
  FullCup() : ticker(t.host, kCupTimeLimit, ms(5)) {
    profile_reads = {&t.state.cup};
    t.services.open_screen();
  }

  // Plays one cup to its end and checks what every cup must show.
  Autopilot play_cup(float one_player, TakeoffPlan plan, std::map<int, int> replays) {
    t.state.options.one_player = one_player;
    auto pilot = std::make_shared<Autopilot>(t, std::move(plan), std::move(replays));
    ticker.set_action([pilot] { (*pilot)(); });
    profile_reads.calls = 0;
    start_cup(t.services, t.state, load_test_profiles);
    ticker.set_action({});
    EXPECT_EQ(profile_reads.calls, 1);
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
    EXPECT_EQ(t.state.cup.points, e.points);
    EXPECT_EQ(pilot.standings, e.standings);

    const char* const countries[] = {"FINLAND",  "GERMANY", "JAPAN",   "RUSSIA", "USA",
                                     "SLOVAKIA", "CANADA",  "SWEDEN",  "KOREA",  "FRANCE",
                                     "ITALY",    "CHINA",   "AUSTRIA", "DENMARK"};
    std::vector<std::string> notices;
    int hill = 2;
    for (const char* country : countries) {
      notices.push_back("HILL " + std::to_string(hill++) + " : " + country);
    }
    EXPECT_EQ(pilot.hill_notices, notices);

    for (std::size_t i = 0; i < pilot.scenes.size(); ++i) {
      const Autopilot::Scene& s = pilot.scenes[i];
      const auto round = static_cast<std::size_t>(s.round);
      SCOPED_TRACE(::testing::Message() << "scene " << i << ", round " << round);
      const float leader = e.leader_before_round[round - 1];
      EXPECT_EQ(s.bib, leader == s.player ? kLeaderBib : kPlainBib);
      // Two rounds on each hill, the last two on the fifteenth.
      EXPECT_EQ(s.hill, std::ceil(s.round / 2));
      EXPECT_EQ(s.rounds_on_hill, static_cast<float>((round - 1) % 2));
      // The scene is drawn with the wind of the jump and the bib of the jumper.
      EXPECT_EQ(s.strength_shown, " " + std::to_string(static_cast<int>(s.strength)) + " ");
      EXPECT_TRUE(s.arrow_of_the_wind);
      if (s.bib_shown) {
        EXPECT_EQ(*s.bib_shown, s.bib);
      }
      // A replay blows the wind of the jump it repeats.
      if (s.replay == kOn) {
        ASSERT_GT(i, 0u);
        EXPECT_EQ(s.direction, pilot.scenes[i - 1].direction);
        EXPECT_EQ(s.strength, pilot.scenes[i - 1].strength);
      }
    }

    // Back with the caller, the winner screen is still on the screen.
    const Screen& screen = t.services.screen;
    std::string winner;
    if (e.points[0] != e.points[1]) winner = e.points[0] > e.points[1] ? "ANNA" : "BERT";
    EXPECT_EQ(t.host.prints().back().text, winner.empty() ? "pts" : winner);
    EXPECT_EQ(screen.read_pixel(160, 100), 43);
    EXPECT_EQ(screen.read_pixel(98, 81), 0);
    EXPECT_EQ(screen.read_pixel(222, 81), 0);
    EXPECT_EQ(screen.read_pixel(160, 150), 43);
  }

  test::TestGame t{kCupTimeLimit};
  test::Ticker ticker;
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

  // The codes, entered between the cups, stay in force; the profiles are read again, before the
  // finished cup is set back.
  t.state.options.wind_code = kOn;
  t.state.options.opponent_code = kOn;
  const Autopilot one = play_cup(1, [](int scored) { return 40 + scored % 8; }, {{21, 1}, {30, 1}});
  EXPECT_EQ(profile_reads.round_at_call, 31);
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
  t.state.options.one_player = 1;
  ticker.set_action(test::keys_in_frames(t, {{0, kSpace}, {70, "\x1b"}}));
  start_cup(t.services, t.state, load_test_profiles);
  EXPECT_EQ(t.state.jump.offset_x, 70);
  EXPECT_EQ(t.state.cup.round_number, 1);
  EXPECT_EQ(t.state.cup.points, (std::array<float, 2>{0, 0}));
}

// A cup starts with the profiles as they are now, not as an earlier cup or the menu left them,
// and from a cup of its own.
TEST_F(FullCup, TheStartReadsTheProfilesOnceThenSetsTheCupBack) {
  t.state.players = {{{"OLD", "8", 8}, {"OLDER", "2", 2}}};
  t.state.cup.round_number = 17;
  t.state.cup.points = {120, 95};
  t.state.cup.leader = 1;
  ticker.set_action(test::keys_in_frames(t, {{0, kSpace}, {10, "\x1b"}}));
  start_cup(t.services, t.state, load_test_profiles);
  EXPECT_EQ(profile_reads.calls, 1);
  EXPECT_EQ(profile_reads.round_at_call, 17);
  EXPECT_EQ(t.state.players[0], (PlayerProfile{"ANNA", "40", 40}));
  EXPECT_EQ(t.state.players[1], (PlayerProfile{"BERT", "32", 32}));
  EXPECT_EQ(t.state.cup.jumper_name, "ANNA");
  EXPECT_EQ(t.state.cup.jumper_suit_colour, 40);
  EXPECT_EQ(t.state.cup.round_number, 1);
  EXPECT_EQ(t.state.cup.points, (std::array<float, 2>{0, 0}));
  EXPECT_EQ(t.state.cup.leader, 0);
  EXPECT_EQ(t.state.cup.bib_colour, kPlainBib);
}

}  // namespace
}  // namespace framberg
