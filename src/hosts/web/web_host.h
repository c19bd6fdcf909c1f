#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

#include "hosts/common/real_clock_host.h"
#include "runtime/host.h"
#include "runtime/screen.h"

namespace framberg {

// The host of the game in a web page: the canvas, the page's keys, an audio worklet and the
// page's clock, as the hooks of a RealClockHost; the page's JavaScript (web/page/*.js) does the
// browser's side. The page always keeps a session (use_session): the game's clock is the one
// framberg-headless keeps, followed on the page's clock, so that the keys a player presses,
// logged at the game's time, play the same session again in framberg-headless.
class WebHost : public RealClockHost {
 public:
  // The palette as the page takes it: r, g, b in 8-bit intensities for each colour.
  static constexpr std::size_t kPageColourBytes = 3 * std::tuple_size_v<Palette>;

  // A fixed time of day for every seed (the page's ?clock=), or the real one at each seed.
  explicit WebHost(std::optional<TimeOfDay> clock);

  bool display_open() const { return display_open_; }
  // The page's clock, running only while the page is visible.
  static std::int64_t page_ns();

 private:
  std::int64_t real_ns() override { return page_ns(); }
  void sleep_until(std::int64_t real_ns) override;
  void rest_until(std::int64_t real_ns) override;
  void pump_input() override;
  void show_display() override;
  bool can_present() const override { return display_open_; }
  bool differs_from_shown(const Screen& screen) const override;
  void present(const Screen& screen) override;
  void play_sound(const SoundItem& item) override;
  void stop_sound() override;
  TimeOfDay real_time_of_day() override;
  void playback_ended() override;

  bool display_open_ = false;
  // What the page shows: the pixels and the palette in 8-bit intensities, r, g, b for each colour.
  bool shown_ = false;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_pixels_{};
  std::array<std::uint8_t, kPageColourBytes> shown_palette_{};
};

}  // namespace framberg
