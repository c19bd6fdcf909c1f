// framberg_sdl_startup_probe [START_NS]: starts the window game as framberg does, in the working
// folder, and ends at the maker's mark, printing how long it took to reach three moments:
//   plate      the mark's plate is drawn and its first rest ("p5") begins: the window is open
//   first_p64  the rest after it ("p64") begins
//   frame      the animation's first frame is drawn and its "p64" rest begins
// counted from START_NS, the wall clock in nanoseconds since the epoch when the program was
// started (`date +%s%N` just before it), or else from the start of main.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "shell/program.h"

namespace {

std::int64_t wall_clock_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The real host, ending the game when the third wait begins.
class StartupProbeHost : public framberg::SdlHost {
 public:
  void wait_until(std::int64_t t_ns) override {
    waits_begun_ns.push_back(wall_clock_ns());
    if (waits_begun_ns.size() == 3) throw framberg::QuitRequested{};
    SdlHost::wait_until(t_ns);
  }

  std::vector<std::int64_t> waits_begun_ns;
};

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t start_ns = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : wall_clock_ns();
  StartupProbeHost host;
  framberg::Services services(host, framberg::Files("."));
  try {
    framberg::run_game(services);
  } catch (const framberg::QuitRequested&) {
  } catch (const framberg::GameStop& stop) {
    std::fprintf(stderr, "%s\n", stop.what());
    return 1;
  }
  if (host.waits_begun_ns.size() != 3) return 1;
  const char* names[] = {"plate", "first_p64", "frame"};
  for (std::size_t i = 0; i < 3; ++i) {
    std::printf("%s %.1f ms\n", names[i],
                static_cast<double>(host.waits_begun_ns[i] - start_ns) / 1e6);
  }
  return 0;
}
