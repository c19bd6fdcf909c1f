// The game in a web page. The page (web/page/*.js) calls the exported functions below to read
// what the tests compare with the headless runner.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/run_logs.h"
#include "hosts/web/indexed_db_flush.h"
#include "hosts/web/page_contract.h"
#include "hosts/web/web_host.h"
#include "runtime/cup_results.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "session/daily_cup.h"
#include "session/key_script.h"
#include "session/script_file.h"
#include "session/session_keys.h"
#include "session/session_recorder.h"
#include "shell/program.h"

namespace {

framberg::WebHost* g_host = nullptr;

constexpr const char* kDataFolder = "/data";

// A line on the browser's console. Through stdio rather than std::cerr: the streams would bring
// the whole of the C++ locales into the page's download.
void console_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

// What the page's test hooks read: every print, with the page's time of it; the session as a key
// script, recorded as it goes; the game's and the page's time of each key it delivered.
struct PageLog {
  std::vector<framberg::PrintRecord> prints;
  std::vector<std::int64_t> print_page_ns;
  std::string keys;
  struct KeyTimes {
    std::int64_t game_ns;
    std::int64_t page_ns;
  };
  std::vector<KeyTimes> key_times;
};
PageLog g_log;

// Each line of the key script as the recorder writes it; a key's line notes when it came.
void log_key_line(std::string_view line) {
  g_log.keys += line;
  if (line.starts_with("key ") || line.starts_with("place ") || line.starts_with("# a key")) {
    g_log.key_times.push_back({g_host->session_ns(), framberg::WebHost::page_ns()});
  }
}

// The page's ?clock=, if any; one that is no time of day is said on the console and in the page's
// bar, and left out.
std::optional<framberg::TimeOfDay> clock_parameter() {
  char buffer[64];
  const int length = page_clock_parameter(buffer, sizeof buffer);
  if (length <= 0) return std::nullopt;
  const std::string_view text(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
  const auto clock = framberg::parse_time_of_day(text);
  if (!clock) {
    const std::string message = "?clock= needs HH:MM:SS.hh, not " + framberg::escape_field(text) +
                                "; the real time of day seeds the game";
    console_line("framberg: " + message);
    page_clock_refused(message.c_str());
  }
  return clock;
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
  for (const auto& print : g_log.prints) text += framberg::transcript_row(print);
  return text.c_str();
}

// Each print's and each key's time on the game's clock and on the page's, in ms, a line each
// ("print" or "key", then the two times): how far the page fell behind the game.
EMSCRIPTEN_KEEPALIVE const char* framberg_clock_log() {
  static std::string text;
  text.clear();
  for (std::size_t i = 0; i < g_log.prints.size(); ++i) {
    text += "print " + framberg::script_milliseconds(g_log.prints[i].at_ns) + ' ' +
            framberg::script_milliseconds(g_log.print_page_ns[i]) + '\n';
  }
  for (const auto& key : g_log.key_times) {
    text += "key " + framberg::script_milliseconds(key.game_ns) + ' ' +
            framberg::script_milliseconds(key.page_ns) + '\n';
  }
  return text.c_str();
}

// The game's clock now, in ms.
EMSCRIPTEN_KEEPALIVE double framberg_game_ms() {
  return g_host == nullptr ? 0 : static_cast<double>(g_host->session_ns()) / framberg::kNsPerMs;
}

// The keys and the seeds' times of day of the session so far as a key script:
// framberg-headless plays it again.
EMSCRIPTEN_KEEPALIVE const char* framberg_key_log() { return g_log.keys.c_str(); }

// The session so far as the page saves it: the key log, running on to the game's time now, so
// that a page playing it hands over to the player where this one is.
EMSCRIPTEN_KEEPALIVE const char* framberg_session_file() {
  static std::string text;
  text.clear();
  if (g_host == nullptr) return text.c_str();
  text = "# A session of FRAMBERG LEAPERS, saved by its web page.\n" + g_log.keys +
         g_host->recording_ending();
  return text.c_str();
}

// Whether the page's script would play: "" or the message that names its first bad line,
// quoting it as the player wrote it: the bar shows text, it does not print to a terminal.
EMSCRIPTEN_KEEPALIVE const char* framberg_check_script() {
  static std::string message;
  message.clear();
  try {
    recording_of(page_script());
  } catch (const framberg::KeyScriptError& error) {
    message = error.as_written();
  }
  return message.c_str();
}

// The daily cup's clock of a date, for the page's "Daily cup" and its hall of fame.
EMSCRIPTEN_KEEPALIVE const char* framberg_daily_clock(int year, int month, int day) {
  static std::string clock;
  clock = framberg::script_clock_time(framberg::daily_clock({year, month, day}));
  return clock.c_str();
}

// The most bytes a script may have: the page reads no more of a picked file than one past it.
EMSCRIPTEN_KEEPALIVE double framberg_script_limit() {
  return static_cast<double>(framberg::KeyScriptLimits{}.script_bytes);
}
}

namespace {

// Tells the page of each finished cup, which may go to the hall of fame.
class FinishedCups : public framberg::CupResultObserver {
 public:
  void on_cup_start(const framberg::CupStart& start) override { start_ = start; }
  void on_jump(const framberg::JumpResult&) override {}
  void on_cup_end(bool finished, const std::array<int, 2>&) override {
    if (!finished) return;
    page_cup_finished(framberg::script_clock_time(start_.seeded_at).c_str(),
                      start_.one_player ? 1 : 0, start_.wind_code || start_.opponent_code ? 1 : 0);
  }

 private:
  framberg::CupStart start_;
};

}  // namespace

int main() {
  // The profiles live in memory here, read from the browser's storage and kept there by the page.
  if (::access(kDataFolder, X_OK) != 0) console_line("framberg: no storage for the profiles");
  const std::optional<framberg::TimeOfDay> clock = clock_parameter();
  framberg::WebHost host(clock);
  g_host = &host;
  std::optional<framberg::SessionPlayback> playback;
  if (page_script_bytes() > 0) {
    try {
      playback = recording_of(page_script());
      // Before its first clock line, as framberg-headless --clock plays it.
      if (clock) playback->first_time = *clock;
    } catch (const framberg::KeyScriptError& error) {
      page_play_refused(error.as_written().c_str());
    }
  }
  const bool playing = playback.has_value();
  host.use_session(
      framberg::SessionKeys(std::move(playback), framberg::SessionRecorder(log_key_line)));
  if (playing) page_play_started();
  host.on_each_print([](const framberg::PrintRecord& print) {
    g_log.prints.push_back(print);
    g_log.print_page_ns.push_back(framberg::WebHost::page_ns());
  });
  framberg::IndexedDbFlush flush;
  framberg::Services services(host, framberg::Files(kDataFolder, &flush));
  services.text.observe_prints(&host);
  FinishedCups finished_cups;
  services.results.observe(&finished_cups);
  try {
    framberg::run_game(services);
  } catch (const framberg::GameStop& stop) {
    console_line(framberg::stop_report(stop));
    host.silence_sound();
    // As the other hosts do: the message below the last picture, and beside it on the page.
    if (host.display_open()) {
      framberg::show_stop_message(services.text, stop.what());
      host.present_if_changed();
    }
    page_stopped(stop.what());
    return 1;
  }
  page_ended();
  return 0;
}
