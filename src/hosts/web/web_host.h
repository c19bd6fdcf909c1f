#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "session/game_timeline.h"
#include "session/session_keys.h"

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
    char place_digit = 0;
  };
  // A time of day the game read for a seed, at the game's time.
  using LoggedClock = SessionPlayback::Clock;

  // A fixed time of day for every seed (the page's ?clock=), or the real one at each seed.
  explicit WebHost(std::optional<TimeOfDay> clock);

  void attach(const Screen& screen, Keyboard& keys) override;
  void open_display() override;
  std::int64_t now_ns() override { return timeline_.now_ns(); }
  void wait_until(std::int64_t t_ns) override;
  void poll_events() override;
  void idle() override;
  void queue_sound(const SoundItem& item) override;
  void silence_sound() override;
  TimeOfDay time_of_day() override;
  void on_print(int row, int column, int colour, std::string_view text) override;

  // Plays the recording from the game's time now on, at the pace of the game's clock: its keys
  // reach the game at their times, the page's keys are dropped, and each seed reads the time of
  // day in force (before the first, the one it would read anyway). At its end the player's keys
  // count again.
  void play(SessionPlayback recording);
  bool playing() const { return playing_; }

  bool display_open() const { return display_open_; }
  const std::vector<PrintRecord>& prints() const { return prints_; }
  // When each print was made on the page's clock.
  const std::vector<std::int64_t>& print_page_ns() const { return print_page_ns_; }
  const std::vector<LoggedKey>& keys() const { return keys_; }
  const std::vector<LoggedClock>& clocks() const { return clocks_; }
  // Hands the page the screen as it is now, if it changed.
  void show_screen();

 private:
  // The page's clock, running only while the page is visible.
  static std::int64_t page_ns();
  // The game's time is never ahead of the page's clock.
  void keep_up() { timeline_.keep_up(page_ns()); }
  void deliver_keys();
  void deliver(KeyPress press);
  // Ends the playing once its last key is in and its time is over.
  void check_play_end();

  std::optional<TimeOfDay> clock_;
  GameTimeline timeline_;  // the game's clock, on the page's
  int idle_streak_ = 0;
  std::int64_t last_point_ns_ = -1;  // the game's time at the last point keys were taken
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
  std::vector<LoggedClock> clocks_;
  bool playing_ = false;
  SessionPlayback recording_;
  std::size_t next_played_ = 0;
  std::int64_t play_start_ns_ = 0;
};

}  // namespace framberg
