// The SDL host's clock with the window open: how closely its waits keep the game's pace. Needs
// an X server (Xvfb will do); run with SDL_AUDIODRIVER=dummy where there is no sound device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "cup/bib.h"
#include "cup/wind.h"
#include "game/game_state.h"
#include "hosts/sdl/sdl_host.h"
#include "jump/jump.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "scene/scene.h"

namespace framberg {
namespace {

constexpr int kFrames = 287;
// One frame's pacing rest, "mft180p64": 12 periods of 2048/1193182 s.
constexpr long double kRestNs = 12 * 2048e9L / 1193182;

// The real host, noting when each wait was asked to end and when it did, and how long the
// sound items it was handed last.
class TimedSdlHost : public SdlHost {
 public:
  struct Wait {
    std::int64_t target_ns;
    std::int64_t ended_ns;
  };

  void wait_until(std::int64_t t_ns) override {
    SdlHost::wait_until(t_ns);
    waits.push_back({t_ns, now_ns()});
  }
  void queue_sound(const SoundItem& item) override {
    SdlHost::queue_sound(item);
    queued_ns.push_back(item.end_ns - item.start_ns);
  }

  std::vector<Wait> waits;
  std::vector<std::int64_t> queued_ns;
};

// The window with the game's screen in it, opened once for all the cases.
struct OpenWindow {
  TimedSdlHost host;
  Services services{host, Files(".")};
  std::unique_ptr<GameState> game = std::make_unique<GameState>();
};

OpenWindow* open_window() {
  static const std::unique_ptr<OpenWindow> window = []() -> std::unique_ptr<OpenWindow> {
    auto opened = std::make_unique<OpenWindow>();
    try {
      opened->services.open_screen();
    } catch (const GameStop&) {
      return nullptr;
    }
    return opened;
  }();
  return window.get();
}

// Overshoot of single waits, in microseconds: the smallest, the median and the largest.
void count_overshoots(benchmark::State& state, const std::vector<TimedSdlHost::Wait>& waits) {
  std::vector<double> overshoots;
  for (const TimedSdlHost::Wait& wait : waits) {
    overshoots.push_back(static_cast<double>(wait.ended_ns - wait.target_ns) / 1e3);
  }
  if (overshoots.empty()) return;
  std::sort(overshoots.begin(), overshoots.end());
  state.counters["overshoot_min_us"] = overshoots.front();
  state.counters["overshoot_median_us"] = overshoots[overshoots.size() / 2];
  state.counters["overshoot_max_us"] = overshoots.back();
}

// A finished run's pacing alone: 287 foreground "mft180p64" rests through the host's waits,
// against 287 x 12 periods (5911.35 ms).
void BM_SdlFrameRests(benchmark::State& state) {
  OpenWindow* window = open_window();
  if (window == nullptr) {
    state.SkipWithError("no window: is an X server running?");
    return;
  }
  Sound& sound = window->services.sound;
  for (auto _ : state) {
    window->host.waits.clear();
    const std::int64_t start = window->host.now_ns();
    for (int frame = 0; frame < kFrames; ++frame) sound.play_music("mft180p64");
    const std::int64_t wall = window->host.now_ns() - start;
    state.counters["wall_ms"] = static_cast<double>(wall) / 1e6;
    state.counters["ratio_to_rests"] = static_cast<double>(wall / (kFrames * kRestNs));
  }
  count_overshoots(state, window->host.waits);
}
BENCHMARK(BM_SdlFrameRests)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole finished run of the computer, drawing included, after its pause: against its 287
// rests, and against everything its frames wait for (the rests, the takeoff's two notes and
// the landing chirp).
void BM_SdlFinishedComputerRun(benchmark::State& state) {
  OpenWindow* window = open_window();
  if (window == nullptr) {
    state.SkipWithError("no window: is an X server running?");
    return;
  }
  Services& services = window->services;
  GameState& game = *window->game;
  game.options.one_player = 1;
  game.cup.current_player = 2;
  game.cup.jumper_name = "PLAYER 2";
  game.cup.jumper_suit_colour = 32;
  for (auto _ : state) {
    state.PauseTiming();
    reset_jump_state(game.jump);
    // The turn's scene as the cup sets it up: the wind stepped, the bib settled.
    step_wind(game.wind, services.random, game.options, game.cup);
    game.cup.bib_colour =
        bib_colour_for(game.cup.leader, game.cup.current_player, game.cup.bib_colour);
    compose_scene(services, game.cup, game.wind, game.jump, game.scene_images);
    window->host.waits.clear();
    window->host.queued_ns.clear();
    state.ResumeTiming();
    const JumpRun run{services,  game.jump,    game.poses,       game.cup,
                      game.wind, game.options, game.scene_images};
    if (run_jump(run) != JumpEnd::finished) {
      state.SkipWithError("the computer's run did not finish");
      return;
    }
    const std::int64_t end = window->host.now_ns();
    // The first wait and the first sound item are the computer's pause; the frames follow.
    const std::int64_t frames_wall = end - window->host.waits.front().ended_ns;
    const std::vector<std::int64_t>& queued = window->host.queued_ns;
    const std::int64_t sound = std::accumulate(queued.begin() + 1, queued.end(), std::int64_t{0});
    state.counters["frames_wall_ms"] = static_cast<double>(frames_wall) / 1e6;
    state.counters["ratio_to_rests"] = static_cast<double>(frames_wall / (kFrames * kRestNs));
    state.counters["ratio_to_sound"] =
        static_cast<double>(frames_wall) / static_cast<double>(sound);
  }
}
BENCHMARK(BM_SdlFinishedComputerRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace framberg
