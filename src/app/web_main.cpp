// The game in a web page. The page (web/page.js) calls the exported functions below to read
// what the tests compare with the headless runner.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "app/headless/headless_runner.h"
#include "app/headless/run_logs.h"
#include "hosts/web/page_contract.h"
#include "hosts/web/web_host.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "session/key_script.h"
#include "session/script_file.h"
#include "session/session_recorder.h"
#include "shell/program.h"

namespace {

framberg::WebHost* g_host = nullptr;

// The page's ?clock=, if any; one that is no time of day is said on the console and left out.
std::optional<framberg::TimeOfDay> clock_parameter() {
  char buffer[64];
  const int length = page_clock_parameter(buffer, sizeof buffer);
  if (length <= 0) return std::nullopt;
  const std::string_view text(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
  const auto clock = framberg::parse_time_of_day(text);
  if (!clock) {
    std::cerr << "framberg: ?clock= needs HH:MM:SS.hh, not " << framberg::escape_field(text)
              << "; the real time of day seeds the game\n";
  }
  return clock;
}

// The session so far as a key script, into `recorder`: each key, and each time of day a seed
// read where it differs from the one before, at its time on the game's clock.
void record_session(framberg::SessionRecorder& recorder) {
  const auto& keys = g_host->keys();
  const auto& clocks = g_host->clocks();
  std::size_t next_key = 0;
  std::size_t next_clock = 0;
  std::optional<framberg::TimeOfDay> in_force;
  while (next_key < keys.size() || next_clock < clocks.size()) {
    // A key and a seed at the same time keep the order they came in: the key that starts a cup
    // comes before the seed it makes.
    const bool key_first =
        next_clock == clocks.size() ||
        (next_key < keys.size() && keys[next_key].at_ns <= clocks[next_clock].at_ns);
    if (key_first) {
      const auto& key = keys[next_key++];
      recorder.press(key.at_ns, {key.key, key.place_digit});
    } else {
      const auto& clock = clocks[next_clock++];
      if (in_force == clock.time) continue;
      recorder.clock(clock.at_ns, clock.time);
      in_force = clock.time;
    }
  }
}

std::string session_script() {
  std::string text;
  framberg::SessionRecorder recorder([&text](std::string_view line) { text += line; });
  record_session(recorder);
  return text;
}

std::string page_script() {
  std::string text(static_cast<std::size_t>(page_script_bytes()) + 1, '\0');
  page_script_copy(text.data(), static_cast<int>(text.size()));
  text.pop_back();
  return text;
}

// The page's script as a recording to play; throws KeyScriptError for a bad line.
framberg::SessionPlayback recording_of(const std::string& text) {
  return framberg::playback_of(framberg::parse_key_script(text));
}

}  // namespace

extern "C" {

// transcript.tsv of the session so far, as framberg-headless writes it.
EMSCRIPTEN_KEEPALIVE const char* framberg_transcript() {
  static std::string text;
  text.clear();
  if (g_host == nullptr) return text.c_str();
  for (const auto& print : g_host->prints()) text += framberg::transcript_row(print);
  return text.c_str();
}

// Each print's and each key's time on the game's clock and on the page's, in ms, a line each
// ("print" or "key", then the two times): how far the page fell behind the game.
EMSCRIPTEN_KEEPALIVE const char* framberg_clock_log() {
  static std::string text;
  text.clear();
  if (g_host == nullptr) return text.c_str();
  const auto& prints = g_host->prints();
  for (std::size_t i = 0; i < prints.size(); ++i) {
    text += "print " + framberg::script_milliseconds(prints[i].at_ns) + ' ' +
            framberg::script_milliseconds(g_host->print_page_ns()[i]) + '\n';
  }
  for (const auto& key : g_host->keys()) {
    text += "key " + framberg::script_milliseconds(key.at_ns) + ' ' +
            framberg::script_milliseconds(key.page_ns) + '\n';
  }
  return text.c_str();
}

// The game's clock now, in ms.
EMSCRIPTEN_KEEPALIVE double framberg_game_ms() {
  return g_host == nullptr ? 0 : static_cast<double>(g_host->now_ns()) / framberg::kNsPerMs;
}

// The keys and the seeds' times of day of the session so far as a key script:
// framberg-headless plays it again.
EMSCRIPTEN_KEEPALIVE const char* framberg_key_log() {
  static std::string text;
  text.clear();
  if (g_host != nullptr) text = session_script();
  return text.c_str();
}

// The session so far as the page saves it: the key log, running on to the game's time now, so
// that a page playing it hands over to the player where this one is.
EMSCRIPTEN_KEEPALIVE const char* framberg_session_file() {
  static std::string text;
  text.clear();
  if (g_host == nullptr) return text.c_str();
  text = "# A session of FRAMBERG LEAPERS, saved by its web page.\n";
  framberg::SessionRecorder recorder([](std::string_view line) { text += line; });
  record_session(recorder);
  recorder.end(g_host->now_ns());
  return text.c_str();
}

// Whether the page's script would play: "" or the message that names its first bad line.
EMSCRIPTEN_KEEPALIVE const char* framberg_check_script() {
  static std::string message;
  message.clear();
  try {
    recording_of(page_script());
  } catch (const framberg::KeyScriptError& error) {
    message = error.what();
  }
  return message.c_str();
}
}

int main() {
  // The profiles live in the browser's storage, mounted here by the page.
  if (::chdir("/data") != 0) std::cerr << "framberg: no storage for the profiles\n";
  framberg::WebHost host(clock_parameter());
  g_host = &host;
  framberg::Services services(host);
  if (page_script_bytes() > 0) {
    try {
      host.play(recording_of(page_script()));
      page_play_started();
    } catch (const framberg::KeyScriptError& error) {
      page_play_refused(error.what());
    }
  }
  try {
    framberg::run_game(services);
  } catch (const framberg::GameStop& stop) {
    std::cerr << framberg::stop_report(stop) << '\n';
    host.silence_sound();
    // As the other hosts do: the message below the last picture, and beside it on the page.
    if (host.display_open()) {
      framberg::show_stop_message(services.text, stop.what());
      host.show_screen();
    }
    page_stopped(stop.what());
    return 1;
  }
  page_ended();
  return 0;
}
