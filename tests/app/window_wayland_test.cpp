// The real framberg window on a Wayland desktop without a GPU: sway on its headless output, drawing
// with pixman, as an ordinary user (nobody when the tests run as root, who could open a GPU), no
// X display in sight. The window must show the maker's mark as framberg-headless draws it, by
// SDL's own choice of driver and by SDL_VIDEODRIVER=wayland; grim takes the screenshots.
// Skipped where sway cannot be started at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_outcome.h"
#include "window_pictures.h"
#include "window_reference.h"
#include "window_session.h"

namespace framberg {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The mark waits for SPACE once drawn; the headless shot a little before the key.
constexpr double kMarkShot = 4990;

// Prefixes a command with the switch to nobody when the tests run as root, so that the
// compositor and the game run as an ordinary user.
std::vector<std::string> as_ordinary_user(std::vector<std::string> argv) {
  if (geteuid() != 0) return argv;
  const std::string id = std::to_string(test::kOtherUser);
  argv.insert(argv.begin(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
  return argv;
}

// A folder the ordinary user owns, mode 0700 (what a Wayland runtime folder must be).
bool make_own_folder(const fs::path& folder) {
  fs::create_directories(folder);
  if (geteuid() == 0 && chown(folder.c_str(), test::kOtherUser, test::kOtherUser) != 0) {
    return false;
  }
  return chmod(folder.c_str(), 0700) == 0;
}

// sway on its headless output, 1280x1024, in a runtime folder of its own.
class HeadlessSway {
 public:
  explicit HeadlessSway(const fs::path& folder) : runtime_(folder / "runtime") {
    if (!make_own_folder(runtime_)) return;
    const fs::path config = folder / "sway.config";
    test::put_file_bytes(config, "output HEADLESS-1 resolution " +
                                     std::to_string(test::kDisplayWidth) + "x" +
                                     std::to_string(test::kDisplayHeight) + "\nxwayland disable\n");
    test::ChildProcess::Options options;
    options.folder = runtime_.string();
    options.environment = {{"XDG_RUNTIME_DIR", runtime_.string()},
                           {"HOME", runtime_.string()},
                           {"WLR_BACKENDS", "headless"},
                           {"WLR_RENDERER", "pixman"},
                           {"WLR_LIBINPUT_NO_DEVICES", "1"}};
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SWAYSOCK"};
    options.output = (folder / "sway.log").string();
    server_ = std::make_unique<test::ChildProcess>(
        as_ordinary_user({"sway", "-c", config.string()}), options);
    // Ready once its socket is there: the first wayland-N of the folder without ".lock".
    for (const auto until = std::chrono::steady_clock::now() + 20s;
         socket_.empty() && server_->running() && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(50ms);
      for (const fs::directory_entry& entry : fs::directory_iterator(runtime_)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) socket_ = name;
      }
    }
  }
  ~HeadlessSway() {
    if (server_) {
      server_->terminate();
      server_->wait_for_exit(5s);
    }
  }
  HeadlessSway(const HeadlessSway&) = delete;
  HeadlessSway& operator=(const HeadlessSway&) = delete;

  // Empty if it did not start.
  const std::string& socket() const { return socket_; }
  const fs::path& runtime() const { return runtime_; }
  // The whole output through grim, or an invalid shot.
  test::DisplayShot shoot() const {
    const fs::path file = runtime_ / "shot.ppm";
    const std::string command = "cd / && XDG_RUNTIME_DIR=" + runtime_.string() +
                                " WAYLAND_DISPLAY=" + socket_ + " " + user_prefix() +
                                "grim -t ppm " + file.string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return test::DisplayShot(fs::path());
    return test::DisplayShot(file);
  }

 private:
  static std::string user_prefix() {
    std::string prefix;
    for (const std::string& word : as_ordinary_user({})) prefix += word + " ";
    return prefix;
  }

  fs::path runtime_;
  std::unique_ptr<test::ChildProcess> server_;
  std::string socket_;
};

struct Driver {
  const char* name;
  const char* videodriver;  // SDL_VIDEODRIVER, or empty for SDL's own choice
};

class WindowWaylandTest : public ::testing::TestWithParam<Driver> {
 protected:
  void SetUp() override {
    if (!fs::exists(test::framberg_binary())) GTEST_SKIP() << "framberg is not built";
    for (const char* tool : {"sway", "grim", "setpriv"}) {
      if (!test::on_path(tool))
        GTEST_SKIP() << "no Wayland compositor: " << tool << " is not installed";
    }
    // The ordinary user must reach the folders and the game.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    sway_ = std::make_unique<HeadlessSway>(dir_.path());
    if (sway_->socket().empty()) {
      GTEST_SKIP() << "sway cannot start here: " << test::file_bytes(dir_.path() / "sway.log");
    }
  }

  // Starts the game as the ordinary user in a data folder of its own, on this driver, with
  // `environment` added.
  std::unique_ptr<test::ChildProcess> start_game(
      const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const fs::path data = dir_.path() / "data";
    EXPECT_TRUE(make_own_folder(data));
    test::ChildProcess::Options options;
    options.folder = data.string();
    options.environment = {{"XDG_RUNTIME_DIR", sway_->runtime().string()},
                           {"WAYLAND_DISPLAY", sway_->socket()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", (data / "config").string()},
                           {"HOME", data.string()},
                           {"ASAN_OPTIONS", test::without_leak_checks()}};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    options.unset = {"DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER",
                     "SDL_FRAMEBUFFER_ACCELERATION"};
    if (*GetParam().videodriver != '\0') {
      options.environment.emplace_back("SDL_VIDEODRIVER", GetParam().videodriver);
    }
    options.output = log_path().string();
    return std::make_unique<test::ChildProcess>(
        as_ordinary_user({test::framberg_binary(), "--data-dir", data.string()}), options);
  }
  fs::path log_path() const { return dir_.path() / "framberg.log"; }
  std::string log() const { return test::file_bytes(log_path()); }

  test::TemporaryDirectory dir_;
  std::unique_ptr<HeadlessSway> sway_;
};

TEST_P(WindowWaylandTest, ShowsTheMakersMarkAsTheHeadlessGameDrawsIt) {
  const test::HeadlessRun reference(dir_.path() / "reference",
                                    test::HeadlessScript().shot(kMarkShot, "mark"), "12:00:00.00",
                                    kMarkShot + 10);
  ASSERT_EQ(reference.status(), 0) << reference.log();
  const std::optional<test::Picture> mark = reference.shot("mark");
  ASSERT_TRUE(mark);
  const std::unique_ptr<test::ChildProcess> game = start_game();

  test::Picture last_seen;
  bool shown = false;
  for (const auto until = std::chrono::steady_clock::now() + 30s;
       !shown && game->running() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(100ms);
    const std::optional<test::Picture> picture = test::window_picture(sway_->shoot());
    if (!picture) continue;
    last_seen = *picture;
    shown = last_seen == *mark;
  }
  EXPECT_TRUE(shown) << "the window shows " << test::describe_differences(last_seen, *mark)
                     << "; the game said: " << log();
  EXPECT_TRUE(game->running()) << log();
  EXPECT_FALSE(test::has_sanitizer_report(log())) << log();
}

// A window SDL cannot make (its EGL library missing, which SDL 2.26 loads for every Wayland
// window): one line says so and why, and the game ends with status 1.
TEST_P(WindowWaylandTest, AWindowThatCannotBeMadeSaysWhyOnce) {
  const std::unique_ptr<test::ChildProcess> game =
      start_game({{"SDL_VIDEO_EGL_DRIVER", (dir_.path() / "missing" / "libEGL.so.1").string()}});
  EXPECT_EQ(game->wait_for_exit(30s), 1) << log();
  const std::string said = log();
  const std::size_t at = said.find("No window");
  ASSERT_NE(at, std::string::npos) << said;
  const std::string line = said.substr(at, said.find('\n', at) - at);
  // A reason after the colon, never an empty one.
  EXPECT_GT(line.size(), line.find(": ") + 2) << said;
  EXPECT_EQ(said.find("No window", at + 1), std::string::npos) << "said twice: " << said;
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowWaylandTest,
                         ::testing::Values(Driver{"sdl_choice", ""},
                                           Driver{"videodriver_wayland", "wayland"}),
                         [](const ::testing::TestParamInfo<Driver>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace framberg
