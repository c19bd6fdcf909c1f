#include <benchmark/benchmark.h>

#include <string_view>

#include "bench_host.h"
#include "cup/bib.h"
#include "cup/wind.h"
#include "game/game_state.h"
#include "runtime/services.h"
#include "scene/scene.h"

namespace framberg {
namespace {

void BM_ComposeScene(benchmark::State& state) {
  bench::InstantHost host;
  Services services(host, Files("."));
  services.open_screen();
  GameState game;
  game.cup.jumper_name = "ANNA";
  game.cup.jumper_suit_colour = 4;
  for (auto _ : state) {
    // The turn's scene as the cup sets it up: the wind stepped, the bib settled, then drawn.
    step_wind(game.wind, services.random, game.options, game.cup);
    game.cup.bib_colour =
        bib_colour_for(game.cup.leader, game.cup.current_player, game.cup.bib_colour);
    compose_scene(services, game.cup, game.wind, game.jump, game.scene_images);
    benchmark::DoNotOptimize(services.screen.pixels().data());
  }
}
BENCHMARK(BM_ComposeScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace framberg
