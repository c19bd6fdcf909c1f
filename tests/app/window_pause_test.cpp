// Pausing the window game in the middle of the computer's jump, by the Pause key, by the window
// losing its focus or by minimising it: the picture stands still, dimmed, and the title says so,
// and after going on the jump ends with the distance the headless game gives for the same keys. The
// person is disqualified at once, so the only thing left to chance is the wind, seeded by the time
// of day.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "window_pictures.h"
#include "window_reference.h"
#include "window_session.h"
#include "window_watch.h"

#ifdef FRAMBERG_HAVE_XLIB
namespace framberg {
namespace {

using namespace std::chrono_literals;
using test::HeadlessRun;
using test::HeadlessScript;
using test::Picture;

constexpr const char* kTitle = "FRAMBERG LEAPERS";
constexpr const char* kPausedTitle = "FRAMBERG LEAPERS - paused (any key to go on)";

// SPACE twice at the start disqualifies in the first frame; SPACE then starts the computer's
// turn, whose run with its pause takes some 6.8 s before the result shows.
constexpr double kStartKey = 11200;
constexpr double kComputerKey = 11700;
constexpr double kComputerResultShot = kComputerKey + 7900;

HeadlessScript through_the_menus() {
  HeadlessScript script;
  script.shot(4900, "mark").key(5000, "SPACE").shot(9900, "title").key(10000, "SPACE");
  script.shot(10490, "menu").key(10500, "1").shot(10590, "mode").key(10600, "1");
  return script.shot(10690, "notice").key(10700, "SPACE").shot(kStartKey - 10, "start");
}

HeadlessScript through_the_computers_jump() {
  HeadlessScript script = through_the_menus();
  script.key(kStartKey, "SPACE").key(kStartKey, "SPACE").shot(kComputerKey - 10, "disqualified");
  return script.key(kComputerKey, "SPACE").shot(kComputerResultShot, "computer_result");
}

// How the game is paused and how it is made to go on.
enum class Pausing { pause_key, focus, minimising };
struct PauseCase {
  const char* name;
  Pausing by;
};

class WindowPauseTest : public test::PictureWatchingTest,
                        public ::testing::WithParamInterface<PauseCase> {
 protected:
  std::optional<Picture> await_area(const Picture& expected, const test::Box& area,
                                    std::optional<test::Box> left_out = std::nullopt) {
    return await([&](const Picture& picture) {
      return test::differences(picture, expected, area, left_out) == 0;
    });
  }
  std::string title(const std::string& window) const {
    return test::output_of(xdotool("getwindowname " + window));
  }
  // The window's title once it is `wanted`, or what it was after 10 s.
  std::string await_title(const std::string& window, const std::string& wanted) const {
    std::string now = title(window);
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         now != wanted && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(20ms)) {
      now = title(window);
    }
    return now;
  }
  void focus(const std::string& window) const {
    ASSERT_EQ(std::system(xdotool("windowfocus " + window).c_str()), 0) << window;
  }
  void window_command(const std::string& command, const std::string& window) const {
    ASSERT_EQ(std::system(xdotool(command + " " + window).c_str()), 0) << command << " " << window;
  }

  // Only a window manager can minimise a window; the other cases run without one, as the other
  // window tests do.
  std::unique_ptr<test::WindowManager> window_manager_;
};

TEST_P(WindowPauseTest, APausedJumpLandsWhereItWouldHave) {
  const Pausing by = GetParam().by;
  if (by == Pausing::minimising) {
    for (const char* tool : {"openbox", "xprop"}) {
      if (!test::on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    window_manager_ = std::make_unique<test::WindowManager>(display_->name(), dir_.path());
    ASSERT_TRUE(window_manager_->ready())
        << "openbox did not take the display: " << test::file_bytes(dir_.file("openbox.log"));
  }
  test::write_default_profiles(dir_.path());
  const HeadlessRun menus(dir_.path() / "menus", through_the_menus(), "12:00:00.00", kStartKey);
  ASSERT_EQ(menus.status(), 0) << menus.log();
  ASSERT_NO_FATAL_FAILURE(start_game());

  long long seeded_after = 0;
  for (const auto& [shot, key] :
       {std::pair{"mark", "space"}, std::pair{"title", "space"}, std::pair{"menu", "1"},
        std::pair{"mode", "1"}, std::pair{"notice", "space"}}) {
    ASSERT_TRUE(await_area(*menus.shot(shot), test::kWholePicture))
        << shot << ": " << last_seen_against(*menus.shot(shot));
    if (std::string(shot) == "menu" && by == Pausing::pause_key) {
      // "1" goes on from a pause in the menu: if it reached the game, the "1" after it would
      // choose the mode and pass the mode screen by.
      const std::string window = this->window();
      press("Pause");
      ASSERT_EQ(await_title(window, kPausedTitle), kPausedTitle) << game_log();
      // Full screen hides the title: the picture itself shows the pause, and only while it lasts.
      const Picture menu = *menus.shot("menu");
      ASSERT_TRUE(await([&menu](const Picture& picture) {
        return test::differences(picture, menu, test::kWholePicture) > 1000;
      })) << "the paused picture: "
          << last_seen_against(menu);
      press("1");
      ASSERT_EQ(await_title(window, kTitle), kTitle) << game_log();
      ASSERT_TRUE(await_area(menu, test::kWholePicture))
          << "the menu after the pause: " << last_seen_against(menu);
    }
    seeded_after = test::hundredths_of_day_now();
    press(key);
  }
  const std::optional<Picture> start =
      await_area(*menus.shot("start"), test::kWholePicture, test::kWindIndicator);
  ASSERT_TRUE(start) << "start: " << last_seen_against(*menus.shot("start"));
  const long long seeded_before = test::hundredths_of_day_now();
  // The times of day that give the wind the window shows, each with the computer's result.
  std::vector<Picture> results;
  for (long long time = seeded_after; time <= seeded_before; ++time) {
    const std::string clock = test::clock_text(time);
    if (HeadlessRun(dir_.path() / "seed", through_the_menus(), clock, kStartKey).shot("start") !=
        *start) {
      continue;
    }
    const HeadlessRun run(dir_.path() / "seed", through_the_computers_jump(), clock,
                          kComputerResultShot + 1);
    results.push_back(*run.shot("computer_result"));
  }
  ASSERT_FALSE(results.empty()) << "no time of day gives the wind the window shows";

  press("space space");
  const HeadlessRun reference(dir_.path() / "reference", through_the_computers_jump(),
                              "12:00:00.00", kComputerKey);
  ASSERT_TRUE(await_area(*reference.shot("disqualified"), test::kResultRow))
      << "disqualified: " << last_seen_against(*reference.shot("disqualified"));
  const std::string window = this->window();
  press("space");
  // Well into the computer's run, which has more than 3 s still to go.
  std::this_thread::sleep_for(2500ms);
  std::optional<Picture> running;
  switch (by) {
    case Pausing::pause_key:
      press("Pause");
      break;
    case Pausing::focus:
      // No window manager: the focus goes to the root window, as when another window takes it.
      ASSERT_NO_FATAL_FAILURE(focus(test::output_of(xdotool("search --maxdepth 0 --name ''"))));
      break;
    case Pausing::minimising:
      // What the result row shows while the run goes on, to know it again once restored.
      running = test::window_picture(shoot());
      ASSERT_TRUE(running);
      ASSERT_NO_FATAL_FAILURE(window_command("windowminimize", window));
      break;
  }
  ASSERT_EQ(await_title(window, kPausedTitle), kPausedTitle) << game_log();
  if (by == Pausing::minimising) {
    // A minimised window shows nothing to look at. It stays down longer than the run has left,
    // so a game that ran on meanwhile would show its result as soon as it is back.
    std::this_thread::sleep_for(6s);
    EXPECT_EQ(title(window), kPausedTitle);
    EXPECT_GT(test::differences(*running, results.front(), test::kResultRow), 0)
        << "the jump had ended before the window was minimised";
  } else {
    const std::optional<Picture> paused = test::window_picture(shoot());
    std::this_thread::sleep_for(2s);
    const std::optional<Picture> still = test::window_picture(shoot());
    ASSERT_TRUE(paused && still);
    EXPECT_EQ(*still, *paused) << "the picture moved while paused: "
                               << test::describe_differences(*still, *paused);
    EXPECT_EQ(title(window), kPausedTitle);
    EXPECT_GT(test::differences(*paused, results.front(), test::kResultRow), 0)
        << "the jump had ended before the pause";
  }

  switch (by) {
    case Pausing::pause_key:
      // ESC in the run would abandon the cup: the key that goes on must not reach the game.
      press("Escape");
      break;
    case Pausing::focus:
      ASSERT_NO_FATAL_FAILURE(focus(window));
      break;
    case Pausing::minimising:
      // As a task bar restores it: the window comes back with the focus.
      ASSERT_NO_FATAL_FAILURE(window_command("windowactivate", window));
      break;
  }
  EXPECT_EQ(await_title(window, kTitle), kTitle);
  if (by == Pausing::minimising) {
    // The first picture drawn again, not a blank one before the game has drawn.
    const auto shows_row = [&](const Picture& picture, const Picture& row) {
      return test::differences(picture, row, test::kResultRow) == 0;
    };
    const std::optional<Picture> back = await([&](const Picture& picture) {
      if (shows_row(picture, *running)) return true;
      for (const Picture& result : results) {
        if (shows_row(picture, result)) return true;
      }
      return false;
    });
    ASSERT_TRUE(back) << last_seen_against(*running);
    EXPECT_TRUE(shows_row(*back, *running)) << "the jump went on while the window was minimised";
  }
  // The result shown must be one of the headless game's for the seeds still in question.
  const bool landed = await(
                          [&](const Picture& picture) {
                            for (const Picture& result : results) {
                              if (test::differences(picture, result, test::kResultRow) == 0) {
                                return true;
                              }
                            }
                            return false;
                          },
                          nullptr, 20s)
                          .has_value();
  ASSERT_TRUE(landed) << "the computer's result differs from the headless game's: "
                      << last_seen_against(results.front());

  // Closing the window still ends a paused game at once.
  press("Pause");
  ASSERT_EQ(await_title(window, kPausedTitle), kPausedTitle) << game_log();
  // The window is looked up by its own title, which the pause has changed.
  ASSERT_TRUE(test::send_close_request(display_->name(), std::stoul(window)))
      << "no close request could be sent";
  EXPECT_EQ(game_->wait_for_exit(10s), 0) << game_log();
  EXPECT_FALSE(test::has_sanitizer_report(game_log())) << game_log();
}

INSTANTIATE_TEST_SUITE_P(PauseAndGoOn, WindowPauseTest,
                         ::testing::Values(PauseCase{"PauseKeyThenEscape", Pausing::pause_key},
                                           PauseCase{"FocusLostThenRegained", Pausing::focus},
                                           PauseCase{"MinimisedThenRestored", Pausing::minimising}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace framberg
#endif
