#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace framberg {

inline constexpr int kWavSampleRate = 44100;

// The sound of a run on its virtual timeline, time 0 at sample 0, up to end_ns: square waves for
// the tones, silence elsewhere. Items are in time order, as the sound queue hands them over.
std::vector<std::int16_t> render_sound(const std::vector<SoundItem>& items, std::int64_t end_ns);

// Writes render_sound as a mono 16-bit 44100 Hz WAV file; false if the file cannot be written.
[[nodiscard]] bool write_wav(const std::string& path, const std::vector<SoundItem>& items,
                             std::int64_t end_ns);

}  // namespace framberg
