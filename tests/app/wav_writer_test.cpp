#include "app/headless/wav_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/common/tone_renderer.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using test::ms;

constexpr double kPeriodSeconds = 2048.0 / 1193182.0;

std::uint32_t read_u32(const std::vector<char>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t read_u16(const std::vector<char>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Reads back a file written by write_wav, checking its header on the way.
std::vector<std::int16_t> read_wav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  EXPECT_GE(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(read_u32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(read_u16(bytes, 20), 1);  // PCM
  EXPECT_EQ(read_u16(bytes, 22), 1);  // mono
  EXPECT_EQ(read_u32(bytes, 24), 44100u);
  EXPECT_EQ(read_u16(bytes, 34), 16);
  EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
  const std::uint32_t data_bytes = read_u32(bytes, 40);
  EXPECT_EQ(data_bytes, bytes.size() - 44);
  std::vector<std::int16_t> samples(data_bytes / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(read_u16(bytes, 44 + 2 * i));
  }
  return samples;
}

struct Run {
  std::size_t start = 0;
  std::size_t length = 0;
  std::int16_t value = 0;
};

// Runs of equal samples.
std::vector<Run> runs_of(const std::vector<std::int16_t>& samples) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (runs.empty() || samples[i] != runs.back().value) runs.push_back({i, 0, samples[i]});
    ++runs.back().length;
  }
  return runs;
}

struct Burst {
  std::size_t start = 0;
  std::size_t length = 0;
  std::vector<std::size_t> half_periods;  // lengths of the runs of one sign
};

std::vector<Burst> bursts_of(const std::vector<std::int16_t>& samples) {
  std::vector<Burst> bursts;
  bool in_burst = false;
  for (const Run& run : runs_of(samples)) {
    if (run.value == 0) {
      in_burst = false;
      continue;
    }
    if (!in_burst) bursts.push_back({run.start, 0, {}});
    in_burst = true;
    bursts.back().length += run.length;
    bursts.back().half_periods.push_back(run.length);
  }
  return bursts;
}

std::string temp_path(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + "_" + std::to_string(::getpid()) + ".wav"))
      .string();
}

TEST(WavWriterTest, TheLandingChirpIsSixBurstsAtRisingPitch) {
  test::TestServices t;
  for (int f = 100; f <= 150; f += 10) {
    t.services.sound.play_music("mft255p64");
    t.services.sound.play_tone(f, 0.15f);
  }
  const std::int64_t end_ns = t.services.sound.queue_end_ns();
  const std::string path = temp_path("chirp");
  ASSERT_TRUE(write_wav(path, t.host.sounds(), end_ns));
  const std::vector<std::int16_t> samples = read_wav(path);
  std::filesystem::remove(path);

  EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(66 * kPeriodSeconds * 44100)));
  const std::vector<Burst> bursts = bursts_of(samples);
  ASSERT_EQ(bursts.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const Burst& burst = bursts[i];
    const int f = 100 + 10 * i;
    // Each burst follows a rest of 7 periods (12.01 ms) and lasts 4 periods (6.87 ms).
    const double start = (11 * i + 7) * kPeriodSeconds * 44100;
    EXPECT_NEAR(static_cast<double>(burst.start), start, 0.5) << f;
    EXPECT_NEAR(static_cast<double>(burst.length), 4 * kPeriodSeconds * 44100, 1.0) << f;
    // Every half-period but the last, which the tone's end cuts, lasts 44100 / 2f samples.
    ASSERT_GE(burst.half_periods.size(), 2u) << f;
    for (std::size_t h = 0; h + 1 < burst.half_periods.size(); ++h) {
      EXPECT_NEAR(static_cast<double>(burst.half_periods[h]), 44100.0 / (2 * f), 1.0) << f;
    }
  }
  EXPECT_EQ(std::abs(samples[bursts[0].start]), kToneAmplitude);
}

TEST(WavWriterTest, AContinuingToneKeepsItsPhase) {
  // 100 Hz from 0 to 3 ms and on from 3 ms: the square wave runs on as if it were one tone.
  const std::vector<SoundItem> split = {{0, 3'000'000, 100}, {3'000'000, 20'000'000, 100}};
  const std::vector<SoundItem> whole = {{0, 20'000'000, 100}};
  EXPECT_EQ(render_sound(split, 20'000'000), render_sound(whole, 20'000'000));
  // After a gap the phase starts again: at 6 ms (sample 264.6) a wave running on from 0 would
  // be in its second, negative half-period.
  const std::vector<SoundItem> gap = {{0, 3'000'000, 100}, {6'000'000, 20'000'000, 100}};
  const auto samples = render_sound(gap, 20'000'000);
  EXPECT_EQ(samples[264], 0);
  EXPECT_EQ(samples[265], kToneAmplitude);
}

TEST(WavWriterTest, SamplePositionsComeFromExactTimes) {
  // A thousand tones of 1/3 ms each: rounding each length would drift by up to 500 samples.
  std::vector<SoundItem> items;
  for (std::int64_t i = 0; i < 1000; ++i) {
    items.push_back({i * 1'000'000 / 3, (i + 1) * 1'000'000 / 3, i % 2 == 0 ? 1000 : 2000});
  }
  items.push_back({1'000'000'000 / 3, 1'000'000'000 / 3 + 1'000'000, 0});
  const auto samples = render_sound(items, 400'000'000);
  EXPECT_EQ(samples.size(), 17640u);
  EXPECT_NE(samples[14699], 0);  // the last tone ends at 333.333 ms = sample 14700
  EXPECT_EQ(samples[14700], 0);
}

TEST(WavWriterTest, TheFileWrittenBlockByBlockHoldsTheSamplesRenderedAtOnce) {
  // Five seconds, several blocks: tones that run across block ends, back to back with a change of
  // frequency, one continuing another, and a late one that overlaps its predecessor.
  const std::vector<SoundItem> items = {{ms(100), ms(1'600), 440},
                                        {ms(1'600), ms(2'900), 523},
                                        {ms(2'900), ms(3'100.5), 523},
                                        {ms(3'000), ms(3'400), 330},
                                        {ms(4'000), ms(4'000.01), 1000}};
  const std::int64_t end_ns = ms(5'000.7);
  const std::string path = temp_path("blocks");
  ASSERT_TRUE(write_wav(path, items, end_ns));
  const std::vector<std::int16_t> samples = read_wav(path);
  std::filesystem::remove(path);
  EXPECT_EQ(samples, render_sound(items, end_ns));
}

TEST(WavWriterTest, ASoundLongerThanTheFormatHoldsIsRefusedBeforeAnythingIsWritten) {
  const std::string path = temp_path("too_long");
  // One sample past what the 32-bit sizes of the header can count.
  const std::int64_t end_ns = (kWavMostSamples + 1) * 1'000'000'000LL / kWavSampleRate + 1;
  const WriteResult written = write_wav(path, {{0, ms(10), 440}}, end_ns);
  EXPECT_FALSE(written);
  EXPECT_EQ(written.error,
            "a WAV file holds at most 13:31:35 of sound (4 GiB); this run's lasts 13:31:35");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WavWriterTest, AWriteCutShortLeavesTheEarlierFileAsItWasAndNothingElse) {
  test::TemporaryDirectory dir;
  const std::string path = dir.file("run.wav");
  test::put_file_bytes(path, "an earlier run\n");
  const pid_t child = ::fork();
  if (child == 0) {
    // As on a disk that fills up: writes past 100 kB fail.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100'000, 100'000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const WriteResult written = write_wav(path, {{0, ms(5'000), 440}}, ms(5'000));
    ::_exit(!written && written.error == "File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(test::file_bytes(path), "an earlier run\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(WavWriterTest, AnUnwritablePathFails) {
  EXPECT_FALSE(write_wav("/nonexistent-folder/x.wav", {}, 1'000'000));
}

}  // namespace
}  // namespace framberg
