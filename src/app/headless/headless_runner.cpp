/*
 * Plays the game from a key script on a virtual clock and leaves its pictures, logs and sound as
 * files. Control passes from the parsed options to a series of checks on the script, the paths and
 * the folders, and each refusal comes before the first deletion of an earlier output. The host is
 * then loaded with keys, clock changes and shots, the program runs, and the logs are written
 * whether it returned, stopped or ran out of time. The exit status joins two results, how the game
 * ended and whether the outputs were written whole, and a failed output outweighs the other.
 */
#include "app/headless/headless_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <istream>
#include <ostream>
#include <set>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "app/headless/bmp_writer.h"
#include "app/headless/command_line.h"
#include "app/headless/output_target.h"
#include "app/headless/results_log.h"
#include "app/headless/run_logs.h"
#include "app/headless/same_file.h"
#include "app/headless/wav_writer.h"
#include "hosts/headless/headless_host.h"
#include "runtime/cp437.h"
#include "runtime/keyboard.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "session/error_text.h"
#include "session/escape_field.h"
#include "session/key_script.h"
#include "session/script_file.h"

namespace framberg {
namespace {

// Used without --until: a script that ends at 5000 ms gets a limit of 65000 ms.
constexpr std::int64_t kDefaultRunAfterScriptNs = 60'000 * kNsPerMs;

constexpr std::string_view kUsage =
    "usage: framberg-headless [--script FILE] [--out DIR] [--data-dir DIR]\n"
    "                         [--clock HH:MM:SS.hh] [--until MS] [--wav FILE]\n"
    "                         [--results FILE]\n"
    "       framberg-headless --help | --version";

constexpr std::string_view kHelp =
    "Runs FRAMBERG LEAPERS on a virtual clock with the keys of a script, for tests\n"
    "and for checking the game from outside.\n"
    "\n"
    "  --script FILE          the key script; - (the default) is standard input\n"
    "  --out DIR              where the shots and the logs go (made if missing;\n"
    "                         default .)\n"
    "  --data-dir DIR         where the game keeps its profile files (made if\n"
    "                         missing; default the working folder)\n"
    "  --clock HH:MM:SS.hh    the time of day the game sees until a clock line\n"
    "  --until MS             end the run after MS milliseconds of virtual time\n"
    "                         (default the script's end plus 60000)\n"
    "  --wav FILE             also write the sound as a WAV file\n"
    "  --results FILE         also write every scored jump and each cup's end as\n"
    "                         JSON\n"
    "  --help                 print this and exit\n"
    "  --version              print the version and exit\n"
    "An option's value may also follow an equals sign: --out=DIR.\n"
    "\n"
    "Script lines: wait MS, key NAME (a printable character, or SPACE, ENTER, ESC,\n"
    "BACKSPACE, TAB, CTRL-C, UP, DOWN, LEFT, RIGHT, F1 ... F12), type TEXT,\n"
    "shot NAME, clock HH:MM:SS.hh (the time of day from then on), place D [NAME]\n"
    "(a key press that carries the place digit D, as a number key that typed NAME\n"
    "or nothing); # starts a comment.\n"
    "\n"
    "Outputs in DIR: NAME.bmp for each shot, transcript.tsv (every printed text) and\n"
    "sound.tsv (every tone and rest). The last line on standard output is ended,\n"
    "stopped: MESSAGE or time limit.\n"
    "\n"
    "Exit status: 0 the game ended or the time limit was reached; 1 the game\n"
    "stopped; 2 a bad option, path or script line, or an output that could not be\n"
    "written whole.\n";

// Makes the folder if it is missing; the reason it is not a folder now, empty if it is.
std::string make_folder(const std::string& dir) {
  // A failure to create is not final, so it is kept apart from the result of the look below; what
  // counts is whether a folder is there afterwards.
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  std::error_code looked;
  if (std::filesystem::is_directory(dir, looked)) return {};
  // The builds' C++ libraries report a name that a file already has by different errors.
  if (std::filesystem::exists(std::filesystem::symlink_status(dir, looked))) {
    // symlink_status does not follow links, so a link that leads nowhere counts as existing and is
    // reported this way too.
    return error_text(ENOTDIR);
  }
  // The reason the folder could not be made is told ahead of the reason it could not be looked at.
  if (made) return error_text(made.value());
  if (looked) return error_text(looked.value());
  return "not a folder";
}

// Node hands the WebAssembly build its arguments as UTF-8, with U+FFFD for each byte that is
// not; a name that would reach its file system changed is refused by every build alike.
bool carries_to_every_build(std::string_view name) {
  // U+FFFD is itself valid UTF-8, so is_utf8 alone would let it through; the three bytes are its
  // encoding. A name that really contains the character is refused too, as it cannot be told from
  // a replaced byte.
  return is_utf8(name) && name.find("\xEF\xBF\xBD") == std::string_view::npos;
}

std::string path_in(const std::string& dir, const std::string& name) {
  // An absolute name would replace dir instead of being added to it.
  return (std::filesystem::path(dir) / name).string();
}

// An earlier run's file under an output's name goes before the run, so that a run that never
// finishes cannot leave it looking like its own. Only a plain file: a device or a link to one
// named as an output stays.
void remove_earlier_output(const std::string& path) {
  // lstat looks at the name itself and not at a link's target, so S_ISREG is false for every link.
  // If nothing has the name, lstat fails and there is nothing to do.
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
}

// Resolves against the working folder at the moment of the call; on failure the reason is in error
// and the result is not to be used.
std::string absolute_path(const std::string& path, std::error_code& error) {
  return std::filesystem::absolute(path, error).string();
}

// Both the checks before the run and the writing during it take a shot's path from here, so they
// speak of the same file.
std::string shot_path(const std::string& out_dir, const ScriptShot& shot) {
  return path_in(out_dir, shot.name + ".bmp");
}

// Every file the run reads or writes, named by its option; the script read from standard input
// names none.
std::vector<NamedFile> run_files(const HeadlessOptions& options, const KeyScript& script) {
  std::vector<NamedFile> files;
  // The false marks a file that is read, so outputs_can_be_written passes over it, while
  // shared_file still sees it beside the outputs.
  if (options.script_path != "-") files.push_back({"--script", options.script_path, false});
  if (options.wav_path) files.push_back({"--wav", *options.wav_path});
  if (options.results_path) files.push_back({"--results", *options.results_path});
  // These two logs are written on every run, without an option of their own.
  for (const char* log : {"transcript.tsv", "sound.tsv"}) {
    files.push_back({"--out", path_in(options.out_dir, log)});
  }
  for (const ScriptShot& shot : script.shots) {
    files.push_back({"--out", shot_path(options.out_dir, shot)});
  }
  return files;
}

// Every output that could not be written, each named; checked before the run, so that a run
// is never played through to outputs it cannot write.
template <typename Complain>
bool outputs_can_be_written(std::span<const NamedFile> files, const Complain& complain) {
  // The loop goes on after a failure, so one attempt names all the outputs at fault.
  bool writable = true;
  std::set<std::string> checked;
  for (const NamedFile& file : files) {
    // insert gives false for a path already seen, so a path listed twice is examined and reported
    // once.
    if (!file.written || !checked.insert(file.path).second) continue;
    if (const std::string reason = output_problem(file.path); !reason.empty()) {
      complain("cannot write " + escape_field(file.path) + ": " + reason);
      writable = false;
    }
  }
  return writable;
}

// The program returned, threw GameStop, or threw TimeLimitReached.
enum class Outcome { ended, stopped, time_limit };

}  // namespace

// The last of a repeated option counts, and an option not given keeps the default from
// HeadlessOptions.
HeadlessOptions parse_headless_options(std::span<const std::string_view> args) {
  HeadlessOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Both "--out DIR" and "--out=DIR".
    auto [name, value] = option_word(args[i]);
    if (name == "--help" || name == "--version") {
      if (value) throw UsageError(std::string(name) + " takes no value");
      (name == "--help" ? options.help : options.version) = true;
      // Skips the rest of the body, which would refuse the word as unknown; later words are still
      // checked.
      continue;
    }
    const bool known = name == "--script" || name == "--out" || name == "--data-dir" ||
                       name == "--clock" || name == "--until" || name == "--wav" ||
                       name == "--results";
    // Must come before a value is taken: once i has moved, args[i] is the value and no longer the
    // option to name.
    if (!known) throw UsageError("unknown argument: " + std::string(args[i]));
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value || value->empty()) throw UsageError(std::string(name) + " needs a value");
    // The clock and the limit are not paths and have their own format checks below.
    const bool names_a_file = name != "--clock" && name != "--until";
    if (names_a_file && !carries_to_every_build(*value)) {
      throw UsageError(std::string(name) + " needs a name in UTF-8 text, without U+FFFD");
    }

    if (name == "--script") {
      options.script_path = *value;
    } else if (name == "--out") {
      options.out_dir = *value;
    } else if (name == "--data-dir") {
      options.data_dir = *value;
    } else if (name == "--clock") {
      const auto clock = parse_time_of_day(*value);
      if (!clock) throw UsageError("--clock needs HH:MM:SS.hh, not " + std::string(*value));
      options.clock = *clock;
    } else if (name == "--until") {
      options.until_ns = parse_milliseconds(*value);
      if (!options.until_ns) {
        throw UsageError("--until needs a number of milliseconds, not " + std::string(*value));
      }
    } else if (name == "--wav") {
      options.wav_path = *value;
    } else {
      // Only --results is left here. A new option needs a place in the known test and a branch
      // above this one, or its value would end up as the results path.
      options.results_path = *value;
    }
  }
  return options;
}

// Does not look at the help and version flags, which headless_main answers first. Input is read
// only when the script comes from in.
int run_headless(const HeadlessOptions& options, const GameProgram& program, std::istream& in,
                 std::ostream& out, std::ostream& err) {
  const auto complain = [&err](const std::string& message) {
    err << "framberg-headless: " << message << '\n';
  };
  auto read = read_script_file(options.script_path, in);
  // read holds either a problem as text or the finished script.
  if (const auto* problem = std::get_if<std::string>(&read)) {
    complain(*problem);
    return kExitUsage;
  }
  KeyScript script = std::move(std::get<KeyScript>(read));
  const std::vector<NamedFile> files = run_files(options, script);
  // Two outputs at one path would overwrite each other, and an output at the script's path would
  // replace the script.
  if (const std::optional<std::string> shared = shared_file(files)) {
    complain(*shared);
    return kExitUsage;
  }

  const std::string& out_dir = options.out_dir;
  const std::optional<std::string>& wav_path = options.wav_path;
  // The folder has to exist before the checks below can say anything about writing into it.
  if (const std::string reason = make_folder(out_dir); !reason.empty()) {
    complain("cannot make the folder " + escape_field(out_dir) + ": " + reason);
    return kExitUsage;
  }
  if (const std::string reason = folder_problem(out_dir); !reason.empty()) {
    complain("cannot write into the folder " + escape_field(out_dir) + ": " + reason);
    return kExitUsage;
  }
  // Without --data-dir the path stays relative, so it means the working folder.
  std::string data_dir = ".";
  if (options.data_dir) {
    if (const std::string reason = make_folder(*options.data_dir); !reason.empty()) {
      complain("cannot make the folder " + escape_field(*options.data_dir) + ": " + reason);
      return kExitUsage;
    }
    // Fixed once: the profiles stay in this folder whatever the working folder becomes.
    std::error_code error;
    data_dir = absolute_path(*options.data_dir, error);
    if (error) {
      complain("cannot find the working folder: " + error_text(error.value()));
      return kExitUsage;
    }
    // A folder whose files the game could not reach is refused before the run, as a bad path.
    if (::access(data_dir.c_str(), X_OK) != 0) {
      complain("cannot enter the folder " + escape_field(*options.data_dir) + ": " +
               error_text(errno));
      return kExitUsage;
    }
  }

  const std::string transcript = path_in(out_dir, "transcript.tsv");
  const std::string sound = path_in(out_dir, "sound.tsv");
  // The last check that can refuse the run; deleting starts with the next line.
  if (!outputs_can_be_written(files, complain)) return kExitUsage;
  remove_earlier_output(transcript);
  remove_earlier_output(sound);
  if (wav_path) remove_earlier_output(*wav_path);
  if (options.results_path) remove_earlier_output(*options.results_path);

  // A failed output is noted here and the run goes on, so one bad file does not cost the others.
  bool outputs_whole = true;
  const auto check_written = [&](const WriteResult& written, const std::string& path) {
    if (written) return;
    complain("cannot write " + escape_field(path) + ": " + written.error);
    outputs_whole = false;
  };

  // Declared before services and results, which use it, so that it is destroyed after them. The
  // shot callbacks it receives refer to check_written, which is older still and outlives it.
  HeadlessHost host(options.until_ns.value_or(script.end_ns + kDefaultRunAfterScriptNs),
                    options.clock);
  Services services(host, Files(data_dir));
  services.text.observe_prints(&host);
  ResultsLog results([&host] { return host.now_ns(); });
  if (options.results_path) services.results.observe(&results);
  for (ScriptKey& key : script.keys) {
    // Moves the text out of script.keys, so the script's keys are spent after this loop.
    host.add_key(key.at_ns, KeyPress{std::move(key.key), key.place_digit});
  }
  for (const ScriptClock& clock : script.clocks) host.add_clock(clock.at_ns, clock.time);
  for (const ScriptShot& shot : script.shots) {
    std::string path = shot_path(out_dir, shot);
    // Done before the run, so a shot that the run ends too early to take leaves no old picture
    // behind.
    remove_earlier_output(path);
    // The path is moved into the callback because the loop's own variable is gone by the time the
    // shot is taken.
    host.add_checkpoint(shot.at_ns, [&check_written, path = std::move(path)](const Screen& screen) {
      check_written(write_bmp(path, screen), path);
    });
  }

  Outcome outcome = Outcome::ended;
  std::string stop_message;
  try {
    program(services);
  } catch (const GameStop& stop) {
    outcome = Outcome::stopped;
    stop_message = stop.what();
    // Standard error names the file a stop concerns; the screen keeps the game's own words.
    err << "framberg-headless: " << escape_field(stop_report(stop)) << '\n';
    // This goes through services.text, whose prints the host observes, so it has to come before
    // the transcript is written below.
    if (host.display_open()) show_stop_message(services.text, stop_message);
  } catch (const TimeLimitReached&) {
    outcome = Outcome::time_limit;
  }

  check_written(write_transcript(transcript, host.prints()), transcript);
  check_written(write_sound_log(sound, host.sounds()), sound);
  if (wav_path) {
    std::int64_t end_ns = host.now_ns();
    // A tone may last beyond the moment the run ended: with the clock at 5000 ms and a tone that
    // ends at 5200 ms, the sound file runs to 5200 ms.
    for (const SoundItem& item : host.sounds()) end_ns = std::max(end_ns, item.end_ns);
    check_written(write_wav(*wav_path, host.sounds(), end_ns), *wav_path);
  }
  if (options.results_path) {
    check_written(write_results(*options.results_path, results), *options.results_path);
  }

  // Reaching the time limit keeps this status too; only a stop changes it.
  int status = kExitEnded;
  switch (outcome) {
    case Outcome::ended:
      out << "ended\n";
      break;
    case Outcome::stopped:
      // These are the game's own words, while standard error got the fuller stop_report.
      out << "stopped: " << stop_message << '\n';
      status = kExitStopped;
      break;
    case Outcome::time_limit:
      out << "time limit\n";
      break;
  }
  // Flushing brings a write error to light now, while it can still change the status.
  if (!out.flush()) {
    complain("cannot write standard output");
    outputs_whole = false;
  }
  // A stopped game whose log could not be written therefore returns kExitUsage, not kExitStopped.
  return outputs_whole ? status : kExitUsage;
}

int headless_main(std::span<const std::string_view> args, const GameProgram& program,
                  std::istream& in, std::ostream& out, std::ostream& err) {
  HeadlessOptions options;
  try {
    options = parse_headless_options(args);
  } catch (const UsageError& error) {
    // The message may quote a word from the command line, so it is escaped before it is shown.
    err << "framberg-headless: " << escape_field(error.what()) << '\n' << kUsage << '\n';
    return kExitUsage;
  }
  // Given both flags, help wins; neither reads a script or touches a folder.
  if (options.help) {
    out << kUsage << "\n\n" << kHelp << std::flush;
    // Tested after the flush, so help that could not be written does not count as success.
    return out ? kExitEnded : kExitUsage;
  }
  if (options.version) {
    out << "framberg-headless " << FRAMBERG_VERSION << '\n' << std::flush;
    return out ? kExitEnded : kExitUsage;
  }
  return run_headless(options, program, in, out, err);
}

}  // namespace framberg
