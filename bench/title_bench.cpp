#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "bench_host.h"
#include "runtime/services.h"
#include "shell/title.h"

namespace framberg {
namespace {

void BM_DrawTitle(benchmark::State& state) {
  bench::InstantHost host;
  Services services(host, Files("."));
  services.open_screen();
  for (auto _ : state) {
    // At start-up the title is drawn on a cleared screen.
    state.PauseTiming();
    services.text.clear_screen();
    state.ResumeTiming();
    draw_title(services);
    benchmark::DoNotOptimize(services.screen.pixels().data());
  }
}
BENCHMARK(BM_DrawTitle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace framberg
