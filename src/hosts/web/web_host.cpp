#include "hosts/web/web_host.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "hosts/common/display_colour.h"
#include "hosts/web/page_contract.h"
#include "hosts/web/page_keys.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"

namespace framberg {
namespace {

// As in the window: a key loop that has found no key this many times in a row is idling, and
// from then on each empty poll hands the page a tenth of a second, which a key cuts short. No key
// loop changes the picture without a key, so nothing waits for it.
constexpr int kBusyPolls = 100;
constexpr double kIdleMs = 100;
// While a recording plays, a key loop's empty polls move the game's clock 0.01 ms each as they
// always do, and go by as fast as they come until the game is this far ahead of the page.
constexpr std::int64_t kPlayAheadNs = 5'000'000;

static_assert(sizeof(PaletteEntry) == 3, "the page reads the palette as 768 bytes");

}  // namespace

WebHost::WebHost(std::optional<TimeOfDay> clock) : clock_(clock), timeline_(page_ns()) {}

TimeOfDay WebHost::time_of_day() {
  TimeOfDay time;
  const auto& played = recording_.clocks;
  const auto after = std::upper_bound(
      played.begin(), played.end(), now_ns() - play_start_ns_,
      [](std::int64_t t_ns, const LoggedClock& clock) { return t_ns < clock.at_ns; });
  if (after != played.begin()) {
    time = std::prev(after)->time;
  } else if (clock_) {
    time = *clock_;
  } else {
    int fields[4];
    page_time_of_day(fields);
    time = {fields[0], fields[1], fields[2], fields[3]};
  }
  // The session's log carries it, so that the session plays again with the same seeds.
  clocks_.push_back({now_ns(), time});
  return time;
}

void WebHost::play(SessionPlayback recording) {
  recording_ = std::move(recording);
  next_played_ = 0;
  play_start_ns_ = now_ns();
  playing_ = true;
  check_play_end();
}

void WebHost::check_play_end() {
  if (!playing_ || next_played_ < recording_.presses.size() ||
      now_ns() < play_start_ns_ + recording_.end_ns) {
    return;
  }
  playing_ = false;
  page_play_ended();
}

std::int64_t WebHost::page_ns() {
  return static_cast<std::int64_t>(page_clock_ms() * static_cast<double>(kNsPerMs));
}

void WebHost::attach(const Screen& screen, Keyboard& keys) {
  screen_ = &screen;
  keyboard_ = &keys;
}

void WebHost::open_display() {
  display_open_ = true;
  page_open_display();
  show_screen();
}

void WebHost::wait_until(std::int64_t t_ns) {
  idle_streak_ = 0;
  if (t_ns > now_ns()) {
    // Drawing took no game time but some of the page's: the rest starts late, as in the window.
    const std::int64_t end_ns = timeline_.wait_end(t_ns, page_ns());
    show_screen();
    page_sleep_until(static_cast<double>(end_ns) / static_cast<double>(kNsPerMs));
    timeline_.reach(t_ns);
  }
  deliver_keys();
}

void WebHost::poll_events() { deliver_keys(); }

void WebHost::idle() {
  timeline_.one_poll();
  if (playing_) {
    keep_up();
    const std::int64_t on_page_ns = now_ns() + timeline_.offset_ns();
    if (on_page_ns - page_ns() > kPlayAheadNs) {
      show_screen();
      page_sleep_until(static_cast<double>(on_page_ns) / static_cast<double>(kNsPerMs));
    }
    check_play_end();
    return;
  }
  if (++idle_streak_ < kBusyPolls) return;
  keep_up();
  show_screen();
  page_idle(kIdleMs);
}

void WebHost::queue_sound(const SoundItem& item) {
  if (item.frequency <= 0) return;
  const auto on_page = [this](std::int64_t t_ns) {
    return static_cast<double>(t_ns + timeline_.offset_ns()) / static_cast<double>(kNsPerMs);
  };
  page_queue_tone(on_page(item.start_ns), on_page(item.end_ns), item.frequency);
}

void WebHost::silence_sound() { page_silence(); }

void WebHost::on_print(int row, int column, int colour, std::string_view text) {
  prints_.push_back({now_ns(), row, column, colour, std::string(text)});
  print_page_ns_.push_back(page_ns());
}

void WebHost::show_screen() {
  if (screen_ == nullptr) return;
  std::array<std::uint8_t, 768> palette;
  for (std::size_t i = 0; i < screen_->palette().size(); ++i) {
    const PaletteEntry& entry = screen_->palette()[i];
    palette[3 * i] = eight_bit_intensity(entry.red);
    palette[3 * i + 1] = eight_bit_intensity(entry.green);
    palette[3 * i + 2] = eight_bit_intensity(entry.blue);
  }
  // The page redraws only a picture that changed: an idle menu costs next to nothing.
  if (shown_ && palette == shown_palette_ && screen_->pixels() == shown_pixels_) return;
  shown_ = true;
  shown_palette_ = palette;
  shown_pixels_ = screen_->pixels();
  page_present(shown_pixels_.data(), shown_palette_.data());
}

void WebHost::deliver(KeyPress press) {
  keys_.push_back({now_ns(), page_ns(), press.key, press.place_digit});
  keyboard_->push(std::move(press));
}

void WebHost::deliver_keys() {
  if (keyboard_ == nullptr) return;
  // framberg-headless delivers a key logged at a time at its first point at or after it: a
  // player's key waits for a point later than the last, or its replay would come a round early.
  const bool later_point = now_ns() > last_point_ns_;
  last_point_ns_ = now_ns();
  char buffer[64];
  for (int length;
       (playing_ || later_point) && (length = page_take_key(buffer, sizeof buffer)) > 0;) {
    // The player's keys wait for the recording's end: they are dropped until then.
    if (playing_) continue;
    const std::string_view entry(buffer, static_cast<std::size_t>(length));
    for (KeyPress& press : page_key_presses(entry)) deliver(std::move(press));
  }
  while (playing_ && next_played_ < recording_.presses.size() &&
         play_start_ns_ + recording_.presses[next_played_].at_ns <= now_ns()) {
    deliver(recording_.presses[next_played_++].press);
  }
  check_play_end();
}

}  // namespace framberg
