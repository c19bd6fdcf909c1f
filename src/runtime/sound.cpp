#include "runtime/sound.h"

#include <cmath>

#include "runtime/host.h"
#include "runtime/music_parser.h"
#include "runtime/stop.h"

namespace framberg {

namespace {

// The queue's time base is one period of 2048 / 1193182 s, that is 1024e9 / 596591 ns.
constexpr std::int64_t kPeriodNumeratorNs = 1'024'000'000'000;
constexpr std::int64_t kPeriodDenominator = 596'591;

// Nanoseconds of a whole number of periods, rounded once to the nearest nanosecond. The split
// keeps the product inside 64 bits for any run length.
std::int64_t periods_to_ns(std::int64_t periods) {
  const std::int64_t whole = periods / kPeriodDenominator;
  const std::int64_t rest = periods % kPeriodDenominator;
  return whole * kPeriodNumeratorNs +
         (rest * kPeriodNumeratorNs + kPeriodDenominator / 2) / kPeriodDenominator;
}

// An item of u units lasts u + u div 2 periods.
std::int64_t periods_of(int units) { return units + units / 2; }

constexpr long double kUnitsPerTick = 22;
constexpr float kTickLimit = 65536;

}  // namespace

Sound::Sound(Host& host) : host_(host) {}

std::int64_t Sound::queue_end_ns() const {
  return anchor_ns_ + periods_to_ns(periods_since_anchor_);
}

void Sound::play_music(std::string_view music) {
  const ParsedMusic parsed = parse_music(music, state_);
  state_ = parsed.state;
  for (const MusicItem& item : parsed.items) queue(item.units, item.frequency);
  if (state_.foreground) wait_until_empty();
}

void Sound::play_tone(int frequency, float ticks) {
  if (frequency < 0 || (frequency >= 1 && frequency <= 36)) stop(kIllegalFunctionCall);
  if (!(ticks >= 0 && ticks < kTickLimit)) stop(kIllegalFunctionCall);
  if (ticks == 0) {
    host_.silence_sound();
    anchor_ns_ = host_.now_ns();
    periods_since_anchor_ = 0;
    return;
  }
  if (state_.foreground) wait_until_empty();
  const auto units =
      static_cast<int>(std::nearbyint(static_cast<long double>(ticks) * kUnitsPerTick));
  queue(units, frequency);
}

void Sound::queue(int units, int frequency) {
  if (units <= 0) return;
  const std::int64_t now = host_.now_ns();
  // A queue that has run empty starts again from now; otherwise the item follows the last one,
  // also when it has only just ended, so that back-to-back waits keep whole periods exactly.
  if (queue_end_ns() < now) {
    anchor_ns_ = now;
    periods_since_anchor_ = 0;
  }
  const std::int64_t start = queue_end_ns();
  periods_since_anchor_ += periods_of(units);
  host_.queue_sound({start, queue_end_ns(), frequency});
}

void Sound::wait_until_empty() { host_.wait_until(queue_end_ns()); }

}  // namespace framberg
