/*
 * Turns queued tones into blocks of square-wave samples. add queues tones by host time, and render
 * converts them to sample positions only when it reaches them, so a timeline moved by a late tone
 * also holds for those still waiting. position_ counts every sample written, silence included, and
 * ties one render call to the next.
 */
#include "hosts/common/tone_renderer.h"

#include <algorithm>

namespace framberg {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// Rounds down for negative values too: -1 over a second gives -1, not 0, so the rest in sample_at
// is never negative for times before the timeline's origin.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

ToneRenderer::ToneRenderer(int sample_rate) : sample_rate_(sample_rate) {}

void ToneRenderer::set_timeline(std::int64_t t_ns, std::int64_t sample) {
  timeline_ns_ = t_ns;
  timeline_sample_ = sample;
}

std::int64_t ToneRenderer::sample_at(std::int64_t t_ns) const {
  // Whole seconds and the rest apart, so that long runs cannot overflow.
  const std::int64_t offset = t_ns - timeline_ns_;
  const std::int64_t seconds = floor_div(offset, kNsPerSecond);
  const std::int64_t rest = offset - seconds * kNsPerSecond;
  return timeline_sample_ + seconds * sample_rate_ +
         (rest * sample_rate_ + kNsPerSecond / 2) / kNsPerSecond;
}

void ToneRenderer::add(const SoundItem& item) {
  if (item.frequency > 0 && item.end_ns > item.start_ns) waiting_.push_back(item);
}

void ToneRenderer::silence() {
  waiting_.clear();
  sounding_ = false;
  current_ = {};
}

bool ToneRenderer::start_next_tone() {
  while (!waiting_.empty()) {
    const SoundItem item = waiting_.front();
    waiting_.pop_front();
    Tone tone{sample_at(item.start_ns), sample_at(item.end_ns), item.frequency};
    if (tone.end <= tone.start) continue;  // shorter than one sample
    // A tone for samples 100 to 200 reached at position 130 plays from 130 to 230, and the
    // timeline moves by the same 30 samples.
    if (tone.start < position_) {
      const std::int64_t delay = position_ - tone.start;
      timeline_sample_ += delay;
      tone.start += delay;
      tone.end += delay;
    }
    // `end` is the first sample after a tone, so equality means no gap.
    const bool continues = tone.frequency == current_.frequency && tone.start == current_.end;
    if (!continues) phase_start_ = tone.start;
    current_ = tone;
    sounding_ = true;
    return true;
  }
  return false;
}

// At 48000 samples a second, 480 Hz has half-periods of 50 samples: offset 49 gives 0 and a
// positive sample, offset 50 gives 1 and a negative one.
std::int16_t ToneRenderer::sample_of(std::int64_t position) const {
  // Which half-period the sample falls in, counted exactly from the start of the phase.
  const std::int64_t half_periods =
      2 * current_.frequency * (position - phase_start_) / sample_rate_;
  return half_periods % 2 == 0 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
}

void ToneRenderer::render(std::span<std::int16_t> out) {
  std::fill(out.begin(), out.end(), std::int16_t{0});
  const std::int64_t first = position_;
  const std::int64_t last = first + static_cast<std::int64_t>(out.size());
  while (position_ < last) {
    if (!sounding_) {
      // A tone that starts beyond this block stays queued for a later call.
      if (waiting_.empty() || sample_at(waiting_.front().start_ns) >= last) break;
      if (!start_next_tone()) break;
    }
    const std::int64_t from = std::max(position_, current_.start);
    const std::int64_t to = std::min(last, current_.end);
    for (std::int64_t p = from; p < to; ++p)
      out[static_cast<std::size_t>(p - first)] = sample_of(p);
    position_ = to;
    // current_ keeps its values, as start_next_tone compares the next tone with them.
    if (to == current_.end) sounding_ = false;
  }
  position_ = last;
}

}  // namespace framberg
