#include "hosts/common/tone_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/common/live_tones.h"

namespace framberg {
namespace {

constexpr int kRate = 48000;
constexpr std::int64_t kNsPerSample = 1'000'000'000 / kRate + 1;  // a little over one sample

// The landing chirp on the queue's timeline: 7 periods of rest, then 4 of tone, six times.
std::vector<SoundItem> chirp() {
  std::vector<SoundItem> items;
  auto at = [](std::int64_t periods) { return periods * 2048'000'000'000 / 1193182; };
  for (int i = 0; i < 6; ++i) items.push_back({at(11 * i + 7), at(11 * i + 11), 100 + 10 * i});
  return items;
}

std::vector<std::int16_t> render_in_blocks(const std::vector<SoundItem>& items, std::size_t total,
                                           std::size_t block) {
  ToneRenderer renderer(kRate);
  for (const SoundItem& item : items) renderer.add(item);
  std::vector<std::int16_t> samples(total);
  for (std::size_t at = 0; at < total; at += block) {
    renderer.render(std::span(samples).subspan(at, std::min(block, total - at)));
  }
  return samples;
}

std::size_t count_bursts(const std::vector<std::int16_t>& samples) {
  std::size_t bursts = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] != 0 && (i == 0 || samples[i - 1] == 0)) ++bursts;
  }
  return bursts;
}

TEST(ToneRendererTest, ShortTonesComeOutWholeWhateverTheBufferSize) {
  const auto whole = render_in_blocks(chirp(), 6000, 6000);
  EXPECT_EQ(count_bursts(whole), 6u);
  for (const std::size_t block : {256u, 512u, 100u, 1u}) {
    EXPECT_EQ(render_in_blocks(chirp(), 6000, block), whole) << block;
  }
}

TEST(ToneRendererTest, ALateToneMovesTheTimelineInsteadOfLosingItsStart) {
  ToneRenderer renderer(kRate);
  std::vector<std::int16_t> buffer(256);
  renderer.render(buffer);
  // Starts at sample 100 and lasts 200 samples, but sample 256 is next.
  renderer.add({100 * kNsPerSample, 300 * kNsPerSample, 440});
  EXPECT_FALSE(renderer.idle());
  renderer.render(buffer);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), 56);
  EXPECT_NE(buffer[199], 0);
  EXPECT_EQ(buffer[200], 0);
  EXPECT_TRUE(renderer.idle());
  // Everything after it follows on the moved timeline.
  EXPECT_EQ(renderer.sample_at(300 * kNsPerSample), 456);
}

TEST(ToneRendererTest, SilenceStopsTheToneAndDropsTheWaitingOnes) {
  ToneRenderer renderer(kRate);
  renderer.add({0, 1000 * kNsPerSample, 440});
  renderer.add({1000 * kNsPerSample, 2000 * kNsPerSample, 880});
  std::vector<std::int16_t> buffer(256);
  renderer.render(buffer);
  EXPECT_NE(buffer[255], 0);
  renderer.silence();
  EXPECT_TRUE(renderer.idle());
  for (int i = 0; i < 8; ++i) {
    renderer.render(buffer);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), 256);
  }
}

TEST(ToneRendererTest, TheTimelinePlacesHostTimesOnSamples) {
  ToneRenderer renderer(kRate);
  renderer.set_timeline(5'000'000'000, 512);
  EXPECT_EQ(renderer.sample_at(5'000'000'000), 512);
  EXPECT_EQ(renderer.sample_at(5'000'010'416), 512);  // 0.49997 of a sample
  EXPECT_EQ(renderer.sample_at(5'000'010'417), 513);
  EXPECT_EQ(renderer.sample_at(4'000'000'000), 512 - kRate);
  EXPECT_EQ(renderer.sample_at(3'600'000'000'000 + 5'000'000'000), 512 + 3600LL * kRate);
}

}  // namespace
}  // namespace framberg

namespace framberg {
namespace {

// The live device's view: the first block fixes the timeline a lead ahead of the clock, so a tone
// queued for now sounds after the lead; an idle device that drifted is set again, a busy one not.
TEST(LiveTonesTest, ToneQueuedForNowSoundsAfterTheLead) {
  constexpr std::int64_t kLead = 512;
  LiveTones tones(kRate, kLead, 1024);
  const std::int64_t now = 1'000'000'000;
  tones.add({now, now + 10'000'000, 1000});
  std::vector<std::int16_t> block(2048);
  tones.render(block, now);
  const auto first =
      std::find_if(block.begin(), block.end(), [](std::int16_t s) { return s != 0; });
  EXPECT_EQ(first - block.begin(), kLead);
}

TEST(LiveTonesTest, AnIdleDeviceThatDriftedIsSetAgain) {
  constexpr std::int64_t kLead = 512;
  LiveTones tones(kRate, kLead, 1024);
  std::vector<std::int16_t> block(256);
  tones.render(block, 0);
  // The clock has run a second on while the device played only 256 samples; nothing sounds.
  const std::int64_t now = 1'000'000'000;
  tones.render(block, now);
  tones.add({now, now + 10'000'000, 1000});
  std::vector<std::int16_t> next(2048);
  tones.render(next, now);
  const auto first = std::find_if(next.begin(), next.end(), [](std::int16_t s) { return s != 0; });
  // Set again at the idle block: the tone comes a lead after that block's start.
  EXPECT_EQ(first - next.begin(), kLead - 256);
}

}  // namespace
}  // namespace framberg
