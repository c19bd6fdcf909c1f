// Closing the window ends the game at once and cleanly on every kind of screen: in key loops,
// in line input and in the music rests that pace the runs and the computer's pause. Each case
// drives the real window to its screen, following what it shows, and then asks the window to
// close as a window manager does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "window_pictures.h"
#include "window_reference.h"
#include "window_session.h"

#ifdef FRAMBERG_HAVE_XLIB
namespace framberg {
namespace {

using namespace std::chrono_literals;
using test::Box;
using test::HeadlessRun;
using test::HeadlessScript;
using test::kResultRow;
using test::kWholePicture;
using test::kWindIndicator;
using test::Picture;

// The left edge of the maker's mark: drawn before its animation, which never touches it.
constexpr Box kMarkEdge{54, 44, 79, 156};
// The standings' names, text rows 2 to 4 up to the colon; the points depend on the wind.
constexpr Box kStandingsNames{0, 8, 71, 39};

// One stretch of the way to a screen: the keys sent (an xdotool key list, or none), then the
// picture awaited: a shot of the headless tour inside `area` and outside `left_out`, or, without
// a shot, any change inside `area` from the picture the last step awaited.
struct Step {
  const char* keys;
  const char* shot;
  Box area;
  std::optional<Box> left_out;
};

const Step kMark{"", "mark", kMarkEdge, std::nullopt};
const Step kTitle{"space", "title", kWholePicture, std::nullopt};
const Step kMenu{"space", "menu", kWholePicture, std::nullopt};
const Step kMode{"1", "mode", kWholePicture, std::nullopt};
const Step kNotice{"1", "notice", kWholePicture, std::nullopt};
const Step kStartWait{"space", "start", kWholePicture, kWindIndicator};
const Step kRunning{"space", nullptr, kWholePicture, std::nullopt};
// SPACE twice at the start disqualifies in the first frame: the way to the computer's turn.
const Step kDisqualified{"space space", "disqualified", kResultRow, std::nullopt};
const Step kComputerPause{"space", "pause", kWholePicture, kWindIndicator};
const Step kComputerResult{"", nullptr, kResultRow, std::nullopt};
const Step kStandings{"space", "standings", kStandingsNames, std::nullopt};
const Step kSettings{"2", "settings", kWholePicture, std::nullopt};
const Step kNameEntry{"1", "name_entry", kWholePicture, std::nullopt};
const Step kPicker{"2", "picker", kWholePicture, std::nullopt};
const Step kCodePrompt{"ctrl+c", "code_prompt", kWholePicture, std::nullopt};

// The headless tours the steps' shots come from, with the same keys on the same screens.
// Through the cup: the person is disqualified, the computer jumps, the standings follow.
HeadlessScript cup_tour() {
  HeadlessScript script;
  script.shot(4900, "mark").key(5000, "SPACE").shot(9900, "title").key(10000, "SPACE");
  script.shot(10490, "menu").key(10500, "1").shot(10590, "mode").key(10600, "1");
  script.shot(10690, "notice").key(10700, "SPACE").shot(11190, "start");
  script.key(11200, "SPACE").key(11200, "SPACE").shot(11690, "disqualified");
  // The computer's pause lasts 684.85 ms from its SPACE, its run some 6.1 s more.
  script.key(11700, "SPACE").shot(12000, "pause");
  script.key(19700, "SPACE").shot(19790, "standings");
  return script;
}
constexpr double kCupTourEnd = 19800;

// Through the settings of player 1 and the code prompt, each left with the keys that change
// nothing: the same name, the first colour, an empty code.
HeadlessScript settings_tour() {
  HeadlessScript script;
  script.key(5000, "SPACE").key(10000, "SPACE");
  script.key(10500, "2").shot(10590, "settings").key(10600, "1").shot(10690, "name_entry");
  for (const char* key : {"P", "L", "A", "Y", "E", "R", "SPACE", "1", "ENTER"}) {
    script.key(10700, key);
  }
  script.key(10800, "2").shot(10890, "picker").key(10900, "SPACE").key(11000, "3");
  script.key(11100, "CTRL-C").shot(11190, "code_prompt").key(11200, "ENTER");
  return script;
}
constexpr double kSettingsTourEnd = 11300;

struct CloseCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class WindowCloseTest : public test::WindowTest, public ::testing::WithParamInterface<CloseCase> {
 protected:
  std::optional<Picture> reference(const char* shot) const {
    for (const HeadlessRun* tour : {&cup_, &settings_}) {
      if (auto picture = tour->shot(shot)) return picture;
    }
    return std::nullopt;
  }

  HeadlessRun cup_{dir_.path() / "cup-tour", cup_tour(), "12:00:00.00", kCupTourEnd};
  HeadlessRun settings_{dir_.path() / "settings-tour", settings_tour(), "12:00:00.00",
                        kSettingsTourEnd};
};

TEST_P(WindowCloseTest, ClosingTheWindowEndsTheGameAtOnceAndCleanly) {
  ASSERT_EQ(cup_.status(), 0) << cup_.log();
  ASSERT_EQ(settings_.status(), 0) << settings_.log();
  test::write_default_profiles(dir_.path());
  const std::string profiles[] = {"player1/name1.dat", "player1/suit1.dat", "player2/name2.dat",
                                  "player2/suit2.dat"};
  std::vector<std::string> before;
  for (const std::string& file : profiles) before.push_back(test::file_bytes(dir_.file(file)));
  ASSERT_NO_FATAL_FAILURE(start_game());

  Picture last;
  std::string seen_on_the_way = "nothing";
  // The last moment at which the screen was not yet shown.
  auto not_yet = std::chrono::steady_clock::now();
  for (const Step& step : GetParam().steps) {
    if (*step.keys != '\0') press(step.keys);
    std::optional<Picture> expected;
    if (step.shot != nullptr) {
      expected = reference(step.shot);
      ASSERT_TRUE(expected) << "the tours take no shot " << step.shot;
    }
    bool reached = false;
    for (const auto until = std::chrono::steady_clock::now() + 60s;
         !reached && std::chrono::steady_clock::now() < until && game_->running();) {
      const auto shot_at = std::chrono::steady_clock::now();
      const std::optional<Picture> picture = test::window_picture(shoot());
      if (!picture) continue;
      reached = expected ? test::differences(*picture, *expected, step.area, step.left_out) == 0
                         : test::differences(*picture, last, step.area) > 0;
      if (!reached) not_yet = shot_at;
      seen_on_the_way =
          expected ? test::describe_differences(*picture, *expected) : "a still picture";
      if (reached) last = *picture;
    }
    ASSERT_TRUE(reached) << "step " << (step.shot != nullptr ? step.shot : "change")
                         << " never came: the window shows " << seen_on_the_way
                         << "; the game said: " << game_log();
  }

  const auto sent = std::chrono::steady_clock::now();
  const std::optional<std::chrono::milliseconds> took = close_window();
  ASSERT_TRUE(took) << "no close request could be sent";
  const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(sent - not_yet);
  std::printf(
      "[ closed   ] %s: the game ended %lld ms after the close request, sent at most %lld ms "
      "after the screen came\n",
      GetParam().name, static_cast<long long>(took->count()),
      static_cast<long long>(shown.count()));
  RecordProperty("close_ms", static_cast<int>(took->count()));
  EXPECT_EQ(game_->wait_for_exit(0ms), 0) << game_log();
  EXPECT_FALSE(test::has_sanitizer_report(game_log())) << game_log();
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(test::file_bytes(dir_.file(profiles[i])), before[i]) << profiles[i];
  }
}

std::vector<Step> way(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> steps;
  for (const std::vector<Step>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

const std::vector<Step> kToMenu = {kMark, kTitle, kMenu};
const std::vector<Step> kToStartWait = way({kToMenu, {kMode, kNotice, kStartWait}});
const std::vector<Step> kToComputerPause = way({kToStartWait, {kDisqualified, kComputerPause}});

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfScreen, WindowCloseTest,
    ::testing::Values(CloseCase{"Mark", {kMark}}, CloseCase{"Title", {kMark, kTitle}},
                      CloseCase{"Menu", kToMenu}, CloseCase{"GameMode", way({kToMenu, {kMode}})},
                      CloseCase{"Notice", way({kToMenu, {kMode, kNotice}})},
                      CloseCase{"NameEntry", way({kToMenu, {kSettings, kNameEntry}})},
                      CloseCase{"ColourPicker", way({kToMenu, {kSettings, kPicker}})},
                      CloseCase{"CodePrompt", way({kToMenu, {kCodePrompt}})},
                      CloseCase{"StartWait", kToStartWait},
                      CloseCase{"Run", way({kToStartWait, {kRunning}})},
                      CloseCase{"ComputerPause", kToComputerPause},
                      CloseCase{"Result", way({kToComputerPause, {kComputerResult}})},
                      CloseCase{"Standings",
                                way({kToComputerPause, {kComputerResult, kStandings}})}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framberg
#endif
