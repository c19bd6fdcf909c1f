// framberg-headless: the game on a virtual clock, driven by a key script.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/headless/headless_runner.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return framberg::headless_main(args, framberg::run_game, std::cin, std::cout, std::cerr);
}
