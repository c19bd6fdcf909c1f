// How the window draws its picture: without a GPU it scales the picture itself into the window's
// surface and loads no GL library; a renderer the user names (SDL_RENDER_DRIVER) or SDL's own
// accelerated window surface (SDL_FRAMEBUFFER_ACCELERATION) is still used, and shows the same
// picture. Under a 1920x1080 X server, whose fit has columns 4.5 screen pixels wide.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/common/picture_fit.h"
#include "window_session.h"

namespace framberg::test {
namespace {

using namespace std::chrono_literals;

// A DRM render node: with one the game may rightly choose a GPU renderer.
bool render_node_present() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

// The shared objects of a GL implementation that a process has mapped, one a line.
std::string gl_libraries(const std::string& pid) {
  std::ifstream maps("/proc/" + pid + "/maps");
  std::string found;
  for (std::string line; std::getline(maps, line);) {
    for (const char* name : {"libGL", "libEGL", "libgallium", "_dri.so", "swrast"}) {
      if (line.find(name) != std::string::npos &&
          found.find(line.substr(line.rfind(' ') + 1)) == std::string::npos) {
        found += line.substr(line.rfind(' ') + 1) + "\n";
      }
    }
  }
  return found;
}

struct Drawing {
  const char* scale;
  std::pair<std::string, std::string> override;
  // The largest difference of a colour byte allowed between the two ways of drawing.
  int tolerance;
  friend void PrintTo(const Drawing& drawing, std::ostream* out) {
    *out << drawing.scale << " against " << drawing.override.first << "="
         << drawing.override.second;
  }
};

class WindowDrawingTest : public ::testing::TestWithParam<Drawing> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(framberg_binary())) GTEST_SKIP() << "framberg is not built";
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    display_ = std::make_unique<VirtualDisplay>(1920, 1080);
    ASSERT_FALSE(display_->name().empty()) << "Xvfb failed";
  }

  struct Run {
    std::optional<DisplayShot> menu;
    std::string gl_libraries;
  };

  // Runs the game to its main menu with `environment` added, and quits it: the menu's picture
  // and the GL libraries the game had loaded.
  Run run_to_menu(const std::vector<std::pair<std::string, std::string>>& environment) {
    Run run;
    ChildProcess::Options options;
    options.folder = dir_.path().string();
    options.environment = {{"DISPLAY", display_->name()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"ASAN_OPTIONS", without_leak_checks()}};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    options.unset = {"SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    options.output = dir_.file("framberg.log");
    ChildProcess game(
        {framberg_binary(), "--data-dir", dir_.path().string(), "--scale", GetParam().scale},
        options);
    std::string window;
    for (const auto until = std::chrono::steady_clock::now() + 30s;
         window.empty() && game.running() && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(100ms);
      window = output_of(xdotool("search --name '^FRAMBERG LEAPERS$'"));
      window = window.substr(0, window.find('\n'));
    }
    if (window.empty()) {
      ADD_FAILURE() << "no window; the game said: " << log();
      return run;
    }
    std::string pid = output_of(xdotool("getwindowpid " + window));
    pid = pid.substr(0, pid.find('\n'));
    // Past the maker's mark and the title; the menu once two shots in a row agree.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(std::system(xdotool("key space sleep 1.5 key space").c_str()), 0);
    std::optional<DisplayShot> last;
    for (const auto until = std::chrono::steady_clock::now() + 20s;
         !run.menu && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(250ms);
      DisplayShot shot(display_->name(), dir_.path() / "display.ppm");
      if (shot.valid() && last && same_picture(shot, *last, 0) && shows_menu(shot)) {
        run.menu = shot;
      }
      last = std::move(shot);
    }
    EXPECT_TRUE(run.menu) << "the menu never settled; the game said: " << log();
    run.gl_libraries = gl_libraries(pid);
    EXPECT_EQ(std::system(xdotool("key 4").c_str()), 0);
    EXPECT_EQ(game.wait_for_exit(10s), 0) << log();
    return run;
  }

  // The menu's top stripe (blue 170) along the first row of the picture, black beside it.
  static bool shows_menu(const DisplayShot& shot) {
    const PictureRect fit = std::string_view(GetParam().scale) == "integer"
                                ? fit_picture_integer(shot.width(), shot.height())
                                : fit_picture(shot.width(), shot.height());
    return shot.at(fit.x, fit.y).blue == 170 && shot.at(fit.x + fit.width - 1, fit.y).blue == 170 &&
           shot.at(fit.x - 1, fit.y).blue == 0 && shot.at(fit.x + fit.width, fit.y).blue == 0;
  }

  static bool same_picture(const DisplayShot& a, const DisplayShot& b, int tolerance) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        const Rgb p = a.at(x, y);
        const Rgb q = b.at(x, y);
        if (std::abs(p.red - q.red) > tolerance || std::abs(p.green - q.green) > tolerance ||
            std::abs(p.blue - q.blue) > tolerance) {
          return false;
        }
      }
    }
    return true;
  }

  std::string xdotool(const std::string& arguments) const {
    return "DISPLAY=" + display_->name() + " xdotool " + arguments + " 2>/dev/null";
  }
  std::string log() const { return file_bytes(dir_.file("framberg.log")); }

  TemporaryDirectory dir_;
  std::unique_ptr<VirtualDisplay> display_;
};

TEST_P(WindowDrawingTest, OwnScalingLoadsNoGlAndShowsWhatTheRendererShows) {
  const Run own = run_to_menu({});
  const Run rendered = run_to_menu({GetParam().override});
  ASSERT_TRUE(own.menu && rendered.menu);
  if (!render_node_present()) {
    EXPECT_EQ(own.gl_libraries, "") << "loaded without a GPU";
  }
  // The user's choice is obeyed: GL draws that run.
  EXPECT_NE(rendered.gl_libraries, "");
  EXPECT_TRUE(same_picture(*own.menu, *rendered.menu, GetParam().tolerance));
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowDrawingTest,
                         ::testing::Values(Drawing{"nearest", {"SDL_RENDER_DRIVER", "opengl"}, 0},
                                           Drawing{"integer", {"SDL_RENDER_DRIVER", "opengl"}, 0},
                                           // Linear filtering rounds a little differently in GL.
                                           Drawing{"sharp", {"SDL_RENDER_DRIVER", "opengl"}, 2},
                                           Drawing{
                                               "sharp", {"SDL_FRAMEBUFFER_ACCELERATION", "1"}, 0}),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                           return std::string(info.param.scale) +
                                  (info.param.override.first == "SDL_RENDER_DRIVER"
                                       ? "_Renderer"
                                       : "_AcceleratedSurface");
                         });

}  // namespace
}  // namespace framberg::test
