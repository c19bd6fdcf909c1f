#include <benchmark/benchmark.h>

#include <string_view>

#include "bench_host.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "shell/game.h"

namespace framberg {
namespace {

void BM_ComposeScene(benchmark::State& state) {
  bench::InstantHost host;
  Platform platform(host);
  platform.open_screen();
  Game game(platform);
  game.cup.jumper_name = "ANNA";
  game.cup.jumper_suit_colour = 4;
  for (auto _ : state) {
    compose_scene(game);
    benchmark::DoNotOptimize(platform.screen.pixels().data());
  }
}
BENCHMARK(BM_ComposeScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace framberg
