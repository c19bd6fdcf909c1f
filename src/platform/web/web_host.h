#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"

namespace framberg {

// The host of the game in a web page: the canvas, the page's keys, an audio worklet and the
// page's clock. The page's JavaScript (web/page.js) does the browser's side.
//
// The game's clock is kept exactly as the headless runner keeps it: a wait moves it to the
// wait's end, a poll that finds no key moves it 0.01 ms, drawing takes none of it. The page
// follows it in real time: each wait ends when the page's clock has run as long as the game's
// since they were last level, and whenever the page falls behind (drawing, a late timer, idling
// in a menu) the game's time is simply later on the page's clock. So the keys a player presses,
// logged at the game's time, play the same session again in framberg-headless.
class WebHost : public Host {
 public:
  struct LoggedKey {
    std::int64_t at_ns = 0;
    std::int64_t page_ns = 0;
    std::string key;
  };

  // A fixed time of day for every seed (the page's ?clock=), or the real one at each seed.
  explicit WebHost(std::optional<TimeOfDay> clock);

  void attach(const Screen& screen, Keyboard& keys) override;
  void open_display() override;
  std::int64_t now_ns() override { return now_ns_; }
  void wait_until(std::int64_t t_ns) override;
  void poll_events() override;
  void idle() override;
  void queue_sound(const SoundItem& item) override;
  void silence_sound() override;
  TimeOfDay time_of_day() override;
  void on_print(int row, int column, int colour, std::string_view text) override;

  bool display_open() const { return display_open_; }
  const std::vector<PrintRecord>& prints() const { return prints_; }
  // When each print was made on the page's clock.
  const std::vector<std::int64_t>& print_page_ns() const { return print_page_ns_; }
  const std::vector<LoggedKey>& keys() const { return keys_; }
  // Hands the page the screen as it is now, if it changed.
  void show_screen();

 private:
  // The page's clock, running only while the page is visible.
  static std::int64_t page_ns();
  // Where the game's clock stands on the page's: never ahead of it.
  void keep_up();
  void deliver_keys();

  std::optional<TimeOfDay> clock_;
  std::int64_t now_ns_ = 0;
  std::int64_t page_offset_ns_ = 0;
  int idle_streak_ = 0;
  bool display_open_ = false;
  const Screen* screen_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  // What the page shows: the pixels and the palette in 8-bit intensities, r, g, b for each colour.
  bool shown_ = false;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_pixels_{};
  std::array<std::uint8_t, 768> shown_palette_{};
  std::vector<PrintRecord> prints_;
  std::vector<std::int64_t> print_page_ns_;
  std::vector<LoggedKey> keys_;
};

}  // namespace framberg
