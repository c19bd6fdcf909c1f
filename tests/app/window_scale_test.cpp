// --window, --fullscreen and --scale in the real window under X servers of several sizes: the
// window's first size, and the picture's extent and blocks measured in a screenshot of the menu.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/picture_fit.h"
#include "window_session.h"

namespace framberg::test {
namespace {

using namespace std::chrono_literals;

// Blues of the menu's stripe colours 235, 245, 32, 245, 235, 225, 215, 205: every screen row's
// colour, none black.
constexpr std::array<int, 8> kStripeBlues = {170, 219, 255, 219, 170, 121, 73, 24};

// The box around every pixel that is not black: the menu's whole picture.
PictureRect lit_box(const DisplayShot& shot) {
  int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const Rgb c = shot.at(x, y);
      if (c.red + c.green + c.blue == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

class WindowScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(framberg_binary())) GTEST_SKIP() << "framberg is not built";
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    }
  }

  // Starts the game with `arguments` on a server of the given size and waits for its window.
  void start(int width, int height, const std::vector<std::string>& arguments) {
    display_ = std::make_unique<VirtualDisplay>(width, height);
    ASSERT_FALSE(display_->name().empty()) << "Xvfb failed";
    ChildProcess::Options options;
    options.folder = dir_.path().string();
    options.environment = {{"DISPLAY", display_->name()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", dir_.file("config")},
                           {"ASAN_OPTIONS", without_leak_checks()}};
    options.output = dir_.file("framberg.log");
    std::vector<std::string> argv = {framberg_binary(), "--data-dir", dir_.path().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    game_ = std::make_unique<ChildProcess>(argv, options);
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (window().empty() && game_->running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window().empty()) << "no window; the game said: " << log();
  }
  std::string xdotool(const std::string& arguments) const {
    return "DISPLAY=" + display_->name() + " xdotool " + arguments + " 2>/dev/null";
  }
  std::string window() const {
    const std::string found = output_of(xdotool("search --name 'FRAMBERG LEAPERS'"));
    return found.substr(0, found.find('\n'));
  }
  // "WxH" of the game's window once it has settled on `wanted`, or what it last was.
  std::string window_size(const std::string& wanted) const {
    std::string geometry;
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         geometry.find("Geometry: " + wanted) == std::string::npos &&
         std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(100ms);
      geometry = output_of(xdotool("getwindowgeometry " + window()));
    }
    const std::size_t at = geometry.find("Geometry: ");
    return at == std::string::npos ? geometry : geometry.substr(at + 10);
  }
  // Past the maker's mark and the title to the main menu; the screenshot of its stripes.
  std::optional<DisplayShot> menu_shot() {
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(std::system(xdotool("key space sleep 1.5 key space").c_str()), 0);
    for (const auto until = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(250ms);
      DisplayShot shot(display_->name(), dir_.path() / "display.ppm");
      if (!shot.valid()) continue;
      const PictureRect box = lit_box(shot);
      // The menu's first row is stripe colour 235 from edge to edge.
      if (box.width > 0 && shot.at(box.x + 1, box.y).blue == kStripeBlues[0] &&
          shot.at(box.x + box.width - 2, box.y).blue == kStripeBlues[0]) {
        return shot;
      }
    }
    ADD_FAILURE() << "the menu never showed; the game said: " << log();
    return std::nullopt;
  }
  std::string log() const { return file_bytes(dir_.file("framberg.log")); }
  void quit() {
    EXPECT_EQ(std::system(xdotool("key 4").c_str()), 0);
    EXPECT_EQ(game_->wait_for_exit(10s), 0) << log();
  }

  TemporaryDirectory dir_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<ChildProcess> game_;
};

// The first window is the largest whole multiple of 320x240 within 90% of the screen; of
// --fullscreen and --window the last counts.
TEST_F(WindowScaleTest, WindowOpensAtTheLargestWholeMultipleThatFits) {
  ASSERT_NO_FATAL_FAILURE(start(1920, 1080, {"--fullscreen", "--window"}));
  EXPECT_EQ(window_size("1280x960"), "1280x960");
}

TEST_F(WindowScaleTest, FullscreenCoversTheDisplay) {
  ASSERT_NO_FATAL_FAILURE(start(1366, 768, {"--window", "--fullscreen", "--scale", "nearest"}));
  EXPECT_EQ(window_size("1366x768"), "1366x768");
  const std::optional<DisplayShot> shot = menu_shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(lit_box(*shot), fit_picture(1366, 768));
  quit();
}

// Integer: the picture measures what fit_picture_integer says, and each game row is a block of
// equal screen rows in its stripe colour.
class IntegerScaleTest : public WindowScaleTest,
                         public ::testing::WithParamInterface<std::array<int, 2>> {};

TEST_P(IntegerScaleTest, PictureIsWholeBlocksOfTheRuleSize) {
  const auto [width, height] = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(width, height, {"--scale=integer"}));
  const std::optional<DisplayShot> shot = menu_shot();
  ASSERT_TRUE(shot);
  const PictureRect box = lit_box(*shot);
  ASSERT_EQ(box, fit_picture_integer(width, height));
  const int rows = box.height / 200;
  for (int y = 0; y < box.height; ++y) {
    const Rgb colour = shot->at(box.x + 1, box.y + y);
    EXPECT_EQ(colour.blue, kStripeBlues[y / rows % 8]) << "row " << y;
  }
  quit();
}

INSTANTIATE_TEST_SUITE_P(Screens, IntegerScaleTest,
                         ::testing::Values(std::array<int, 2>{1920, 1080},
                                           std::array<int, 2>{1366, 768}));

// Sharp: as large as nearest, and the middle of every game row exactly its stripe colour.
TEST_F(WindowScaleTest, SharpFillsTheFourToThreeAreaWithEvenRows) {
  ASSERT_NO_FATAL_FAILURE(start(1920, 1080, {"--scale", "sharp"}));
  const std::optional<DisplayShot> shot = menu_shot();
  ASSERT_TRUE(shot);
  const PictureRect box = lit_box(*shot);
  ASSERT_EQ(box, fit_picture(1920, 1080));
  int blended = 0;
  for (int row = 0; row < 200; ++row) {
    const int y = box.y + (2 * row + 1) * box.height / 400;
    EXPECT_EQ(shot->at(box.x + 1, y).blue, kStripeBlues[row % 8]) << "game row " << row;
    const int next = box.y + (row + 1) * box.height / 200;
    if (row < 199 && shot->at(box.x + 1, next).blue != kStripeBlues[(row + 1) % 8] &&
        shot->at(box.x + 1, next).blue != kStripeBlues[row % 8]) {
      ++blended;
    }
  }
  // Nearest would copy rows whole; sharp blends where the fraction falls.
  EXPECT_GT(blended, 0);
  quit();
}

}  // namespace
}  // namespace framberg::test
