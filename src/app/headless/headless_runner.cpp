#include "app/headless/headless_runner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <system_error>

#include "app/headless/bmp_writer.h"
#include "app/headless/key_script.h"
#include "app/headless/run_logs.h"
#include "app/headless/wav_writer.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/stop.h"

namespace framberg {
namespace {

constexpr std::int64_t kDefaultRunAfterScriptNs = 60'000 * kNsPerMs;

constexpr std::string_view kUsage =
    "usage: framberg-headless [--script FILE] [--out DIR] [--clock HH:MM:SS.hh] [--until MS] "
    "[--wav FILE]";

std::optional<int> two_digit_field(std::string_view text, int highest) {
  if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
      !std::isdigit(static_cast<unsigned char>(text[1]))) {
    return std::nullopt;
  }
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  return value <= highest ? std::optional(value) : std::nullopt;
}

bool read_script(const std::string& path, std::istream& in, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string path_in(const std::string& dir, const std::string& name) {
  return (std::filesystem::path(dir) / name).string();
}

enum class Outcome { ended, stopped, time_limit };

}  // namespace

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) {
    return std::nullopt;
  }
  const auto hours = two_digit_field(text.substr(0, 2), 23);
  const auto minutes = two_digit_field(text.substr(3, 2), 59);
  const auto seconds = two_digit_field(text.substr(6, 2), 59);
  const auto hundredths = text.size() == 11 ? two_digit_field(text.substr(9, 2), 99) : 0;
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  return TimeOfDay{*hours, *minutes, *seconds, *hundredths};
}

HeadlessOptions parse_headless_options(std::span<const std::string_view> args) {
  HeadlessOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> value;
    // Both "--out DIR" and "--out=DIR".
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const bool known = name == "--script" || name == "--out" || name == "--clock" ||
                       name == "--until" || name == "--wav";
    if (!known) throw UsageError("unknown argument: " + std::string(args[i]));
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value || value->empty()) throw UsageError(std::string(name) + " needs a value");

    if (name == "--script") {
      options.script_path = *value;
    } else if (name == "--out") {
      options.out_dir = *value;
    } else if (name == "--clock") {
      const auto clock = parse_time_of_day(*value);
      if (!clock) throw UsageError("--clock needs HH:MM:SS.hh, not " + std::string(*value));
      options.clock = *clock;
    } else if (name == "--until") {
      options.until_ns = parse_milliseconds(*value);
      if (!options.until_ns) {
        throw UsageError("--until needs a number of milliseconds, not " + std::string(*value));
      }
    } else {
      options.wav_path = *value;
    }
  }
  return options;
}

int run_headless(const HeadlessOptions& options, const GameProgram& program, std::istream& in,
                 std::ostream& out, std::ostream& err) {
  std::string script_text;
  if (!read_script(options.script_path, in, script_text)) {
    err << "framberg-headless: cannot read the script " << options.script_path << '\n';
    return kExitUsage;
  }
  KeyScript script;
  try {
    script = parse_key_script(script_text);
  } catch (const KeyScriptError& error) {
    err << "framberg-headless: " << options.script_path << ", " << error.what() << '\n';
    return kExitUsage;
  }
  std::error_code error;
  std::filesystem::create_directories(options.out_dir, error);
  if (!std::filesystem::is_directory(options.out_dir)) {
    err << "framberg-headless: cannot make the folder " << options.out_dir << '\n';
    return kExitUsage;
  }

  HeadlessHost host(options.until_ns.value_or(script.end_ns + kDefaultRunAfterScriptNs),
                    options.clock);
  Platform platform(host);
  for (ScriptKey& key : script.keys) host.add_key(key.at_ns, std::move(key.key));
  for (const ScriptShot& shot : script.shots) {
    host.add_checkpoint(shot.at_ns, [&err, path = path_in(options.out_dir, shot.name + ".bmp")](
                                        const Screen& screen) {
      if (!write_bmp(path, screen)) err << "framberg-headless: cannot write " << path << '\n';
    });
  }

  Outcome outcome = Outcome::ended;
  std::string stop_message;
  try {
    program(platform);
  } catch (const GameStop& stop) {
    outcome = Outcome::stopped;
    stop_message = stop.what();
    if (host.display_open()) show_stop_message(platform.text, stop_message);
  } catch (const TimeLimitReached&) {
    outcome = Outcome::time_limit;
  }

  const auto write_log = [&err](bool written, const std::string& path) {
    if (!written) err << "framberg-headless: cannot write " << path << '\n';
  };
  const std::string transcript = path_in(options.out_dir, "transcript.tsv");
  write_log(write_transcript(transcript, host.prints()), transcript);
  const std::string sound = path_in(options.out_dir, "sound.tsv");
  write_log(write_sound_log(sound, host.sounds()), sound);
  if (options.wav_path) {
    std::int64_t end_ns = host.now_ns();
    for (const SoundItem& item : host.sounds()) end_ns = std::max(end_ns, item.end_ns);
    write_log(write_wav(*options.wav_path, host.sounds(), end_ns), *options.wav_path);
  }

  switch (outcome) {
    case Outcome::ended:
      out << "ended\n";
      return kExitEnded;
    case Outcome::stopped:
      out << "stopped: " << stop_message << '\n';
      return kExitStopped;
    case Outcome::time_limit:
      out << "time limit\n";
      return kExitEnded;
  }
  return kExitEnded;
}

int headless_main(std::span<const std::string_view> args, const GameProgram& program,
                  std::istream& in, std::ostream& out, std::ostream& err) {
  HeadlessOptions options;
  try {
    options = parse_headless_options(args);
  } catch (const UsageError& error) {
    err << "framberg-headless: " << error.what() << '\n' << kUsage << '\n';
    return kExitUsage;
  }
  return run_headless(options, program, in, out, err);
}

}  // namespace framberg
