// The window game where nobody could see it: with no display it stops at once and says so, and
// on an invisible driver it ends by itself, so that it holds up no run without a desktop; a stop
// before its window opens shows the message in the window, then tells the player in a message box
// of the desktop's which file it is, where, and what to do, and ends once that is answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/stop_notice.h"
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

// An empty profile file (player1/name1.dat unless named): the profiles cannot be read, and the
// game stops before its window opens.
void write_broken_profiles(const fs::path& folder, const std::string& file = "player1/name1.dat") {
  test::write_default_profiles(folder);
  test::put_file_bytes(folder / file, "");
}
constexpr const char* kBrokenProfileMessage = "Input past end of file";

// Whether a line of the log is the game's line on standard error: after the program's name.
bool has_line(const std::string& log, const std::string& text) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line == "framberg: " + text) return true;
  }
  return false;
}

// Whether the log holds the stop's report: the message, after the file it concerns where the
// stop names one.
bool reports_stop(const std::string& log, const std::string& message, const std::string& file) {
  return has_line(log, file.empty() ? message : file + ": " + message);
}

// Whether the log tells what the player needs to mend a damaged profile: the file and its full
// folder, beyond the game's own message.
bool explains_profile(const std::string& log, const std::string& file, const fs::path& folder) {
  return reports_stop(log, kBrokenProfileMessage, file) &&
         has_line(log, fs::absolute(folder).lexically_normal().string()) &&
         log.find("framberg: The file " + file + " holds") != std::string::npos;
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
  // No message box waits for an answer nobody could give; standard error tells it all.
  EXPECT_TRUE(explains_profile(log(), "player1/name1.dat", dir_.path())) << log();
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

// The desktop's message box that tells of a stop, where the display shows it.
struct MessageBox {
  unsigned long window = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

class WindowStopTest : public test::WindowTest {
 protected:
  // The message box as the display's tree of windows lists it (under a window manager, inside
  // its frame): "0x800002 "TITLE": ()  640x406+1+20  +321+226". xdotool cannot search for it by
  // name: SDL types its name in a way xdotool does not read.
  std::optional<MessageBox> message_box() const {
    std::istringstream tree(
        test::output_of("DISPLAY=" + display_->name() + " xwininfo -root -tree 2>/dev/null"));
    const std::string title = std::string("\"") + kStopNoticeTitle + "\":";
    for (std::string line; std::getline(tree, line);) {
      const std::size_t named = line.find(title);
      if (named == std::string::npos) continue;
      MessageBox box;
      int relative_x = 0, relative_y = 0;
      if (std::sscanf(line.c_str(), " %lx", &box.window) == 1 &&
          std::sscanf(line.c_str() + line.find(')', named), ") %dx%d%d%d %d%d", &box.width,
                      &box.height, &relative_x, &relative_y, &box.x, &box.y) == 6) {
        return box;
      }
    }
    return std::nullopt;
  }
  // The window the box is kept above, as it tells the window manager.
  unsigned long transient_for(const MessageBox& box) const {
    const std::string said = test::output_of("DISPLAY=" + display_->name() + " xprop -id " +
                                             std::to_string(box.window) + " WM_TRANSIENT_FOR");
    const std::size_t hash = said.find('#');
    return hash == std::string::npos ? 0 : std::stoul(said.substr(hash + 1), nullptr, 16);
  }
  unsigned long focused() const {
    const std::string id = test::output_of(xdotool("getwindowfocus"));
    return id.empty() ? 0 : std::stoul(id);
  }
};

// Started from a desktop with a damaged profile, the game opens its window to show why it stops,
// as after any stop; then a message box over the window names the file, its folder and what to
// do; the game ends once the player answers it with Enter. Under a window manager the box has
// the focus by itself; without one the player points at it first.
TEST_F(WindowStopTest, ADamagedProfileIsShownInTheWindowThenExplainedInAMessageBox) {
  const std::string file = "player1/suit1.dat";
  const test::Picture expected = stop_picture(kBrokenProfileMessage);
  for (const bool with_window_manager : {false, true}) {
    SCOPED_TRACE(with_window_manager ? "under openbox" : "without a window manager");
    write_broken_profiles(dir_.path(), file);
    std::optional<test::WindowManager> manager;
    if (with_window_manager) {
      manager.emplace(display_->name(), dir_.path());
      ASSERT_TRUE(manager->ready()) << test::file_bytes(dir_.path() / "openbox.log");
    }
    ASSERT_NO_FATAL_FAILURE(start_game());
    // The game's own message comes first, on its own.
    std::string seen = "no picture";
    bool shown = false;
    for (const auto until = std::chrono::steady_clock::now() + kEndBound;
         !shown && game_->running() && std::chrono::steady_clock::now() < until;) {
      if (const std::optional<test::Picture> picture = test::window_picture(shoot())) {
        shown = *picture == expected;
        seen = test::describe_differences(*picture, expected);
      }
    }
    ASSERT_TRUE(shown) << "the message never showed: the window showed " << seen;
    EXPECT_FALSE(message_box()) << "the box came before the game's message ended";
    // A key ends the game's message early, as its 5 seconds would.
    ASSERT_NO_FATAL_FAILURE(press("space"));
    std::optional<MessageBox> box;
    for (const auto until = std::chrono::steady_clock::now() + kEndBound;
         !box && game_->running() && std::chrono::steady_clock::now() < until;) {
      box = message_box();
      if (!box) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(box) << "no message box; the game said: " << game_log();
    // Over the game's window, and seen there once it is drawn: the game's picture is black
    // where the box stands.
    EXPECT_EQ(transient_for(*box), std::stoul(window()));
    bool box_seen = false;
    for (const auto until = std::chrono::steady_clock::now() + kEndBound;
         !box_seen && std::chrono::steady_clock::now() < until;) {
      // Where it is now: a window manager may place it anew once it is mapped.
      if (const std::optional<MessageBox> placed = message_box()) box = placed;
      const test::DisplayShot shot = shoot();
      if (!shot.valid()) continue;
      const test::Rgb middle = shot.at(box->x + box->width / 2, box->y + box->height / 2);
      box_seen = middle.red + middle.green + middle.blue != 0;
      if (!box_seen) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(box_seen) << "the box is hidden: it stands at " << box->x << "," << box->y << ", "
                          << box->width << "x" << box->height;
    // It waits for the player's answer.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(game_->running());
    if (!with_window_manager) {
      ASSERT_EQ(std::system(xdotool("windowfocus --sync " + std::to_string(box->window)).c_str()),
                0);
    }
    for (const auto until = std::chrono::steady_clock::now() + kEndBound;
         focused() != box->window && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(focused(), box->window) << "the box never had the focus";
    ASSERT_NO_FATAL_FAILURE(press("Return"));
    EXPECT_EQ(game_->wait_for_exit(kEndBound), 1) << game_log();
    EXPECT_TRUE(explains_profile(game_log(), file, dir_.path())) << game_log();
    EXPECT_FALSE(test::has_sanitizer_report(game_log())) << game_log();
  }
}

}  // namespace
}  // namespace framberg
