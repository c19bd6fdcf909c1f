#include "app/headless/wav_writer.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "platform/tone_renderer.h"

namespace framberg {

namespace {

void put_u16(std::ofstream& out, std::uint32_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
  out.write(bytes, 2);
}

void put_u32(std::ofstream& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFF);
  put_u16(out, value >> 16);
}

void put_tag(std::ofstream& out, std::string_view tag) { out.write(tag.data(), 4); }

}  // namespace

std::vector<std::int16_t> render_sound(const std::vector<SoundItem>& items, std::int64_t end_ns) {
  ToneRenderer renderer(kWavSampleRate);
  for (const SoundItem& item : items) renderer.add(item);
  std::vector<std::int16_t> samples(
      static_cast<std::size_t>(std::max<std::int64_t>(0, renderer.sample_at(end_ns))));
  renderer.render(samples);
  return samples;
}

bool write_wav(const std::string& path, const std::vector<SoundItem>& items, std::int64_t end_ns) {
  const std::vector<std::int16_t> samples = render_sound(items, end_ns);
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::ofstream out(path, std::ios::binary);
  put_tag(out, "RIFF");
  put_u32(out, 36 + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);  // size of the format chunk
  put_u16(out, 1);   // integer PCM
  put_u16(out, 1);   // mono
  put_u32(out, kWavSampleRate);
  put_u32(out, kWavSampleRate * kBytesPerSample);
  put_u16(out, kBytesPerSample);
  put_u16(out, 16);  // bits per sample
  put_tag(out, "data");
  put_u32(out, data_bytes);
  for (const std::int16_t sample : samples) put_u16(out, static_cast<std::uint16_t>(sample));
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace framberg
