// The game in a web page. The page (web/page.js) calls the exported functions below to read
// what the tests compare with the headless runner.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/headless/headless_runner.h"
#include "app/headless/key_script.h"
#include "app/headless/run_logs.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/stop.h"
#include "platform/web/web_host.h"
#include "shell/program.h"

namespace {

framberg::WebHost* g_host = nullptr;

EM_JS(int, page_clock_parameter, (char* buffer, int size), {
  const value = new URLSearchParams(location.search).get("clock") || "";
  stringToUTF8(value, buffer, size);
  return lengthBytesUTF8(value);
});
EM_JS(void, page_stopped, (const char* message), { Module.page.stopped(UTF8ToString(message)); });
EM_JS(void, page_ended, (), { Module.page.ended(); });
// The text of a recorded session the page hands over: the one to play from the start, or one the
// player picked, to be checked.
EM_JS(int, page_script_bytes, (), { return lengthBytesUTF8(Module.page.script || ""); });
EM_JS(void, page_script_copy, (char* buffer, int size),
      { stringToUTF8(Module.page.script || "", buffer, size); });
EM_JS(void, page_play_started, (), { Module.page.playStarted(); });
EM_JS(void, page_play_refused, (const char* message),
      { Module.page.playRefused(UTF8ToString(message)); });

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

std::string milliseconds(std::int64_t ns) {
  std::string fraction = std::to_string(ns % framberg::kNsPerMs);
  fraction.insert(0, 6 - fraction.size(), '0');
  return std::to_string(ns / framberg::kNsPerMs) + "." + fraction;
}

// A key's name in a key script; "" for a press that typed nothing.
std::string key_name(const std::string& key) {
  if (key.empty()) return {};
  for (const framberg::NamedKey& named : framberg::NamedKeyTable) {
    if (named.key == key) return std::string(named.name);
  }
  return framberg::cp437_to_utf8(static_cast<std::uint8_t>(key.front()));
}

// A key press as a key-script line.
std::string script_line(const framberg::WebHost::LoggedKey& key) {
  if (key.place_digit == 0) return "key " + key_name(key.key);
  const std::string name = key_name(key.key);
  return std::string("place ") + key.place_digit + (name.empty() ? "" : " " + name);
}

std::string clock_line(const framberg::TimeOfDay& time) {
  char text[32];
  std::snprintf(text, sizeof text, "clock %02d:%02d:%02d.%02d", time.hours, time.minutes,
                time.seconds, time.hundredths);
  return text;
}

bool same_time(const framberg::TimeOfDay& a, const framberg::TimeOfDay& b) {
  return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds &&
         a.hundredths == b.hundredths;
}

// The session so far as a key script: each key, and each time of day a seed read where it
// differs from the one before, at its time on the game's clock.
std::string session_script() {
  std::string text;
  const auto& keys = g_host->keys();
  const auto& clocks = g_host->clocks();
  std::size_t next_key = 0;
  std::size_t next_clock = 0;
  std::optional<framberg::TimeOfDay> in_force;
  std::int64_t at = 0;
  const auto to = [&text, &at](std::int64_t t_ns) {
    if (t_ns > at) text += "wait " + milliseconds(t_ns - at) + '\n';
    at = std::max(at, t_ns);
  };
  while (next_key < keys.size() || next_clock < clocks.size()) {
    // A key and a seed at the same time keep the order they came in: the key that starts a cup
    // comes before the seed it makes.
    const bool key_first =
        next_clock == clocks.size() ||
        (next_key < keys.size() && keys[next_key].at_ns <= clocks[next_clock].at_ns);
    if (key_first) {
      to(keys[next_key].at_ns);
      text += script_line(keys[next_key++]) + '\n';
    } else {
      const auto& clock = clocks[next_clock++];
      if (in_force && same_time(*in_force, clock.time)) continue;
      to(clock.at_ns);
      text += clock_line(clock.time) + '\n';
      in_force = clock.time;
    }
  }
  return text;
}

std::string page_script() {
  std::string text(static_cast<std::size_t>(page_script_bytes()) + 1, '\0');
  page_script_copy(text.data(), static_cast<int>(text.size()));
  text.pop_back();
  return text;
}

// The page's script as a recording to play; throws KeyScriptError for a bad line.
framberg::WebHost::Recording recording_of(const std::string& text) {
  framberg::KeyScript script = framberg::parse_key_script(text);
  framberg::WebHost::Recording recording;
  for (auto& key : script.keys) {
    recording.keys.push_back({key.at_ns, {std::move(key.key), key.place_digit}});
  }
  for (const auto& clock : script.clocks) recording.clocks.push_back({clock.at_ns, clock.time});
  recording.end_ns = script.end_ns;
  return recording;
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
    text += "print " + milliseconds(prints[i].at_ns) + ' ' +
            milliseconds(g_host->print_page_ns()[i]) + '\n';
  }
  for (const auto& key : g_host->keys()) {
    text += "key " + milliseconds(key.at_ns) + ' ' + milliseconds(key.page_ns) + '\n';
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
  text = "# A session of FRAMBERG LEAPERS, saved by its web page.\n" + session_script();
  std::int64_t end = 0;
  for (const auto& key : g_host->keys()) end = std::max(end, key.at_ns);
  for (const auto& clock : g_host->clocks()) end = std::max(end, clock.at_ns);
  if (g_host->now_ns() > end) text += "wait " + milliseconds(g_host->now_ns() - end) + '\n';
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
  framberg::Platform platform(host);
  if (page_script_bytes() > 0) {
    try {
      host.play(recording_of(page_script()));
      page_play_started();
    } catch (const framberg::KeyScriptError& error) {
      page_play_refused(error.what());
    }
  }
  try {
    framberg::run_game(platform);
  } catch (const framberg::GameStop& stop) {
    std::cerr << framberg::stop_report(stop) << '\n';
    host.silence_sound();
    // As the other hosts do: the message below the last picture, and beside it on the page.
    if (host.display_open()) {
      framberg::show_stop_message(platform.text, stop.what());
      host.show_screen();
    }
    page_stopped(stop.what());
    return 1;
  }
  page_ended();
  return 0;
}
