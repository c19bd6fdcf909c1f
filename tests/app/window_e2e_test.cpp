// The real framberg window under a virtual X server: what it shows, and the two ways it ends.
// Skipped where no X server can be started (Xvfb missing) or the window program is not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "window_session.h"

namespace framberg {
namespace {

using namespace std::chrono_literals;
using test::DisplayShot;
using test::kDisplayHeight;
using test::Rgb;

// The menu's stripes as the full-screen picture scaled nearest shows them: 320x200 at 4:3 is
// 1280x960 on this display, 32 black rows above and below, each screen row 4.8 display rows.
constexpr int kTopBar = 32;
constexpr double kRowHeight = 4.8;
// Blues of the stripe colours 235, 245, 32, 245, 235, 225, 215, 205, as 8-bit intensities.
constexpr std::array<int, 8> kStripeBlues = {170, 219, 255, 219, 170, 121, 73, 24};

int display_row(int screen_row) {
  return kTopBar + static_cast<int>((screen_row + 0.5) * kRowHeight);
}

bool shows_menu_stripes(const DisplayShot& shot) {
  if (!shot.valid()) return false;
  for (int y = 0; y < 200; ++y) {
    const Rgb colour = shot.at(8, display_row(y));
    if (colour.red != 0 || colour.green != 0 || colour.blue != kStripeBlues[y % 8]) return false;
  }
  return true;
}

class WindowEndToEndTest : public test::WindowTest {};

TEST_F(WindowEndToEndTest, FullScreenMenuStripesAtFourToThreeAndFourQuits) {
  // Nearest copies rows whole, so no row may show a blend (the default, sharp, blends).
  ASSERT_NO_FATAL_FAILURE(start_game({"--scale", "nearest"}));
  // Past the maker's mark and the title.
  std::this_thread::sleep_for(1s);
  press("space");
  std::this_thread::sleep_for(1500ms);
  press("space");
  bool menu = false;
  std::optional<DisplayShot> shot;
  for (const auto until = std::chrono::steady_clock::now() + 20s;
       !menu && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(250ms);
    shot.emplace(display_->name(), dir_.path() / "display.ppm");
    menu = shows_menu_stripes(*shot);
  }
  ASSERT_TRUE(menu) << "the menu's stripes never showed; the game said: " << game_log();
  // Black bars above and below, and nothing but stripe colours between them: no blending.
  for (const int y : {0, kTopBar - 1, kDisplayHeight - kTopBar, kDisplayHeight - 1}) {
    const Rgb colour = shot->at(8, y);
    EXPECT_EQ(colour.red + colour.green + colour.blue, 0) << "row " << y;
  }
  for (int y = kTopBar; y < kDisplayHeight - kTopBar; ++y) {
    const int blue = shot->at(8, y).blue;
    EXPECT_NE(std::find(kStripeBlues.begin(), kStripeBlues.end(), blue), kStripeBlues.end())
        << "row " << y << " blue " << blue;
  }

  press("4");
  EXPECT_EQ(game_->wait_for_exit(10s), 0) << game_log();
}

#ifdef FRAMBERG_HAVE_XLIB
TEST_F(WindowEndToEndTest, F11GivesAWindowAndClosingItEndsTheGame) {
  ASSERT_NO_FATAL_FAILURE(start_game());
  std::this_thread::sleep_for(500ms);
  press("F11");
  std::string geometry;
  for (const auto until = std::chrono::steady_clock::now() + 10s;
       geometry.find("960x720") == std::string::npos && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(100ms);
    geometry = test::output_of(xdotool("getwindowgeometry " + window()));
  }
  EXPECT_NE(geometry.find("Geometry: 960x720"), std::string::npos) << geometry;

  const std::optional<std::chrono::milliseconds> took = close_window();
  ASSERT_TRUE(took) << "no close request could be sent";
  std::printf("[ closed   ] the window: the game ended %lld ms after the close request\n",
              static_cast<long long>(took->count()));
  EXPECT_EQ(game_->wait_for_exit(0s), 0) << game_log();
  // The first run's profiles were written before the window closed and stay.
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "player1" / "name1.dat"));
}
#endif

}  // namespace
}  // namespace framberg
