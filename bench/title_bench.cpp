#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "bench_host.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "shell/title.h"

namespace framberg {
namespace {

void BM_DrawTitle(benchmark::State& state) {
  bench::InstantHost host;
  Platform platform(host);
  Game game(platform);
  platform.open_screen();
  for (auto _ : state) {
    // At start-up the title is drawn on a cleared screen.
    state.PauseTiming();
    platform.text.clear_screen();
    state.ResumeTiming();
    draw_title(game);
    benchmark::DoNotOptimize(platform.screen.pixels().data());
  }
}
BENCHMARK(BM_DrawTitle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace framberg
