// framberg: the game in a window, full screen at first.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/data_folder.h"
#include "app/framberg_options.h"
#include "app/framberg_settings.h"
#include "app/game_icon.h"
#include "app/headless/run_logs.h"
#include "app/headless/same_file.h"
#include "app/session_files.h"
#include "app/stop_notice.h"
#include "hosts/common/display_settings.h"
#include "hosts/common/window_settings.h"
#include "hosts/sdl/sdl_display.h"
#include "hosts/sdl/sdl_host.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "session/daily_cup.h"
#include "session/escape_field.h"
#include "session/session_keys.h"
#include "shell/program.h"

namespace {

// After a stop the message stays on the screen this long, or until a key is pressed.
constexpr std::int64_t kStopMessageNs = 5'000'000'000;

// The window's icon: one of the package's sizes, as large as a desktop's list of windows shows.
constexpr int kWindowIconSide = 64;

void report(const std::string& text) { std::cerr << framberg::program_lines("framberg", text); }

// A stop before the window opened (a broken profile) opens it to show the message: started from
// the desktop, the game has no terminal where standard error would be read.
void show_stop(framberg::SdlHost& host, framberg::Services& services, const std::string& message) {
  if (!host.display_open()) {
    try {
      services.open_screen();
    } catch (const framberg::GameStop& no_window) {
      // The stop may be the window's own failure, already reported: said once.
      if (message != no_window.what()) report(framberg::stop_report(no_window));
      return;
    }
  }
  host.silence_sound();
  framberg::show_stop_message(services.text, message);
  // Keys typed before the stop do not count.
  while (!services.keys.empty()) services.keys.poll_key();
  // On the wall clock: a recorded session's clock hardly moves while a key loop spins.
  const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(kStopMessageNs);
  while (std::chrono::steady_clock::now() < until && services.keys.poll_key().empty()) {
  }
}

// Makes the data folder the game keeps its profiles in, with its parents; a stop when there is
// none to be had or its files cannot be reached.
void make_data_folder(const std::optional<std::string>& folder) {
  if (!folder) {
    framberg::stop("HOME is not set and the user database names no home folder");
  }
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (!error && ::access(folder->c_str(), X_OK) != 0) {
    error.assign(errno, std::generic_category());
  }
  if (error) framberg::stop("Cannot use the data folder: " + error.message(), *folder);
}

// A daily session's own file in the data folder, by the UTC day and moment it started.
std::string daily_session_name(std::int64_t unix_seconds) {
  const std::int64_t seconds = unix_seconds % 86400;
  char moment[16];
  std::snprintf(moment, sizeof moment, "%02d%02d%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return "daily-" + framberg::date_text(framberg::utc_date_of(unix_seconds)) + "-" + moment +
         ".keys";
}

// The files of the session, each named by its option.
std::vector<framberg::NamedFile> session_files(const framberg::FrambergOptions& options) {
  std::vector<framberg::NamedFile> files;
  if (options.play_path) files.push_back({"--play", *options.play_path, false});
  if (options.record_path) files.push_back({"--record", *options.record_path});
  if (options.transcript_path) files.push_back({"--transcript", *options.transcript_path});
  return files;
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
  // The day is fixed at the start: a cup played past midnight stays that day's.
  const std::int64_t started = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
  const framberg::CivilDate today = framberg::utc_date_of(started);
  const std::optional<std::string> folder =
      framberg::data_folder(options.data_dir, framberg::process_environment());
  if (options.daily && !options.record_path && folder) {
    options.record_path = (std::filesystem::path(*folder) / daily_session_name(started)).string();
  }
  // Two of the session's files that are one would spoil each other.
  if (const auto shared = framberg::shared_file(session_files(options))) {
    std::cerr << "framberg: " << *shared << '\n';
    return framberg::kExitBadOption;
  }
  // A session to play is read and checked whole first: a bad line is refused as a bad option.
  std::optional<framberg::SessionPlayback> playback;
  if (options.play_path) {
    std::string error;
    playback = framberg::read_playback(*options.play_path, error);
    if (!playback) {
      std::cerr << "framberg: " << error << '\n';
      return framberg::kExitBadOption;
    }
  }
  std::unique_ptr<framberg::SessionFile> record;
  std::unique_ptr<framberg::SessionFile> transcript;
  int status = 0;
  try {
    // Without a display the game would run unseen: it stops before it writes anything.
    framberg::check_display();
    if (options.daily) make_data_folder(folder);
    // The session's files are made before the window opens, from the folder the game started
    // in; one that cannot be made is a bad option value.
    for (auto [path, file] : {std::pair{&options.record_path, &record},
                              std::pair{&options.transcript_path, &transcript}}) {
      if (!*path) continue;
      std::string error;
      *file = framberg::SessionFile::create(**path, error);
      if (!*file) {
        std::cerr << "framberg: cannot write " << framberg::escape_field(**path) << ": " << error
                  << '\n';
        return framberg::kExitBadOption;
      }
    }
    // settings.cfg, then the options, which win for this run.
    const framberg::KeptSettings kept = framberg::read_kept_settings();
    framberg::WindowSettings settings;
    framberg::apply_record(kept.record, settings);
    framberg::DisplaySettings& display = settings.display;
    if (options.full_screen) display.full_screen = *options.full_screen;
    if (options.scale) display.scale = framberg::scale_named(*options.scale).value();
    if (options.volume) settings.sound.volume = *options.volume;
    if (options.mute) settings.sound.mute = true;
    framberg::SdlHost host(settings, [&kept](const auto& start, const auto& now) {
      framberg::keep_settings(kept, start, now);
    });
    host.set_icon(framberg::game_icon(kWindowIconSide));
    if (record || playback) {
      std::optional<framberg::SessionRecorder> recorder;
      if (record) {
        record->write(std::string("# framberg ") + FRAMBERG_VERSION +
                      ": a session recorded in the window, for framberg --play or\n"
                      "# framberg-headless --script\n");
        if (options.daily) record->write("# the daily cup of " + framberg::date_text(today) + "\n");
        recorder.emplace([file = record.get()](std::string_view text) { file->write(text); });
      }
      host.use_session(framberg::SessionKeys(std::move(playback), std::move(recorder)));
    }
    if (options.daily) host.fix_time_of_day(framberg::daily_clock(today));
    // A folder that cannot be had is a stop the window shows, once the services are there; no
    // file is touched before it.
    framberg::Services services(host, framberg::Files(folder.value_or(std::string())));
    if (transcript) {
      host.on_each_print([file = transcript.get()](const framberg::PrintRecord& print) {
        file->write(framberg::transcript_row(print));
      });
      services.text.observe_prints(&host);
    }
    try {
      make_data_folder(folder);
      framberg::run_game(services);
    } catch (const framberg::GameStop& stop) {
      const framberg::StopNotice notice = framberg::stop_notice(stop, folder.value_or(""));
      report(notice.text);
      try {
        show_stop(host, services, stop.what());
      } catch (const framberg::QuitRequested&) {
        // Closing the window only ends the message early.
      }
      // The game's own words, then what the player can do about them where they will see it:
      // started from the desktop, nobody reads standard error.
      if (notice.for_the_desktop) host.show_message(framberg::kStopNoticeTitle, notice.text);
      status = 1;
    }
  } catch (const framberg::GameStop& stop) {
    report(framberg::stop_report(stop));
    status = 1;
  } catch (const framberg::QuitRequested&) {
  }
  // The host is gone, and with it the recording's last line: the files are complete.
  for (auto [path, file] : {std::pair{&options.record_path, &record},
                            std::pair{&options.transcript_path, &transcript}}) {
    if (*file && !(*file)->close()) {
      std::cerr << "framberg: cannot write " << framberg::escape_field(**path) << " whole\n";
      if (status == 0) status = framberg::kExitBadOption;
    } else if (*file && path == &options.record_path && options.daily) {
      std::cout << "framberg: the daily cup of " << framberg::date_text(today) << " is recorded in "
                << framberg::escape_field(**path) << '\n';
    }
  }
  return status;
}
