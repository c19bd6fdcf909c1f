#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench_host.h"
#include "cup/bib.h"
#include "cup/wind.h"
#include "game/game_state.h"
#include "game/on_off.h"
#include "jump/jump.h"
#include "jump/poses.h"
#include "runtime/services.h"
#include "scene/scene.h"

namespace framberg {
namespace {

// The pacing rest that holds every frame of a run, in seconds.
constexpr double kFrameRestSeconds = 0.020597;

// One frame's drawing work, in flight over the trees or on the in-run: five backdrop restores,
// one pixel read, the pose image and a key poll. The counter gives its share of the rest in
// parts per million.
void BM_FrameWork(benchmark::State& state, float offset_x, float offset_y, float phase) {
  bench::InstantHost host;
  Services services(host, Files("."));
  GameState game;
  services.open_screen();
  game.cup.jumper_name = "ANNA";
  game.cup.jumper_suit_colour = 40;
  reset_jump_state(game.jump);
  // The turn's scene as the cup sets it up: the wind stepped, the bib settled.
  step_wind(game.wind, services.random, game.options, game.cup);
  game.cup.bib_colour =
      bib_colour_for(game.cup.leader, game.cup.current_player, game.cup.bib_colour);
  compose_scene(services, game.cup, game.wind, game.jump, game.scene_images);
  capture_poses(services.screen, game.cup.jumper_suit_colour, game.cup.bib_colour, game.poses);
  const JumpRun run{services,  game.jump,    game.poses,       game.cup,
                    game.wind, game.options, game.scene_images};
  // Past the landing and the provisional distance, so every frame does the same work.
  game.jump.landed = kOn;
  game.jump.provisional_taken = kOn;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game.jump.offset_x = offset_x;
    game.jump.offset_y = offset_y;
    game.jump.phase = phase;
    game.jump.vertical_speed = 0;
    benchmark::DoNotOptimize(advance_frame(run));
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double seconds_per_frame = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["rest_share_ppm"] = seconds_per_frame / kFrameRestSeconds * 1e6;
}

BENCHMARK_CAPTURE(BM_FrameWork, in_flight, 150, 40, kAirborne);
BENCHMARK_CAPTURE(BM_FrameWork, on_the_inrun, 20, 10, kOnSnow);

}  // namespace
}  // namespace framberg
