// framberg: the game in a window, full screen at first.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/data_folder.h"
#include "app/framberg_options.h"
#include "app/headless/escape_field.h"
#include "platform/platform.h"
#include "platform/sdl/display_settings.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_host.h"
#include "platform/stop.h"
#include "shell/program.h"

namespace {

// After a stop the message stays on the screen this long, or until a key is pressed.
constexpr std::int64_t kStopMessageNs = 5'000'000'000;

// A stop before the window opened (a broken profile) opens it to show the message: started from
// the desktop, the game has no terminal where standard error would be read.
void show_stop(framberg::SdlHost& host, framberg::Platform& platform, const std::string& message) {
  if (!host.display_open()) {
    try {
      platform.open_screen();
    } catch (const framberg::GameStop& no_window) {
      std::cerr << framberg::stop_report(no_window) << '\n';
      return;
    }
  }
  host.silence_sound();
  framberg::show_stop_message(platform.text, message);
  // Keys typed before the stop do not count.
  while (!platform.keys.empty()) platform.keys.poll_key();
  const std::int64_t until = host.now_ns() + kStopMessageNs;
  while (host.now_ns() < until && platform.keys.poll_key().empty()) {
  }
}

// The game keeps its profiles in the working folder: makes the data folder, with its parents,
// and works there.
void enter_data_folder(const std::optional<std::string>& data_dir) {
  const std::optional<std::string> folder =
      framberg::data_folder(data_dir, framberg::process_environment());
  if (!folder) {
    framberg::stop("HOME is not set and the user database names no home folder");
  }
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (!error && ::chdir(folder->c_str()) != 0) error.assign(errno, std::generic_category());
  if (error) framberg::stop("Cannot use the data folder: " + error.message(), *folder);
}

}  // namespace

int main(int argc, char** argv) {
  // The options come first: a bad one, --help or --version opens no window and touches no file.
  framberg::FrambergOptions options;
  try {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    options = framberg::parse_framberg_options(args);
  } catch (const framberg::OptionError& error) {
    std::cerr << "framberg: " << framberg::escape_field(error.what()) << '\n'
              << framberg::framberg_usage() << '\n';
    return framberg::kExitBadOption;
  }
  if (options.help || options.version) {
    std::cout << (options.help ? framberg::framberg_help() : framberg::framberg_version())
              << std::flush;
    return std::cout ? 0 : framberg::kExitBadOption;
  }
  try {
    // Without a display the game would run unseen: it stops before it writes anything.
    framberg::check_display();
    framberg::DisplaySettings display;
    if (options.full_screen) display.full_screen = *options.full_screen;
    if (options.scale) display.scale = framberg::scale_named(*options.scale).value();
    framberg::SdlHost host(display);
    framberg::Platform platform(host);
    try {
      enter_data_folder(options.data_dir);
      framberg::run_game(platform);
    } catch (const framberg::GameStop& stop) {
      std::cerr << framberg::stop_report(stop) << '\n';
      try {
        show_stop(host, platform, stop.what());
      } catch (const framberg::QuitRequested&) {
        // Closing the window only ends the message early.
      }
      return 1;
    }
  } catch (const framberg::GameStop& stop) {
    std::cerr << framberg::stop_report(stop) << '\n';
    return 1;
  } catch (const framberg::QuitRequested&) {
  }
  return 0;
}
