#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/host.h"

namespace framberg {

struct Services;

inline constexpr int kExitEnded = 0;  // also after the time limit
inline constexpr int kExitStopped = 1;
// Also when an output could not be written whole; the run itself has ended by then.
inline constexpr int kExitUsage = 2;

// framberg-headless [--script FILE] [--out DIR] [--data-dir DIR] [--clock HH:MM:SS.hh]
//                   [--until MS] [--wav FILE] [--results FILE]
// framberg-headless --help | --version
struct HeadlessOptions {
  std::string script_path = "-";  // "-": standard input
  std::string out_dir = ".";
  // Where the game keeps its profile files; absent: the working folder. Made if missing.
  std::optional<std::string> data_dir;
  TimeOfDay clock;
  std::optional<std::int64_t> until_ns;  // absent: the script's end plus 60 s
  std::optional<std::string> wav_path;
  std::optional<std::string> results_path;  // the cups as scored, as JSON (results_log.h)
  bool help = false;                        // print the usage and the options, run nothing
  bool version = false;                     // print the version, run nothing
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option, a missing or malformed value, or a stray argument.
HeadlessOptions parse_headless_options(std::span<const std::string_view> args);

// The game, run on the services the runner sets up.
using GameProgram = std::function<void(Services&)>;

// Runs the program on the virtual clock with the script's keys, in the data folder, writes the
// shots and the logs into the output folder, and ends standard output with "ended",
// "stopped: MESSAGE" or "time limit". Returns the exit status. Every path is taken as seen from
// the working folder, which the run leaves as it is: runs in several threads at once, each on its
// own folders, do not meet. Messages that quote a path or a script escape it as escape_field does.
int run_headless(const HeadlessOptions& options, const GameProgram& program, std::istream& in,
                 std::ostream& out, std::ostream& err);

// The whole command: the options (arguments without the program name), then the run.
int headless_main(std::span<const std::string_view> args, const GameProgram& program,
                  std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace framberg
