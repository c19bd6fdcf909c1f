#pragma once

#include <cstdint>
#include <span>

#include "hosts/common/tone_renderer.h"
#include "runtime/host.h"

namespace framberg {

// The tones of the sound queue for a live audio device. Host-clock times reach the device through
// one timeline, fixed a short lead ahead of the clock when the sound starts; when nothing sounds
// and the device's clock has drifted too far from the host's, it is set again, which nobody
// hears. A device that stops and starts again (closed while idle, opened for the next item)
// restarts the timeline the same lead ahead, so a tone sounds as long after its time as ever.
class LiveTones {
 public:
  LiveTones(int sample_rate, std::int64_t lead_samples, std::int64_t drift_limit_samples);

  void add(const SoundItem& item) { renderer_.add(item); }
  void silence() { renderer_.silence(); }
  // The device starts afresh: its next buffer fixes the timeline again.
  void restart() { timeline_set_ = false; }
  // No tone is sounding or waiting.
  bool idle() const { return renderer_.idle(); }
  // The next out.size() samples, as the device plays them at host time now_ns.
  void render(std::span<std::int16_t> out, std::int64_t now_ns);

 private:
  ToneRenderer renderer_;
  std::int64_t lead_samples_;
  std::int64_t drift_limit_samples_;
  bool timeline_set_ = false;
};

}  // namespace framberg
