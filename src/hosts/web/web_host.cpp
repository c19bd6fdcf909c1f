/*
 * Carries the game's clock, keys, picture and sound between the runtime and the page's functions,
 * turning nanoseconds into milliseconds and back. Key entries are drained from the page and pushed
 * on as presses. A presented screen is first copied into the shown_ members, which
 * differs_from_shown later compares with the next one.
 */
#include "hosts/web/web_host.h"

#include <string>
#include <string_view>
#include <utility>

#include "hosts/common/display_colour.h"
#include "hosts/web/page_contract.h"
#include "hosts/web/page_keys.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"

namespace framberg {
namespace {

// The palette as the page shows it: 8-bit intensities, r, g, b for each colour.
std::array<std::uint8_t, WebHost::kPageColourBytes> page_palette(const Palette& palette) {
  std::array<std::uint8_t, WebHost::kPageColourBytes> rgb;
  // Colour i fills bytes 3i to 3i + 2, so colour 2 lands in 6, 7 and 8 and no byte stays unset.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    rgb[3 * i] = eight_bit_intensity(palette[i].red);
    rgb[3 * i + 1] = eight_bit_intensity(palette[i].green);
    rgb[3 * i + 2] = eight_bit_intensity(palette[i].blue);
  }
  return rgb;
}

}  // namespace

WebHost::WebHost(std::optional<TimeOfDay> clock) : RealClockHost(kPagePacing) {
  if (clock) fix_time_of_day(*clock);
}

std::int64_t WebHost::page_ns() {
  return static_cast<std::int64_t>(page_clock_ms() * static_cast<double>(kNsPerMs));
}

void WebHost::sleep_until(std::int64_t real_ns) {
  page_sleep_until(static_cast<double>(real_ns) / static_cast<double>(kNsPerMs));
}

void WebHost::rest_until(std::int64_t real_ns) {
  // The page takes a duration here, not a point in time as in sleep_until; a real_ns already past
  // gives a negative one.
  page_idle(static_cast<double>(real_ns - page_ns()) / static_cast<double>(kNsPerMs));
}

void WebHost::pump_input() {
  char buffer[64];
  // Each entry is a view of buffer, so its presses must be made before the next take overwrites
  // it.
  for (int length; (length = page_take_key(buffer, sizeof buffer)) > 0;) {
    const std::string_view entry(buffer, static_cast<std::size_t>(length));
    for (KeyPress& key : page_key_presses(entry)) press(std::move(key));
  }
}

void WebHost::show_display() {
  display_open_ = true;
  page_open_display();
}

bool WebHost::differs_from_shown(const Screen& screen) const {
  // Before the first present the copies are only zeros, so shown_ makes any screen count as
  // different.
  return !shown_ || screen.pixels() != shown_pixels_ ||
         page_palette(screen.palette()) != shown_palette_;
}

void WebHost::present(const Screen& screen) {
  shown_ = true;
  shown_palette_ = page_palette(screen.palette());
  shown_pixels_ = screen.pixels();
  page_present(shown_pixels_.data(), shown_palette_.data());
}

void WebHost::play_sound(const SoundItem& item) {
  if (item.frequency <= 0) return;
  page_queue_tone(static_cast<double>(item.start_ns) / static_cast<double>(kNsPerMs),
                  static_cast<double>(item.end_ns) / static_cast<double>(kNsPerMs), item.frequency);
}

void WebHost::stop_sound() { page_silence(); }

TimeOfDay WebHost::real_time_of_day() {
  int fields[4];
  page_time_of_day(fields);
  return {fields[0], fields[1], fields[2], fields[3]};
}

void WebHost::playback_ended() { page_play_ended(); }

}  // namespace framberg
