#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "runtime/screen.h"

namespace framberg {
namespace {

constexpr std::array<std::uint8_t, 8> kMenuTile = {235, 245, 32, 245, 235, 225, 215, 205};

// The menu background: a tile fill over the whole screen. Clearing between runs keeps every
// iteration a full fill (over its own stripes the fill would stop at once).
void BM_TileFillWholeScreen(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.clear();
    screen.tile_fill(0, 0, kMenuTile, 5);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
}
BENCHMARK(BM_TileFillWholeScreen);

void BM_ClearScreen(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.clear();
    benchmark::DoNotOptimize(screen.pixels().data());
  }
}
BENCHMARK(BM_ClearScreen);

// The hill's first arc: radius 500 from the start angle 0.975.
void BM_HillArc(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.draw_ellipse(0, 525, 500, 30, {.start_angle = 0.975f, .aspect = {}});
    benchmark::DoNotOptimize(screen.pixels().data());
  }
}
BENCHMARK(BM_HillArc);

// A flood fill of the whole screen inside a frame of border colour, alternating two fill
// colours so that every iteration repaints every pixel.
void BM_FloodFillWholeScreen(benchmark::State& state) {
  Screen screen;
  screen.draw_box(0, 0, 319, 199, 30);
  int colour = 15;
  for (auto _ : state) {
    colour = colour == 15 ? 53 : 15;
    screen.flood_fill(160, 100, static_cast<float>(colour), 30);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
}
BENCHMARK(BM_FloodFillWholeScreen);

// One pose image of the jump: a 12x12 box saved and put back elsewhere.
void BM_SaveRestore12x12(benchmark::State& state) {
  Screen screen;
  SavedImage image = SavedImage::for_box(12, 12);
  for (auto _ : state) {
    screen.save_rect(4, 44, 15, 55, image);
    screen.restore_rect(100, 120, image);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
}
BENCHMARK(BM_SaveRestore12x12);

void BM_LineAcrossTheScreen(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.draw_line(-10, 20, 330, 180, 9);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
}
BENCHMARK(BM_LineAcrossTheScreen);

}  // namespace
}  // namespace framberg
