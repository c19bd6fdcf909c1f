#pragma once

// framberg-headless as the reference for the window: a key script written with absolute times,
// run in a folder of its own with the same profiles, its shots read back as pictures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"
#include "support/temp_dir.h"
#include "window_pictures.h"

namespace framberg::test {

// The frame of a run on the virtual clock: the pacing rest of 12 periods of 2048/1193182 s, and
// the 0.01 ms the frame's empty key poll moves the clock on.
inline constexpr double kHeadlessFrameMs = 12 * 2048e3 / 1193182 + 0.01;

// The time of day as the window's game reads it to seed its random numbers, in hundredths of a
// second since midnight.
inline long long hundredths_of_day_now() {
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
  const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - seconds).count();
  return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 100 + milliseconds / 10;
}

// The same time for framberg-headless --clock: "HH:MM:SS.hh".
inline std::string clock_text(long long hundredths) {
  constexpr long long kDay = 24LL * 60 * 60 * 100;
  hundredths = (hundredths % kDay + kDay) % kDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

// The profiles both games start with, as a first run writes them.
inline void write_default_profiles(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "player1");
  std::filesystem::create_directories(folder / "player2");
  put_file_bytes(folder / "player1" / "name1.dat", "PLAYER 1\r\n");
  put_file_bytes(folder / "player1" / "suit1.dat", " 40\r\n");
  put_file_bytes(folder / "player2" / "name2.dat", "PLAYER 2\r\n");
  put_file_bytes(folder / "player2" / "suit2.dat", " 32\r\n");
}

// Key presses and shots at absolute script times in milliseconds, added in any order; at one
// time they keep the order they were added in.
class HeadlessScript {
 public:
  HeadlessScript& key(double at_ms, const std::string& name) { return add(at_ms, "key " + name); }
  HeadlessScript& shot(double at_ms, const std::string& name) { return add(at_ms, "shot " + name); }
  std::string text() const {
    std::vector<Line> lines = lines_;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.at_ms < b.at_ms; });
    std::string text;
    double now_ms = 0;
    for (const Line& line : lines) {
      if (line.at_ms > now_ms) {
        char wait[64];
        std::snprintf(wait, sizeof wait, "wait %.6f\n", line.at_ms - now_ms);
        text += wait;
        now_ms = line.at_ms;
      }
      text += line.command + "\n";
    }
    return text;
  }

 private:
  struct Line {
    double at_ms;
    std::string command;
  };
  HeadlessScript& add(double at_ms, std::string command) {
    lines_.push_back({at_ms, std::move(command)});
    return *this;
  }

  std::vector<Line> lines_;
};

// One item of a run's sound log: a rest (frequency 0) or a tone, in milliseconds.
struct SoundRow {
  double start_ms = 0;
  double end_ms = 0;
  int frequency = 0;
};

// A finished headless run: its exit status and what it wrote.
class HeadlessRun {
 public:
  HeadlessRun(const std::filesystem::path& folder, const HeadlessScript& script,
              const std::string& clock, double until_ms)
      : out_(folder / "out") {
    std::filesystem::remove_all(folder);
    write_default_profiles(folder);
    put_file_bytes(folder / "run.keys", script.text());
    const ProgramRun run =
        run_in(folder, quoted(FRAMBERG_HEADLESS_BIN) + " --script run.keys --out out --clock " +
                           clock + " --until " + std::to_string(static_cast<long long>(until_ms)));
    status_ = run.status;
    log_ = run.out + run.err;
  }

  int status() const { return status_; }
  const std::string& log() const { return log_; }
  std::optional<Picture> shot(const std::string& name) const {
    return read_bmp_picture(out_ / (name + ".bmp"));
  }
  // Every print_text of the run: time, row, column, colour and text, one line each.
  std::string transcript() const { return file_bytes(out_ / "transcript.tsv"); }
  std::vector<SoundRow> sounds() const {
    std::vector<SoundRow> rows;
    std::istringstream lines(file_bytes(out_ / "sound.tsv"));
    for (SoundRow row; lines >> row.start_ms >> row.end_ms >> row.frequency;) rows.push_back(row);
    return rows;
  }

 private:
  std::filesystem::path out_;
  int status_ = -1;
  std::string log_;
};

}  // namespace framberg::test
