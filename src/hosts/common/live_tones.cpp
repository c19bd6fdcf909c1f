/*
 * Fills device buffers from the tone renderer, first tying host time to the sample count again
 * when needed.
 */
#include "hosts/common/live_tones.h"

namespace framberg {

LiveTones::LiveTones(int sample_rate, std::int64_t lead_samples, std::int64_t drift_limit_samples)
    : renderer_(sample_rate),
      lead_samples_(lead_samples),
      drift_limit_samples_(drift_limit_samples) {}

void LiveTones::render(std::span<std::int16_t> out, std::int64_t now_ns) {
  const std::int64_t lead = renderer_.sample_at(now_ns) - renderer_.position();
  // With a lead of 1000 and a limit of 200, leads from 800 to 1200 inclusive are left alone.
  const bool drifted =
      lead < lead_samples_ - drift_limit_samples_ || lead > lead_samples_ + drift_limit_samples_;
  if (!timeline_set_ || (renderer_.idle() && drifted)) {
    renderer_.set_timeline(now_ns, renderer_.position() + lead_samples_);
    timeline_set_ = true;
  }
  renderer_.render(out);
}

}  // namespace framberg
