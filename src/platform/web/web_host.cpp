#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"
#include "platform/display_colour.h"
#include "platform/headless/headless_host.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace framberg {
namespace {

// As in the window: a key loop that has found no key this many times in a row is idling, and
// from then on each empty poll hands the page a tenth of a second, which a key cuts short. No key
// loop changes the picture without a key, so nothing waits for it.
constexpr int kBusyPolls = 100;
constexpr double kIdleMs = 100;

static_assert(sizeof(PaletteEntry) == 3, "the page reads the palette as 768 bytes");

}  // namespace

// The page's side, in web/page.js.
EM_JS(double, page_clock_ms, (), { return Module.page.clockMs(); });
EM_ASYNC_JS(void, page_sleep_until, (double target_ms),
            { await Module.page.sleepUntil(target_ms); });
EM_ASYNC_JS(void, page_idle, (double ms), { await Module.page.idle(ms); });
EM_JS(int, page_take_key, (char* buffer, int size), { return Module.page.takeKey(buffer, size); });
EM_JS(void, page_open_display, (), { Module.page.openDisplay(); });
EM_JS(void, page_present, (const std::uint8_t* pixels, const std::uint8_t* palette),
      { Module.page.present(pixels, palette); });
EM_JS(void, page_queue_tone, (double start_ms, double end_ms, int frequency),
      { Module.page.queueTone(start_ms, end_ms, frequency); });
EM_JS(void, page_silence, (), { Module.page.silence(); });
EM_JS(void, page_time_of_day, (int* fields), {
  const now = new Date();
  HEAP32[fields >> 2] = now.getHours();
  HEAP32[(fields >> 2) + 1] = now.getMinutes();
  HEAP32[(fields >> 2) + 2] = now.getSeconds();
  HEAP32[(fields >> 2) + 3] = Math.floor(now.getMilliseconds() / 10);
});

WebHost::WebHost(std::optional<TimeOfDay> clock) : clock_(clock), page_offset_ns_(page_ns()) {}

TimeOfDay WebHost::time_of_day() {
  if (clock_) return *clock_;
  int fields[4];
  page_time_of_day(fields);
  return {fields[0], fields[1], fields[2], fields[3]};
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

void WebHost::keep_up() { page_offset_ns_ = std::max(page_offset_ns_, page_ns() - now_ns_); }

void WebHost::wait_until(std::int64_t t_ns) {
  idle_streak_ = 0;
  if (t_ns > now_ns_) {
    // Drawing took no game time but some of the page's: the rest starts late, as in the window.
    keep_up();
    show_screen();
    page_sleep_until(static_cast<double>(t_ns + page_offset_ns_) / static_cast<double>(kNsPerMs));
    now_ns_ = t_ns;
  }
  deliver_keys();
}

void WebHost::poll_events() { deliver_keys(); }

void WebHost::idle() {
  now_ns_ += kEmptyPollNs;
  if (++idle_streak_ < kBusyPolls) return;
  keep_up();
  show_screen();
  page_idle(kIdleMs);
}

void WebHost::queue_sound(const SoundItem& item) {
  if (item.frequency <= 0) return;
  const auto on_page = [this](std::int64_t t_ns) {
    return static_cast<double>(t_ns + page_offset_ns_) / static_cast<double>(kNsPerMs);
  };
  page_queue_tone(on_page(item.start_ns), on_page(item.end_ns), item.frequency);
}

void WebHost::silence_sound() { page_silence(); }

void WebHost::on_print(int row, int column, int colour, std::string_view text) {
  prints_.push_back({now_ns_, row, column, colour, std::string(text)});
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

void WebHost::deliver_keys() {
  if (keyboard_ == nullptr) return;
  char buffer[64];
  for (int length; (length = page_take_key(buffer, sizeof buffer)) > 0;) {
    const std::string_view entry(buffer, static_cast<std::size_t>(length));
    const std::string_view what = entry.substr(1);
    const auto deliver = [this](std::string key) {
      keys_.push_back({now_ns_, page_ns(), key});
      keyboard_->push(std::move(key));
    };
    if (entry.front() == 'K') {
      for (const NamedKey& named : NamedKeyTable) {
        if (named.name == what) deliver(std::string(named.key));
      }
    } else {
      for (const char c : utf8_to_cp437(what)) deliver(std::string(1, c));
    }
  }
}

}  // namespace framberg
