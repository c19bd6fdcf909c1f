#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "bench_host.h"
#include "runtime/sound.h"

namespace framberg {
namespace {

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A host on the real clock that only waits: how closely a run of foreground rests keeps to
// the queue's timeline depends on Sound's bookkeeping and on how the wait sleeps.
class WaitingHost : public bench::InstantHost {
 public:
  // spin_ns: the last stretch of a wait is spent yielding instead of sleeping.
  explicit WaitingHost(std::int64_t spin_ns) : spin_ns_(spin_ns) {}

  std::int64_t now_ns() override { return steady_ns(); }
  void wait_until(std::int64_t t_ns) override {
    const std::int64_t sleep_until = t_ns - spin_ns_;
    if (steady_ns() < sleep_until) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(sleep_until - steady_ns()));
    }
    while (steady_ns() < t_ns) std::this_thread::yield();
  }

 private:
  std::int64_t spin_ns_;
};

// One finished jump: 287 frames of "mft180p64" with no drawing, ideally 287 x 12 periods
// (5911.35 ms). Reports how far the run went past that.
void BM_JumpFrameRests(benchmark::State& state) {
  constexpr int kFrames = 287;
  const long double ideal_ns = kFrames * 12 * 2048e9L / 1193182;
  WaitingHost host(state.range(0));
  Sound sound(host);
  double excess_ms = 0;
  for (auto _ : state) {
    const std::int64_t start = steady_ns();
    for (int frame = 0; frame < kFrames; ++frame) sound.play_music("mft180p64");
    excess_ms += static_cast<double>((steady_ns() - start - ideal_ns) / 1e6L);
  }
  state.counters["ideal_ms"] = static_cast<double>(ideal_ns / 1e6L);
  state.counters["excess_ms"] = benchmark::Counter(excess_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JumpFrameRests)
    ->ArgName("spin_ns")
    ->Arg(0)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace framberg
