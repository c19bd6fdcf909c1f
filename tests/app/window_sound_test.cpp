// The window's sound device in the real game, on SDL's disk driver, which writes what the device
// plays to a file as it plays: the file grows only while the device is open, and each opening
// starts it afresh. A played session goes through the menus to one jump, leaves it with ESC
// after the landing and ends in the main menu. There the device closes and stays closed, and
// the file holds the jump's stream: every tone of the headless runner's sound log for the same
// keys, each whole to the sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "window_reference.h"
#include "window_session.h"

namespace framberg {
namespace {

using namespace std::chrono_literals;
using test::file_bytes;
using test::quoted;

// Through the menus (the title at 6 s), the run started at 8.1 s with a takeoff in the middle
// of the window, ESC after the landing chirp, and three seconds of the main menu.
constexpr const char* kJumpThenMenu =
    "wait 3000\nkey SPACE\nwait 3000\nkey SPACE\nwait 500\nkey 1\nwait 300\nplace 1\n"
    "wait 300\nclock 08:30:15.42\nkey SPACE\nwait 1000\nkey SPACE\nwait 870\nkey SPACE\n"
    "wait 5000\nkey ESC\nwait 3000\n";
constexpr int kRate = 48000;

// A stretch of sound: how many samples sound in it, and of how many tones.
struct Stretch {
  double samples = 0;
  int tones = 0;
};

// The tones of a sound log at 48000 Hz, gapless ones joined.
std::vector<Stretch> logged_stretches(const std::string& log) {
  std::vector<Stretch> stretches;
  std::istringstream lines(log);
  double last_end = -1;
  for (test::SoundRow row; lines >> row.start_ms >> row.end_ms >> row.frequency;) {
    if (row.frequency == 0) continue;
    if (stretches.empty() || row.start_ms != last_end) stretches.emplace_back();
    stretches.back().samples += (row.end_ms - row.start_ms) * kRate / 1000;
    ++stretches.back().tones;
    last_end = row.end_ms;
  }
  return stretches;
}

// The sounding samples of what a device played, stretch by stretch. Gapless tones played from a
// recorded session can come a few microseconds apart on the real clock (each is placed as late as
// the game then runs), which may leave a sample of silence between them: gaps under a
// millisecond do not end a stretch.
std::vector<double> played_stretches(const std::vector<std::int16_t>& samples) {
  constexpr std::size_t kJoined = kRate / 1000;
  std::vector<double> stretches;
  std::size_t last_sound = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (stretches.empty() || i - last_sound > kJoined) stretches.push_back(0);
    ++stretches.back();
    last_sound = i;
  }
  return stretches;
}

class WindowSoundTest : public test::WindowTest {
 protected:
  std::uintmax_t size() const {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(raw_, error);
    return error ? 0 : bytes;
  }
  // Whether the file stays as it is for `time`; the driver writes every 5 ms while it runs.
  bool stays_put(std::chrono::milliseconds time) const {
    const std::uintmax_t bytes = size();
    std::this_thread::sleep_for(time);
    return size() == bytes;
  }
  int menus_printed() const {
    const std::string transcript = file_bytes(dir_.file("window.tsv"));
    int count = 0;
    for (std::size_t at = 0; (at = transcript.find("MAIN MENU:", at)) != std::string::npos; ++at) {
      ++count;
    }
    return count;
  }

  const std::string raw_ = dir_.file("device.raw");
};

TEST_F(WindowSoundTest, TheDeviceRestsInTheMenuAndEveryToneOfARunSoundsWhole) {
  test::put_file_bytes(dir_.path() / "jump.keys", kJumpThenMenu);
  const test::ProgramRun headless =
      test::run_in(dir_.path(), quoted(FRAMBERG_HEADLESS_BIN) +
                                    " --script jump.keys --out headless --data-dir headless/data");
  ASSERT_EQ(headless.status, 0) << headless.err;
  const std::vector<Stretch> logged =
      logged_stretches(file_bytes(dir_.path() / "headless/sound.tsv"));
  ASSERT_EQ(logged.size(), 7U);

  ASSERT_NO_FATAL_FAILURE(
      start_game({"--play", "jump.keys", "--transcript", dir_.file("window.tsv")},
                 {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw_}}));
  for (const auto until = std::chrono::steady_clock::now() + 60s; menus_printed() < 2;) {
    ASSERT_TRUE(game_->running()) << game_log();
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "never back in the menu: " << game_log();
    std::this_thread::sleep_for(20ms);
  }
  bool closed = false;
  for (const auto until = std::chrono::steady_clock::now() + 20s;
       !closed && std::chrono::steady_clock::now() < until;) {
    closed = stays_put(500ms);
  }
  ASSERT_TRUE(closed) << "the device still runs in the menu";
  EXPECT_TRUE(stays_put(2s)) << "the device opened again in the menu";

  std::ifstream in(raw_, std::ios::binary);
  std::vector<std::int16_t> samples(size() / sizeof(std::int16_t));
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
  const std::vector<double> played = played_stretches(samples);
  std::string seen;
  for (const double length : played) {
    seen += ' ';
    seen += std::to_string(length);
  }
  ASSERT_EQ(played.size(), logged.size()) << "played:" << seen;
  for (std::size_t i = 0; i < played.size(); ++i) {
    // Each end of a tone falls on the nearest sample.
    EXPECT_LE(std::abs(played[i] - logged[i].samples), logged[i].tones)
        << "stretch " << i << "; played:" << seen;
  }
  press("4");
  EXPECT_EQ(game_->wait_for_exit(10s), 0) << game_log();
}

}  // namespace
}  // namespace framberg
