#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/on_off.h"
#include "jump/jump.h"
#include "jump/outcome.h"
#include "jump/poses.h"
#include "runtime/key_codes.h"
#include "scene/scene.h"
#include "support/jump_run.h"

namespace framberg {
namespace {

constexpr int kNoTakeoff = 0;
constexpr float kInrunSurface = 140;
const std::string kSpace{kKeySpace};
const std::string kEscape{kKeyEscape};

// The frames of a jump run one by one on the real composed scene, without their pacing rests,
// each key read by the frame whose move brings X to the key's number.
class FramesByHand : public ::testing::Test {
 protected:
  FramesByHand() {
    t.services.open_screen();
    t.state.cup.jumper_name = "ANNA";
    t.state.cup.jumper_suit_colour = 40;
  }

  // A new turn's scene, in a wind of the given effect.
  void compose(float effect) {
    reset_jump_state(jump());
    t.state.wind.effect = effect;
    compose_scene(t.services, t.state.cup, t.state.wind, jump(), t.state.scene_images);
  }

  JumpEnd fly(const std::map<int, std::string>& keys = {}) {
    const CupState& cup = t.state.cup;
    capture_poses(t.services.screen, cup.jumper_suit_colour, cup.bib_colour, t.state.poses);
    trace.clear();
    const JumpRun run = test::jump_run(t);
    for (int frame = 1;; ++frame) {
      if (const auto key = keys.find(frame); key != keys.end()) t.services.keys.push(key->second);
      const std::optional<JumpEnd> end = advance_frame(run);
      trace.push_back(jump());
      if (end) return *end;
    }
  }

  // X after the frame that landed, or 0 for a run without a landing.
  float landing_frame_x() const {
    const auto landed = std::find_if(trace.begin(), trace.end(),
                                     [](const JumpState& s) { return s.landed == kOn; });
    return landed == trace.end() ? 0 : landed->offset_x;
  }

  int airborne_frames() const {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(),
                                          [](const JumpState& s) { return s.phase == kAirborne; }));
  }

  // Accepts the run with SPACE and gives back the points it scored.
  float points_scored() {
    GameState& s = t.state;
    s.cup.current_player = 1;
    const float before = s.cup.points[0];
    t.services.keys.push(kSpace);
    settle_jump(t.services, s.jump, s.cup, s.wind, s.poses);
    EXPECT_EQ(s.cup.current_player, 2) << "the turn passes on";
    return s.cup.points[0] - before;
  }

  JumpState& jump() { return t.state.jump; }

  test::TestGame t;
  std::vector<JumpState> trace;
};

float metres_at(float landing_x) {
  return static_cast<float>((static_cast<long double>(landing_x) - 50) / 3);
}

struct FlightCase {
  int takeoff_x;
  float effect;
  float landing_x;
  float points;
};

// Checked against a separate model of the terrain and the flight; a later takeoff and a wind of
// larger effect fly further, and a jumper that never takes off runs off the in-run to X = 63.
constexpr FlightCase kFlights[] = {
    {35, -150, 70, 3},   {36, -150, 72, 4},
    {37, -150, 74, 4},   {38, -150, 75, 4},
    {39, -150, 77, 4},   {40, -150, 80, 5},
    {41, -150, 83, 6},   {42, -150, 87, 6},
    {43, -150, 90, 7},   {44, -150, 96, 8},
    {45, -150, 102, 9},  {46, -150, 115, 11},
    {47, -150, 131, 14}, {kNoTakeoff, -150, 63, 2},
    {35, 0, 79, 5},      {36, 0, 80, 5},
    {37, 0, 83, 6},      {38, 0, 86, 6},
    {39, 0, 89, 6},      {40, 0, 91, 7},
    {41, 0, 97, 8},      {42, 0, 102, 9},
    {43, 0, 108, 10},    {44, 0, 117, 11},
    {45, 0, 128, 13},    {46, 0, 147, 16},
    {47, 0, 179, 22},    {kNoTakeoff, 0, 63, 2},
    {35, 250, 92, 7},    {36, 250, 94, 7},
    {37, 250, 100, 8},   {38, 250, 103, 9},
    {39, 250, 108, 10},  {40, 250, 114, 11},
    {41, 250, 122, 12},  {42, 250, 130, 13},
    {43, 250, 140, 15},  {44, 250, 156, 18},
    {45, 250, 176, 21},  {46, 250, 215, 28},
    {47, 250, 286, 39},  {kNoTakeoff, 250, 63, 2},
};

TEST_F(FramesByHand, EachTakeoffPointAndWindLandsOnItsPixel) {
  for (const FlightCase& c : kFlights) {
    SCOPED_TRACE(::testing::Message() << "takeoff " << c.takeoff_x << ", effect " << c.effect);
    compose(c.effect);
    std::map<int, std::string> keys;
    if (c.takeoff_x != kNoTakeoff) keys[c.takeoff_x] = kSpace;
    ASSERT_EQ(fly(keys), JumpEnd::finished);
    EXPECT_EQ(trace.size(), 287u);
    EXPECT_EQ(landing_frame_x(), c.landing_x);
    EXPECT_EQ(jump().distance, metres_at(c.landing_x));
    if (c.takeoff_x != kNoTakeoff) {
      EXPECT_EQ(jump().landing_x, c.landing_x);
      EXPECT_EQ(jump().takeoff_x, static_cast<float>(c.takeoff_x));
      EXPECT_EQ(jump().sink_rate, static_cast<float>((50.0L - c.takeoff_x) / (385.0L + c.effect)));
    } else {
      EXPECT_EQ(jump().missed_takeoff, kOn);
      EXPECT_EQ(jump().landing_x, jump().takeoff_x);
    }
    EXPECT_EQ(points_scored(), c.points);
  }
}

TEST_F(FramesByHand, OnTheInrunTheSensingPointNeverLeavesTheTopRows) {
  compose(0);
  // The top row of colour 140 in every column of the in-run, as the scene drew it.
  std::vector<int> top_row;
  for (int x = 0; x <= 50; ++x) {
    int y = 0;
    while (t.services.screen.read_pixel(x, y) != kInrunSurface) ++y;
    top_row.push_back(y);
  }
  ASSERT_EQ(fly(), JumpEnd::finished);
  // Each frame senses at (X + 4, Y + 66) with the X and Y the previous frame left.
  float x = 0;
  float y = 0;
  for (const JumpState& after : trace) {
    const int column = static_cast<int>(x) + 4;
    if (column > 50) break;
    const int row = static_cast<int>(std::nearbyint(y + 66));
    EXPECT_GE(row, top_row[column] - 1) << "column " << column;
    EXPECT_LE(row, top_row[column] + 1) << "column " << column;
    x = after.offset_x;
    y = after.offset_y;
  }
  EXPECT_EQ(trace[48].missed_takeoff, kOff);
  EXPECT_EQ(trace[49].missed_takeoff, kOn);
  EXPECT_EQ(airborne_frames(), 0);
  // The first frame mended the in-run pixel under the first crouch image.
  EXPECT_EQ(t.services.screen.read_pixel(4, 65), kInrunSurface);
}

TEST_F(FramesByHand, SpaceBeforeTheWindowDisqualifiesAndAfterItDoesNothing) {
  for (const int x : {1, 34}) {
    compose(0);
    EXPECT_EQ(fly({{x, kSpace}}), JumpEnd::disqualified) << x;
    EXPECT_EQ(jump().offset_x, static_cast<float>(x));
  }
  jump().takeoff_x = 7;
  compose(0);
  EXPECT_EQ(fly({{48, kSpace}}), JumpEnd::finished);
  EXPECT_EQ(jump().takeoff_x, 7);
  EXPECT_EQ(jump().missed_takeoff, kOn);
  EXPECT_EQ(landing_frame_x(), 63);
}

TEST_F(FramesByHand, EscapeAbandonsInAnyFrame) {
  compose(0);
  EXPECT_EQ(fly({{100, kEscape}}), JumpEnd::abandoned);
  EXPECT_EQ(jump().offset_x, 100);
  t.state.cup.replay = kOn;
  compose(0);
  EXPECT_EQ(fly({{5, kEscape}}), JumpEnd::abandoned);
  EXPECT_EQ(jump().offset_x, 5);
}

TEST_F(FramesByHand, OtherKeysAreIgnored) {
  compose(0);
  EXPECT_EQ(fly({{10, "r"}, {20, std::string("\0H", 2)}, {40, kSpace}, {41, "q"}}),
            JumpEnd::finished);
  EXPECT_EQ(landing_frame_x(), 91);
}

TEST_F(FramesByHand, ASecondSpaceInTheWindowRenewsTheTakeoff) {
  compose(0);
  ASSERT_EQ(fly({{40, kSpace}, {45, kSpace}}), JumpEnd::finished);
  EXPECT_EQ(jump().takeoff_x, 45);
  EXPECT_EQ(jump().sink_rate, static_cast<float>(5.0L / 385));
  // The second takeoff keeps the speed the flight had reached.
  EXPECT_EQ(trace[44].vertical_speed, trace[43].vertical_speed + trace[43].sink_rate);
  const auto low_notes = std::count_if(t.host.sounds().begin(), t.host.sounds().end(),
                                       [](const SoundItem& s) { return s.frequency == 65; });
  EXPECT_EQ(low_notes, 2);
}

TEST_F(FramesByHand, TheVerticalSpeedStopsAtOnePixelAFrame) {
  compose(-150);
  ASSERT_EQ(fly({{35, kSpace}}), JumpEnd::finished);
  float fastest = -1;
  for (const JumpState& s : trace) fastest = std::max(fastest, s.vertical_speed);
  EXPECT_EQ(fastest, 1);
}

TEST_F(FramesByHand, ALandingInTheLastFrameStillChirpsAndMeasures) {
  // No wind of the game is this strong; it stretches the flattest flight to the last frame.
  compose(252);
  ASSERT_EQ(fly({{47, kSpace}}), JumpEnd::finished);
  EXPECT_EQ(landing_frame_x(), 287);
  EXPECT_EQ(jump().distance, 79);
  // The chirp's six tones are the last sounds queued.
  std::vector<int> tones;
  for (const SoundItem& s : t.host.sounds()) {
    if (s.frequency > 0) tones.push_back(s.frequency);
  }
  ASSERT_GE(tones.size(), 6u);
  EXPECT_EQ(std::vector<int>(tones.end() - 6, tones.end()),
            (std::vector<int>{100, 110, 120, 130, 140, 150}));
}

TEST_F(FramesByHand, ARunWithoutLandingKeepsItsProvisionalDistance) {
  compose(256);
  ASSERT_EQ(fly({{47, kSpace}}), JumpEnd::finished);
  EXPECT_EQ(jump().landed, kOff);
  EXPECT_EQ(jump().distance, 1);
  EXPECT_EQ(points_scored(), 0);
}

TEST_F(FramesByHand, TheComputerTakesOffAtItsOwnPointAndIgnoresSpace) {
  t.state.options.one_player = 1;
  t.state.cup.current_player = 2;
  for (const float offset : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, -4.0f}) {
    compose(0);
    jump().cpu_offset = offset;
    ASSERT_EQ(fly({{10, kSpace}, {40, kSpace}}), JumpEnd::finished) << offset;
    const float takeoff = 43 + offset;
    EXPECT_EQ(jump().takeoff_x, takeoff);
    // The flight image is put in the very frame of the takeoff.
    EXPECT_EQ(trace[static_cast<std::size_t>(takeoff) - 1].phase, kAirborne);
    EXPECT_EQ(trace[static_cast<std::size_t>(takeoff) - 2].phase, kOnSnow);
  }
}

TEST_F(FramesByHand, AReplayReFliesTheJump) {
  compose(0);
  ASSERT_EQ(fly({{46, kSpace}}), JumpEnd::finished);
  const std::vector<JumpState> first = trace;
  t.state.cup.replay = kOn;
  compose(0);
  // SPACE cannot take off or disqualify in a replay.
  ASSERT_EQ(fly({{3, kSpace}, {40, kSpace}}), JumpEnd::finished);
  ASSERT_EQ(trace.size(), first.size());
  // The frame that starts at the takeoff point still moves on the snow; from there on the
  // replay flies the same pixels.
  EXPECT_EQ(trace[46].phase, kOnSnow);
  for (std::size_t i = 0; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].offset_y, first[i].offset_y) << "frame " << i + 1;
  }
  EXPECT_EQ(jump().landing_x, 147);
  EXPECT_EQ(jump().distance, metres_at(147));
}

TEST_F(FramesByHand, AReplayFromASensedGapDropsAPixelAndFliesDifferently) {
  compose(0);
  ASSERT_EQ(fly({{47, kSpace}}), JumpEnd::finished);
  ASSERT_EQ(jump().landing_x, 179);
  const std::vector<JumpState> first = trace;
  t.state.cup.replay = kOn;
  compose(0);
  ASSERT_EQ(fly(), JumpEnd::finished);
  // At X = 47 the sensing point is past the in-run: the jump rose, its replay drops a pixel.
  EXPECT_EQ(first[47].offset_y, first[46].offset_y + -0.2f);
  EXPECT_EQ(trace[47].offset_y, trace[46].offset_y + 1);
  EXPECT_EQ(landing_frame_x(), 178);
  EXPECT_EQ(jump().landing_x, 178);
  EXPECT_EQ(jump().distance, metres_at(178));
  // The landing moved landing_x to the jumper, so the replay window stays shut after it.
  EXPECT_EQ(trace.back().phase, kOnSnow);
}

TEST_F(FramesByHand, TheReplayOfAMissedTakeoffHasNoAirborneFrame) {
  compose(0);
  ASSERT_EQ(fly({{40, kSpace}}), JumpEnd::finished);
  compose(0);
  ASSERT_EQ(fly(), JumpEnd::finished);
  EXPECT_EQ(jump().landing_x, 40);
  t.state.cup.replay = kOn;
  compose(0);
  ASSERT_EQ(fly(), JumpEnd::finished);
  EXPECT_EQ(airborne_frames(), 0);
  EXPECT_EQ(landing_frame_x(), 63);
}

}  // namespace
}  // namespace framberg
