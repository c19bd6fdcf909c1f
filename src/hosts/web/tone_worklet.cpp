// The audio worklet's half of the web host: the game's own tone renderer, run inside the
// browser's audio thread as a small module of its own (web/tones.worklet.js loads it).
#include <array>
#include <cstdint>
#include <optional>

#include "hosts/common/live_tones.h"

namespace {

// An audio worklet renders 128 frames at a time; a lead of four of them keeps the tones about
// 11 ms ahead of the page's clock at 48000 Hz.
constexpr int kBlock = 128;
constexpr std::int64_t kLeadBlocks = 4;
constexpr std::int64_t kDriftLimitBlocks = 8;

std::optional<framberg::LiveTones> g_tones;
std::array<std::int16_t, kBlock> g_block;

}  // namespace

extern "C" {

__attribute__((export_name("tones_start"))) void tones_start(int sample_rate) {
  g_tones.emplace(sample_rate, kLeadBlocks * kBlock, kDriftLimitBlocks * kBlock);
}

// Times are nanoseconds of the page's clock.
__attribute__((export_name("tones_add"))) void tones_add(double start_ns, double end_ns,
                                                         int frequency) {
  if (!g_tones) return;
  g_tones->add({static_cast<std::int64_t>(start_ns), static_cast<std::int64_t>(end_ns), frequency});
}

__attribute__((export_name("tones_silence"))) void tones_silence() {
  if (g_tones) g_tones->silence();
}

// The next block of samples, as the device plays them at the page's time now_ns.
__attribute__((export_name("tones_render"))) const std::int16_t* tones_render(double now_ns) {
  g_block.fill(0);
  if (g_tones) g_tones->render(g_block, static_cast<std::int64_t>(now_ns));
  return g_block.data();
}
}
