#include <benchmark/benchmark.h>

#include <string_view>

#include "bench_host.h"
#include "cup/bib.h"
#include "cup/wind.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace framberg {
namespace {

void BM_ComposeScene(benchmark::State& state) {
  bench::InstantHost host;
  Platform platform(host);
  platform.open_screen();
  GameState game;
  game.cup.jumper_name = "ANNA";
  game.cup.jumper_suit_colour = 4;
  for (auto _ : state) {
    // The turn's scene as the cup sets it up: the wind stepped, the bib settled, then drawn.
    step_wind(game.wind, platform.random, game.options, game.cup);
    game.cup.bib_colour =
        bib_colour_for(game.cup.leader, game.cup.current_player, game.cup.bib_colour);
    compose_scene(platform, game.cup, game.wind, game.jump, game.scene_images);
    benchmark::DoNotOptimize(platform.screen.pixels().data());
  }
}
BENCHMARK(BM_ComposeScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace framberg
