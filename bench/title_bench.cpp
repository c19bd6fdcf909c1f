#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "shell/game.h"
#include "shell/title.h"

namespace framberg {
namespace {

// The title draws without waiting, sounding or polling: a host that only counts time is enough.
class DrawingOnlyHost : public Host {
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

void BM_DrawTitle(benchmark::State& state) {
  DrawingOnlyHost host;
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
