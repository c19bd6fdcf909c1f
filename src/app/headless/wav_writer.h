#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/headless/output_file.h"
#include "runtime/host.h"

namespace framberg {

inline constexpr int kWavSampleRate = 44100;
// The header counts the file's bytes after its first 8 (36 of header, then the samples) in 32
// bits: the most 16-bit samples a WAV file can hold, 13 h 31 min 35 s of sound.
inline constexpr std::int64_t kWavMostSamples = (0xFFFF'FFFFLL - 36) / 2;

// The sound of a run on its virtual timeline, time 0 at sample 0, up to end_ns: square waves for
// the tones, silence elsewhere. Items are in time order, as the sound queue hands them over.
std::vector<std::int16_t> render_sound(const std::vector<SoundItem>& items, std::int64_t end_ns);

// Writes the same samples as a mono 16-bit 44100 Hz WAV file, rendered and written a block at a
// time, so that a run of any length needs little memory. Written whole or not at all
// (OutputFile); a sound longer than kWavMostSamples is refused before anything is written.
[[nodiscard]] WriteResult write_wav(const std::string& path, const std::vector<SoundItem>& items,
                                    std::int64_t end_ns);

}  // namespace framberg
