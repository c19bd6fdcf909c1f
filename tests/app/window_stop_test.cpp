// The window game where nobody could see it: with no display it stops at once and says so; a
// stop before its window opens shows the message in the window, and ends by itself, so that it
// holds up no run without a desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/display_colour.h"
#include "runtime/stop.h"
#include "support/test_services.h"
#include "window_pictures.h"
#include "window_reference.h"
#include "window_session.h"

namespace framberg {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How long a test waits for a game that should end by itself: far more than any stop takes.
constexpr auto kEndBound = 30s;

// An empty name file: the profiles cannot be read, and the game stops before its window opens.
void write_broken_profiles(const fs::path& folder) {
  test::write_default_profiles(folder);
  test::put_file_bytes(folder / "player1" / "name1.dat", "");
}
constexpr const char* kBrokenProfileMessage = "Input past end of file";

// Whether a line of the log is the stop's report on standard error: the message, after the
// file it concerns where the stop names one.
bool reports_stop(const std::string& log, const std::string& message, const std::string& file) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line == message || line == file + ": " + message) return true;
  }
  return false;
}

// A display number that no X server holds.
std::string unused_display() {
  for (int number = 150;; ++number) {
    const std::string n = std::to_string(number);
    if (!fs::exists("/tmp/.X11-unix/X" + n) && !fs::exists("/tmp/.X" + n + "-lock")) {
      return ":" + n;
    }
  }
}

// The window game started without a display, as a remote shell or a service starts it.
class NoDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(test::framberg_binary())) {
      GTEST_SKIP() << "framberg is not built (FRAMBERG_BUILD_SDL=OFF)";
    }
  }
  // Runs the game until it ends, or at most kEndBound; its status, if it ended.
  std::optional<int> run(const std::vector<std::pair<std::string, std::string>>& environment) {
    test::ChildProcess::Options options;
    options.folder = dir_.path().string();
    // As su and ssh start it: no runtime folder either.
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
    options.environment = environment;
    const bool sound_chosen =
        std::any_of(environment.begin(), environment.end(),
                    [](const auto& set) { return set.first == "SDL_AUDIODRIVER"; });
    if (!sound_chosen) options.environment.emplace_back("SDL_AUDIODRIVER", "dummy");
    options.environment.emplace_back("ASAN_OPTIONS", test::without_leak_checks());
    options.output = dir_.file("framberg.log");
    // The run folder is its data folder, never the tester's own.
    test::ChildProcess game({test::framberg_binary(), "--data-dir", dir_.path().string()}, options);
    return game.wait_for_exit(kEndBound);
  }
  std::string log() const { return test::file_bytes(dir_.file("framberg.log")); }

  test::TemporaryDirectory dir_;
};

TEST_F(NoDisplayTest, StopsAtOnceNamingTheMissingDisplay) {
  const std::string display = unused_display();
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "No display: DISPLAY is not set"},
      {{{"DISPLAY", ""}}, "No display: DISPLAY is not set"},
      {{{"DISPLAY", display}}, "No display: cannot open display " + display},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_.path() / "player1");
    fs::remove_all(dir_.path() / "player2");
    fs::remove(dir_.file("framberg.log"));
    EXPECT_EQ(run(c.environment), 1) << c.message << "; the game said: " << log();
    EXPECT_TRUE(reports_stop(log(), c.message, "")) << log();
    // The game's own line, and no library's.
    EXPECT_EQ(log().find("XDG_RUNTIME_DIR"), std::string::npos) << log();
    // Before anything else: not even the first run's profiles are written.
    EXPECT_FALSE(fs::exists(dir_.path() / "player1")) << c.message;
  }
}

// The invisible drivers only when asked for: then the game runs on them, and a stop ends after
// its message's time on the screen nobody sees, without waiting for a key.
TEST_F(NoDisplayTest, AnInvisibleDriverAskedForIsUsed) {
  write_broken_profiles(dir_.path());
  EXPECT_EQ(run({{"SDL_VIDEODRIVER", "offscreen"}}), 1) << log();
  EXPECT_TRUE(reports_stop(log(), kBrokenProfileMessage, "player1/name1.dat")) << log();
  EXPECT_EQ(log().find("No display"), std::string::npos) << log();
}

// Without a sound device the sound library's own complaints stay off standard error; the game
// says in one line that it plays silently. An empty ALSA configuration knows no device anywhere.
TEST_F(NoDisplayTest, NoSoundDeviceIsOneLineOfTheGamesOwn) {
  write_broken_profiles(dir_.path());
  const std::string no_devices = dir_.file("alsa.conf");
  std::ofstream(no_devices).flush();
  EXPECT_EQ(run({{"SDL_VIDEODRIVER", "offscreen"},
                 {"SDL_AUDIODRIVER", "alsa"},
                 {"ALSA_CONFIG_PATH", no_devices}}),
            1)
      << log();
  EXPECT_EQ(log().find("ALSA lib"), std::string::npos) << log();
  EXPECT_NE(log().find("framberg: no sound device: playing silently\n"), std::string::npos)
      << log();
  EXPECT_TRUE(reports_stop(log(), kBrokenProfileMessage, "player1/name1.dat")) << log();
}

// The picture of a stop's message on a freshly opened screen.
test::Picture stop_picture(const std::string& message) {
  test::TestServices t;
  t.services.open_screen();
  show_stop_message(t.services.text, message);
  const Screen& screen = t.services.screen;
  test::Picture picture;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const PaletteEntry& entry =
          screen.palette()[screen.pixels()[static_cast<std::size_t>(y) * kScreenWidth + x]];
      picture.set(x, y,
                  test::packed(eight_bit_intensity(entry.red), eight_bit_intensity(entry.green),
                               eight_bit_intensity(entry.blue)));
    }
  }
  return picture;
}

class WindowStopTest : public test::WindowTest {};

// Started from a desktop with a broken profile, the game opens its window to show why it stops;
// under an X server without a window manager, and without a key, it ends by itself.
TEST_F(WindowStopTest, AStopBeforeTheWindowOpensIsShownInTheWindowAndEndsByItself) {
  write_broken_profiles(dir_.path());
  ASSERT_NO_FATAL_FAILURE(start_game());
  const test::Picture expected = stop_picture(kBrokenProfileMessage);
  std::string seen = "no picture";
  bool shown = false;
  for (const auto until = std::chrono::steady_clock::now() + kEndBound;
       !shown && game_->running() && std::chrono::steady_clock::now() < until;) {
    if (const std::optional<test::Picture> picture = test::window_picture(shoot())) {
      shown = *picture == expected;
      seen = test::describe_differences(*picture, expected);
    }
  }
  EXPECT_TRUE(shown) << "the message never showed: the window showed " << seen;
  EXPECT_EQ(game_->wait_for_exit(kEndBound), 1) << game_log();
  EXPECT_TRUE(reports_stop(game_log(), kBrokenProfileMessage, "player1/name1.dat")) << game_log();
  EXPECT_FALSE(test::has_sanitizer_report(game_log())) << game_log();
}

}  // namespace
}  // namespace framberg
