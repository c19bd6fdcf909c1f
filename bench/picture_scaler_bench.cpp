// The window's own scaling without a GPU: the whole picture into a 1920x1080 window, as after a
// palette change, a resize or an uncovering, and one jumper-sized block, as in a jump's frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/common/picture_scaler.h"

namespace framberg {
namespace {

void scale(benchmark::State& state, PictureFilter filter, const PictureRect& area) {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> picture{};
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7);
  PictureColours colours;
  for (std::uint32_t i = 0; i < colours.size(); ++i) colours[i] = i * 0x010203U;
  std::vector<std::uint32_t> window(1920 * 1080);
  const PixelTarget target{window.data(), 1920, 1920, 1080};
  const PictureRect fit = fit_picture(1920, 1080);
  for (auto _ : state) {
    scale_picture(picture, colours, filter, fit, area, target);
    benchmark::DoNotOptimize(window.data());
  }
}

void BM_ScaleWholePicture(benchmark::State& state) {
  scale(state, state.range(0) != 0 ? PictureFilter::sharp : PictureFilter::nearest,
        {0, 0, 1920, 1080});
}
BENCHMARK(BM_ScaleWholePicture)->ArgName("sharp")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 32x24 block of the picture, as a jump's frame changes around the jumper.
void BM_ScaleJumperBlock(benchmark::State& state) {
  const PictureFilter filter = state.range(0) != 0 ? PictureFilter::sharp : PictureFilter::nearest;
  scale(state, filter, scaled_area(filter, fit_picture(1920, 1080), {144, 96, 32, 24}));
}
BENCHMARK(BM_ScaleJumperBlock)->ArgName("sharp")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace framberg
