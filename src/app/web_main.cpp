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

// A key as a key-script line.
std::string script_line(const std::string& key) {
  for (const framberg::NamedKey& named : framberg::NamedKeyTable) {
    if (named.key == key) return "key " + std::string(named.name);
  }
  return "key " + framberg::cp437_to_utf8(static_cast<std::uint8_t>(key.front()));
}

std::string milliseconds(std::int64_t ns) {
  std::string fraction = std::to_string(ns % framberg::kNsPerMs);
  fraction.insert(0, 6 - fraction.size(), '0');
  return std::to_string(ns / framberg::kNsPerMs) + "." + fraction;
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

// The keys of the session so far as a key script: framberg-headless plays it again.
EMSCRIPTEN_KEEPALIVE const char* framberg_key_log() {
  static std::string text;
  text.clear();
  if (g_host == nullptr) return text.c_str();
  std::int64_t at = 0;
  for (const auto& key : g_host->keys()) {
    if (key.at_ns > at) text += "wait " + milliseconds(key.at_ns - at) + '\n';
    at = key.at_ns;
    text += script_line(key.key) + '\n';
  }
  return text.c_str();
}
}

int main() {
  // The profiles live in the browser's storage, mounted here by the page.
  if (::chdir("/data") != 0) std::cerr << "framberg: no storage for the profiles\n";
  framberg::WebHost host(clock_parameter());
  g_host = &host;
  framberg::Platform platform(host);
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
