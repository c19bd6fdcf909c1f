/*
 * Draws a plate with two panels, grows fans of lines on them and types a word below, one character
 * at a time. Both animated steps poll for SPACE and report false when it comes, which ends the
 * whole sequence.
 */
#include "shell/logo.h"

#include <string_view>

#include "runtime/key_codes.h"
#include "runtime/key_wait.h"
#include "runtime/services.h"

namespace framberg {
namespace {

constexpr int kPlateRim = 4;
constexpr int kPlate = 40;
constexpr int kPanelRim = 42;
constexpr int kPanel = 44;
constexpr int kFrames = 50;
constexpr std::string_view kWord = "S O F T W A R E";

// Order matters: each panel's fill is one pixel smaller on every side than the rim drawn before
// it, so a one-pixel rim stays visible.
void draw_plate(Screen& screen) {
  screen.fill_box(54, 44, 241, 156, kPlateRim);
  screen.fill_box(55, 45, 240, 155, kPlate);
  screen.draw_box(59, 49, 141, 151, kPanelRim);
  screen.fill_box(154, 49, 236, 151, kPanelRim);
  screen.fill_box(60, 50, 140, 150, kPanel);
  screen.fill_box(155, 50, 235, 150, kPanel);
}

// Each line in the plate colour is doubled by one in the rim colour one pixel beside it; the single
// points recolour some of the lines' ends.
void draw_frame(Screen& screen, float e) {
  const auto line = [&screen](float x1, float y1, float x2, float y2, int colour) {
    screen.draw_line(x1, y1, x2, y2, static_cast<float>(colour));
  };
  // The upper left fan keeps its outer ends fixed while its tip falls; the lower one keeps its tip
  // fixed while its ends rise. At e = 49 the upper tip is at y 98 and the lower ends at 102.
  line(80, 49, 100, 49 + e, kPlate);
  line(120, 49, 100, 49 + e, kPlate);
  line(80, 50, 100, 50 + e, kPanelRim);
  line(120, 50, 100, 50 + e, kPanelRim);
  line(80, 151 - e, 100, 151, kPlate);
  line(120, 151 - e, 100, 151, kPlate);
  screen.plot_pixel(80, 151 - e, kPanelRim);
  screen.plot_pixel(120, 152 - e, kPanelRim);
  screen.plot_pixel(120, 152, kPlate);
  line(80, 150 - e, 100, 150, kPanelRim);
  line(120, 150 - e, 100, 150, kPanelRim);
  // The right panel swaps the two movements: here the lower tip rises, and above it the outer ends
  // fall.
  line(175, 151, 195, 151 - e, kPlate);
  line(215, 151, 195, 151 - e, kPlate);
  line(175, 150, 195, 150 - e, kPanelRim);
  line(215, 150, 195, 150 - e, kPanelRim);
  line(175, 49 + e, 195, 49, kPlate);
  line(215, 49 + e, 195, 49, kPlate);
  line(175, 50 + e, 195, 50, kPanelRim);
  line(215, 50 + e, 195, 50, kPanelRim);
  screen.plot_pixel(175, 49 + e, kPanelRim);
  screen.plot_pixel(215, 48 + e, kPanelRim);
  screen.plot_pixel(215, 48, kPlate);
}

bool space_pressed(Services& services) { return services.keys.poll_key() == kKeySpace; }

// Returns false when SPACE cut the animation short.
bool animate_fans(Services& services) {
  // Nothing is erased between frames, so each one adds its lines to those already drawn.
  for (int e = 0; e < kFrames; ++e) {
    draw_frame(services.screen, static_cast<float>(e));
    services.sound.play_music("p64");
    if (space_pressed(services)) return false;
  }
  return true;
}

bool type_word(Services& services) {
  Text& text = services.text;
  for (std::size_t k = 1; k <= kWord.size(); ++k) {
    services.sound.play_music("p32");
    if (space_pressed(services)) return false;
    text.locate_text(22, 12);
    // The whole prefix is printed again from the same cell. Steps that end on a blank, such as k =
    // 2, show no new letter.
    text.print_text(kWord.substr(0, k), true);
  }
  return true;
}

}  // namespace

void show_logo(Services& services) {
  services.text.set_text_colour(kPlate);
  draw_plate(services.screen);
  services.sound.play_music("p5");
  services.sound.play_music("p64");
  // The || skips the typing when the fans were cut short, and either cut also skips the final
  // wait.
  if (!animate_fans(services) || !type_word(services)) return;
  wait_for_space(services.keys);
}

}  // namespace framberg
