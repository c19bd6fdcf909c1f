// The window's sound device on SDL's disk driver, which writes what the device plays to a file as
// it plays: the file grows only while the device is open, and each opening starts it afresh, so
// it holds every sample of the last opening where the timeline put it. The host clock is the
// test's own and stands still unless the test moves it, so where a tone lands does not depend on
// when the driver's buffers come.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "hosts/common/tone_renderer.h"
#include "hosts/sdl/sdl_audio.h"
#include "support/temp_dir.h"

namespace framberg::test {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 48000;
// Two buffers of 256 samples.
constexpr std::int64_t kLeadSamples = 512;
constexpr std::int64_t kNsPerMs = 1'000'000;
// Far beyond the time between two of the driver's buffers (5 ms).
constexpr auto kStill = 200ms;
constexpr auto kGiveUp = 20s;

class QuietAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    unsetenv("SDL_DISKAUDIOFILE");
  }

  std::uintmax_t size() const {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file_, error);
    return error ? 0 : bytes;
  }
  // Whether the file grows past `bytes` before kGiveUp.
  bool grows_past(std::uintmax_t bytes) const {
    for (const auto until = std::chrono::steady_clock::now() + kGiveUp;
         std::chrono::steady_clock::now() < until;) {
      if (size() > bytes) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // Whether the file stays as it is for kStill.
  bool stays_put() const {
    const std::uintmax_t bytes = size();
    std::this_thread::sleep_for(kStill);
    return size() == bytes;
  }
  std::vector<std::int16_t> samples() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<std::int16_t> out(size() / sizeof(std::int16_t));
    in.read(reinterpret_cast<char*>(out.data()),
            static_cast<std::streamsize>(out.size() * sizeof(std::int16_t)));
    return out;
  }

  TemporaryDirectory dir_;
  const std::string file_ = dir_.file("device.raw");
  std::atomic<std::int64_t> clock_ns_ = 5'000'000'000;
};

// Open while the start sounds, closed once the game has been quiet a second, open again for the
// next tone, which lands where it always does: a tone queued for 20 ms from now comes the lead
// plus 20 ms after the first sample of the new stream, whole.
TEST_F(QuietAudioTest, TheDeviceRunsOnlyWhileThereIsSomethingToSound) {
  SdlAudio audio([this] { return clock_ns_.load(); });
  ASSERT_TRUE(grows_past(0)) << "the disk driver did not start";

  clock_ns_ += 999 * kNsPerMs;
  audio.close_if_quiet();
  EXPECT_TRUE(grows_past(size())) << "closed before the quiet second was over";

  clock_ns_ += 1 * kNsPerMs;
  audio.close_if_quiet();
  EXPECT_TRUE(stays_put()) << "still running after the quiet second";

  const std::int64_t start = clock_ns_ + 20 * kNsPerMs;  // 960 samples on
  const std::int64_t end = start + 10 * kNsPerMs;        // 480 samples long
  audio.queue({start, end, 1000});
  const std::int64_t tone_end = kLeadSamples + 1440;
  ASSERT_TRUE(grows_past((tone_end + 256) * sizeof(std::int16_t))) << "the device did not open";
  clock_ns_ = end + 999 * kNsPerMs;
  audio.close_if_quiet();
  EXPECT_TRUE(grows_past(size())) << "closed before the quiet second after the tone was over";
  clock_ns_ = end + 1000 * kNsPerMs;
  audio.close_if_quiet();
  ASSERT_TRUE(stays_put()) << "still running after the quiet second after the tone";

  const std::vector<std::int16_t> played = samples();
  const auto first = std::find_if(played.begin(), played.end(), [](auto s) { return s != 0; });
  ASSERT_NE(first, played.end()) << "the tone never sounded";
  EXPECT_EQ(first - played.begin(), kLeadSamples + 960);
  EXPECT_EQ(*first, kToneAmplitude);
  const auto after = std::find(first, played.end(), 0);
  EXPECT_EQ(after - first, 480);
  EXPECT_EQ(std::count(after, played.end(), 0), played.end() - after);
}

// A tone still sounding keeps the device open however long the clock says it has been quiet;
// once it is silenced the device closes.
TEST_F(QuietAudioTest, ASoundingToneIsNeverCutOff) {
  SdlAudio audio([this] { return clock_ns_.load(); });
  const std::int64_t now = clock_ns_;
  audio.queue({now, now + 60'000 * kNsPerMs, 440});
  ASSERT_TRUE(grows_past((kLeadSamples + 256) * sizeof(std::int16_t))) << "the tone never started";
  clock_ns_ = now + 3'600'000 * kNsPerMs;
  audio.close_if_quiet();
  EXPECT_TRUE(grows_past(size())) << "closed while the tone sounded";
  audio.silence();
  audio.close_if_quiet();
  EXPECT_TRUE(stays_put()) << "still running after the silence";
}

}  // namespace
}  // namespace framberg::test
