#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/host.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "shell/game.h"

namespace framberg {
namespace {

// A host that shows nothing and never waits: the benchmark measures the drawing alone.
class NullHost : public Host {
 public:
  void attach(const Screen&, Keyboard&) override {}
  void open_display() override {}
  std::int64_t now_ns() override { return 0; }
  void wait_until(std::int64_t) override {}
  void poll_events() override {}
  void idle() override {}
  void queue_sound(const SoundItem&) override {}
  void silence_sound() override {}
  TimeOfDay time_of_day() override { return {}; }
  void on_print(int, int, int, std::string_view) override {}
};

void BM_ComposeScene(benchmark::State& state) {
  NullHost host;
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
