// framberg_sdl_jump_probe [nearest|integer|sharp] [--window]: opens the game's window as framberg
// does (full screen unless --window) and runs one finished computer jump in it, drawing and
// showing every frame, then prints what the whole process cost over the jump:
//   cpu_percent  user and system time of all its threads, in % of one core's wall time
//   wall_ms      the jump's wall time
//   vmhwm_kb     peak resident memory since the start (VmHWM)
//   threads      threads at the end of the jump
// Run it under an X server; SDL_AUDIODRIVER=dummy where there is no sound device.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cup/bib.h"
#include "cup/wind.h"
#include "game/game_state.h"
#include "hosts/sdl/sdl_host.h"
#include "jump/jump.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "scene/scene.h"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A "Name:   value kB" line of /proc/self/status, as its number.
long status_field(std::string_view name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
        line[name.size()] == ':') {
      return std::stol(line.substr(name.size() + 1));
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  framberg::DisplaySettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--window") {
      settings.full_screen = false;
    } else if (const std::optional<framberg::Scale> scale = framberg::scale_named(argument)) {
      settings.scale = *scale;
    } else {
      std::fprintf(stderr, "usage: framberg_sdl_jump_probe [nearest|integer|sharp] [--window]\n");
      return 2;
    }
  }
  framberg::SdlHost host(settings);
  framberg::Services services(host, framberg::Files("."));
  auto game = std::make_unique<framberg::GameState>();
  try {
    services.open_screen();
    game->options.one_player = 1;
    game->cup.current_player = 2;
    game->cup.jumper_name = "PLAYER 2";
    game->cup.jumper_suit_colour = 32;
    framberg::reset_jump_state(game->jump);
    // The turn's scene as the cup sets it up: the wind stepped, the bib settled.
    framberg::step_wind(game->wind, services.random, game->options, game->cup);
    game->cup.bib_colour =
        framberg::bib_colour_for(game->cup.leader, game->cup.current_player, game->cup.bib_colour);
    framberg::compose_scene(services, game->cup, game->wind, game->jump, game->scene_images);
    const auto began = std::chrono::steady_clock::now();
    const double cpu_began = cpu_seconds();
    const framberg::JumpRun run{services,   game->jump,    game->poses,       game->cup,
                                game->wind, game->options, game->scene_images};
    if (framberg::run_jump(run) != framberg::JumpEnd::finished) {
      std::fprintf(stderr, "the computer's run did not finish\n");
      return 1;
    }
    const double cpu = cpu_seconds() - cpu_began;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("cpu_percent %.1f\nwall_ms %.0f\nvmhwm_kb %ld\nthreads %ld\n", 100 * cpu / wall,
                1000 * wall, status_field("VmHWM"), status_field("Threads"));
  } catch (const framberg::GameStop& stop) {
    std::fprintf(stderr, "%s\n", stop.what());
    return 1;
  }
  return 0;
}
