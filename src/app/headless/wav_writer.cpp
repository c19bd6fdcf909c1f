/*
 * Turns a list of sound items into 16-bit samples, either all at once in memory or block by block
 * into a WAV file. Both ways hand the renderer all the items first, take the length from the end
 * time, and only then render. The file's header states the size of the data up front, so the
 * length must be known, and within the limit, before the first byte goes out.
 */
#include "app/headless/wav_writer.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "hosts/common/tone_renderer.h"

namespace framberg {

namespace {

constexpr std::uint32_t kBytesPerSample = 2;
// About 1.5 s of sound: 128 KiB of samples at a time.
constexpr std::int64_t kBlockSamples = 65536;

// Low byte first, as WAV stores its numbers, whatever the machine's own order: 44100 (0xAC44) goes
// out as 44 AC.
void put_u16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFF);
  put_u16(out, value >> 16);
}

// Whole seconds, rounded down, as H:MM:SS: 2147483629 samples are 48695 s, so 13:31:35.
std::string clock_text(std::int64_t samples) {
  const std::int64_t seconds = samples / kWavSampleRate;
  const auto two = [](std::int64_t value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
  };
  return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

}  // namespace

std::vector<std::int16_t> render_sound(const std::vector<SoundItem>& items, std::int64_t end_ns) {
  ToneRenderer renderer(kWavSampleRate);
  for (const SoundItem& item : items) renderer.add(item);
  std::vector<std::int16_t> samples(
      static_cast<std::size_t>(std::max<std::int64_t>(0, renderer.sample_at(end_ns))));
  renderer.render(samples);
  return samples;
}

WriteResult write_wav(const std::string& path, const std::vector<SoundItem>& items,
                      std::int64_t end_ns) {
  ToneRenderer renderer(kWavSampleRate);
  const std::int64_t samples = std::max<std::int64_t>(0, renderer.sample_at(end_ns));
  if (samples > kWavMostSamples) {
    return {"a WAV file holds at most " + clock_text(kWavMostSamples) + " of sound (4 GiB); " +
            "this run's lasts " + clock_text(samples)};
  }
  for (const SoundItem& item : items) renderer.add(item);
  // The check above keeps this from wrapping: at most 2147483629 samples make 4294967258 bytes,
  // and the 36 added below still fit in 32 bits.
  const auto data_bytes = static_cast<std::uint32_t>(samples * kBytesPerSample);

  OutputFile out(path);
  std::string bytes;
  bytes += "RIFF";
  put_u32(bytes, 36 + data_bytes);
  bytes += "WAVE";
  bytes += "fmt ";
  put_u32(bytes, 16);  // size of the format chunk
  put_u16(bytes, 1);   // integer PCM
  put_u16(bytes, 1);   // mono
  put_u32(bytes, kWavSampleRate);
  put_u32(bytes, kWavSampleRate * kBytesPerSample);
  put_u16(bytes, kBytesPerSample);
  put_u16(bytes, 16);  // bits per sample
  bytes += "data";
  put_u32(bytes, data_bytes);
  out.write(bytes);

  // The renderer carries a tone and its phase on from one block to the next, so the blocks
  // together are the samples render_sound gives at once.
  std::vector<std::int16_t> block(static_cast<std::size_t>(std::min(samples, kBlockSamples)));
  // A failed write ends the loop early. The last block may be short: 70000 samples go out as 65536
  // and then 4464.
  for (std::int64_t done = 0; done < samples && out.ok();) {
    const auto count = static_cast<std::size_t>(std::min(samples - done, kBlockSamples));
    renderer.render(std::span(block.data(), count));
    bytes.clear();
    for (std::size_t i = 0; i < count; ++i) put_u16(bytes, static_cast<std::uint16_t>(block[i]));
    out.write(bytes);
    done += static_cast<std::int64_t>(count);
  }
  return out.finish();
}

}  // namespace framberg
