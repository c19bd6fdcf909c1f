#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "runtime/host.h"

namespace framberg {

// Loud enough to hear clearly, far from clipping when a sound system mixes it with others.
inline constexpr std::int16_t kToneAmplitude = 6000;

// Turns the tones of the sound queue into square-wave samples. Host-clock times are placed on
// sample positions by one linear timeline, so every item keeps its exact length in samples and
// consecutive items meet without gaps or overlaps. A tone that continues another of the same
// frequency without a gap keeps its phase.
class ToneRenderer {
 public:
  explicit ToneRenderer(int sample_rate);

  // From now on host time t_ns falls on sample position `sample`.
  void set_timeline(std::int64_t t_ns, std::int64_t sample);
  // The sample position of a host time, rounded to the nearest sample.
  std::int64_t sample_at(std::int64_t t_ns) const;

  // Items come in time order. Only tones are kept: whatever is not a tone is silence.
  void add(const SoundItem& item);
  // Stops the tone sounding now and drops those waiting.
  void silence();
  // Writes the next out.size() samples. A tone whose start has already been rendered when it is
  // reached (it came too late for a live device) moves the timeline on, with everything after
  // it, instead of losing its beginning.
  void render(std::span<std::int16_t> out);

  // Samples rendered so far: the position of the next one.
  std::int64_t position() const { return position_; }
  // No tone is sounding or waiting.
  bool idle() const { return !sounding_ && waiting_.empty(); }

 private:
  struct Tone {
    std::int64_t start = 0;  // sample positions
    std::int64_t end = 0;
    int frequency = 0;
  };
  // Takes the next waiting tone that has not ended before the current position.
  bool start_next_tone();
  std::int16_t sample_of(std::int64_t position) const;

  int sample_rate_;
  std::int64_t timeline_ns_ = 0;
  std::int64_t timeline_sample_ = 0;
  std::deque<SoundItem> waiting_;
  bool sounding_ = false;
  Tone current_;
  // Phase reference: where the run of gapless tones of the current frequency began.
  std::int64_t phase_start_ = 0;
  std::int64_t position_ = 0;
};

}  // namespace framberg
