#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <string>
#include <string_view>

#include "hosts/common/display_colour.h"
#include "runtime/cp437.h"
#include "runtime/key_codes.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"

namespace framberg {
namespace {

static_assert(sizeof(PaletteEntry) == 3, "the page reads the palette as 768 bytes");

// The palette as the page shows it: 8-bit intensities, r, g, b for each colour.
std::array<std::uint8_t, 768> page_palette(const Palette& palette) {
  std::array<std::uint8_t, 768> rgb;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    rgb[3 * i] = eight_bit_intensity(palette[i].red);
    rgb[3 * i + 1] = eight_bit_intensity(palette[i].green);
    rgb[3 * i + 2] = eight_bit_intensity(palette[i].blue);
  }
  return rgb;
}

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
EM_JS(void, page_play_ended, (), { Module.page.playEnded(); });
EM_JS(void, page_time_of_day, (int* fields), {
  const now = new Date();
  HEAP32[fields >> 2] = now.getHours();
  HEAP32[(fields >> 2) + 1] = now.getMinutes();
  HEAP32[(fields >> 2) + 2] = now.getSeconds();
  HEAP32[(fields >> 2) + 3] = Math.floor(now.getMilliseconds() / 10);
});

WebHost::WebHost(std::optional<TimeOfDay> clock) : RealClockHost(kPagePacing), clock_(clock) {}

std::int64_t WebHost::page_ns() {
  return static_cast<std::int64_t>(page_clock_ms() * static_cast<double>(kNsPerMs));
}

void WebHost::sleep_until(std::int64_t real_ns) {
  page_sleep_until(static_cast<double>(real_ns) / static_cast<double>(kNsPerMs));
}

void WebHost::rest_until(std::int64_t real_ns) {
  page_idle(static_cast<double>(real_ns - page_ns()) / static_cast<double>(kNsPerMs));
}

void WebHost::pump_input() {
  char buffer[64];
  for (int length; (length = page_take_key(buffer, sizeof buffer)) > 0;) {
    const std::string_view entry(buffer, static_cast<std::size_t>(length));
    const std::string_view what = entry.substr(1);
    if (entry.front() == 'K') {
      for (const NamedKey& named : NamedKeyTable) {
        if (named.name == what) press({std::string(named.key)});
      }
    } else {
      for (const char c : utf8_to_cp437(what)) press({std::string(1, c)});
    }
  }
}

void WebHost::show_display() {
  display_open_ = true;
  page_open_display();
}

bool WebHost::differs_from_shown(const Screen& screen) const {
  return !shown_ || screen.pixels() != shown_pixels_ ||
         page_palette(screen.palette()) != shown_palette_;
}

void WebHost::present(const Screen& screen) {
  shown_ = true;
  shown_palette_ = page_palette(screen.palette());
  shown_pixels_ = screen.pixels();
  page_present(shown_pixels_.data(), shown_palette_.data());
}

void WebHost::show_screen() {
  if (screen() != nullptr && differs_from_shown(*screen())) present(*screen());
}

void WebHost::play_sound(const SoundItem& item) {
  if (item.frequency <= 0) return;
  page_queue_tone(static_cast<double>(item.start_ns) / static_cast<double>(kNsPerMs),
                  static_cast<double>(item.end_ns) / static_cast<double>(kNsPerMs), item.frequency);
}

void WebHost::stop_sound() { page_silence(); }

TimeOfDay WebHost::real_time_of_day() {
  if (clock_) return *clock_;
  int fields[4];
  page_time_of_day(fields);
  return {fields[0], fields[1], fields[2], fields[3]};
}

void WebHost::playback_ended() { page_play_ended(); }

}  // namespace framberg
