#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "bench_host.h"
#include "platform/platform.h"
#include "shell/title.h"

namespace framberg {
namespace {

void BM_DrawTitle(benchmark::State& state) {
  bench::InstantHost host;
  Platform platform(host);
  platform.open_screen();
  for (auto _ : state) {
    // At start-up the title is drawn on a cleared screen.
    state.PauseTiming();
    platform.text.clear_screen();
    state.ResumeTiming();
    draw_title(platform);
    benchmark::DoNotOptimize(platform.screen.pixels().data());
  }
}
BENCHMARK(BM_DrawTitle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace framberg
