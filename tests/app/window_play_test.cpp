// One cup against the computer in the real window, each moment compared with what
// framberg-headless shows for the same keys: the window must show the same pictures, scaled to
// 4:3. The window runs on the wall clock, so the test follows what it shows and works out
// afterwards what the game made of its keys: the time of day that seeded the random numbers, and
// the frame in which the takeoff SPACE arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "window_pictures.h"
#include "window_reference.h"
#include "window_session.h"
#include "window_watch.h"

namespace framberg {
namespace {

using namespace std::chrono_literals;
using test::HeadlessRun;
using test::HeadlessScript;
using test::Picture;

// The reference script's times, milliseconds on the virtual clock. The maker's mark and the
// title wait for SPACE once they are drawn, the menus and the notice for their keys; each shot is
// taken a little before the key that leaves its screen.
constexpr double kMarkKey = 5000;
constexpr double kTitleKey = 10000;
constexpr double kMenuKey = 10500;
constexpr double kModeKey = 10600;
constexpr double kNoticeKey = 10700;
constexpr double kStartKey = 11200;
// A finished run lasts some 6.1 s, the computer's with its pause 6.8 s.
constexpr double kAcceptKey = kStartKey + 7000;
constexpr double kComputerResultShot = kAcceptKey + 8000;
constexpr double kShotLead = 10;

// The frame whose key poll found the takeoff SPACE: 1 to 34 disqualify, 35 to 47 take off.
// Nothing: the SPACE came in frame 48 or later, where it does nothing.
using Takeoff = std::optional<int>;

// Sent when the jumper waits at the start: SPACE, and SPACE again 0.84 s later, which is frame
// 41, the middle of the takeoff window, when keys take no time to arrive.
constexpr const char* kStartAndTakeoff = "space sleep 0.84 key space";

HeadlessScript through_the_menus() {
  struct Leave {
    const char* shot;
    double key_at;
    const char* key;
  };
  const Leave screens[] = {{"mark", kMarkKey, "SPACE"},
                           {"title", kTitleKey, "SPACE"},
                           {"menu", kMenuKey, "1"},
                           {"mode", kModeKey, "1"},
                           {"notice", kNoticeKey, "SPACE"}};
  HeadlessScript script;
  for (const auto& [shot, key_at, key] : screens)
    script.shot(key_at - kShotLead, shot).key(key_at, key);
  return script.shot(kStartKey - kShotLead, "start");
}

HeadlessScript with_human_run(HeadlessScript script, Takeoff takeoff) {
  script.key(kStartKey, "SPACE");
  // In the middle of the frame's rest, so that the frame's key poll finds it.
  if (takeoff) script.key(kStartKey + (*takeoff - 0.5) * test::kHeadlessFrameMs, "SPACE");
  return script.shot(kAcceptKey - kShotLead, "result");
}

HeadlessScript with_computer_run(HeadlessScript script) {
  return script.key(kAcceptKey, "SPACE").shot(kComputerResultShot, "computer_result");
}

// Likeliest first: around frame 41, then a SPACE too late to count, then too early.
std::vector<Takeoff> takeoff_candidates() {
  std::vector<Takeoff> candidates = {41};
  for (int step = 1; step <= 6; ++step) {
    if (41 - step >= 35) candidates.push_back(41 - step);
    candidates.push_back(41 + step);
  }
  candidates.push_back(std::nullopt);
  for (int frame = 34; frame >= 1; --frame) candidates.push_back(frame);
  return candidates;
}

// The pictures a stretch of a run shows in the headless game: one in the middle of each sound
// item. Every wait of a run is one or more sound items, and the window shows the screen only in
// waits and in key polls, whose picture the next wait shows as well.
class RunPictures {
 public:
  RunPictures(const std::filesystem::path& folder, const HeadlessScript& script,
              const std::string& clock, double from_ms, double to_ms)
      : run_(folder, with_item_shots(folder, script, clock, from_ms, to_ms), clock, to_ms + 1) {
    // Airborne from the frame after the one that waits for the takeoff's two notes (65 and
    // 123 Hz), up to the frame before the landing chirp's first rest (its first tone is 100 Hz).
    std::optional<std::size_t> notes;
    std::optional<std::size_t> chirp;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].frequency == 123 && !notes) notes = i;
      if (items_[i].frequency == 100 && !chirp) chirp = i;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const bool in_flight = notes && i >= *notes + 2 && (!chirp || i + 1 < *chirp);
      if (const auto picture = run_.shot(item_name(i))) add(*picture, in_flight);
    }
  }

  // A shot of the script, taken in the same run.
  std::optional<Picture> shot(const std::string& name) const { return run_.shot(name); }
  void add(const Picture& picture, bool in_flight) {
    bool& flying = in_flight_[picture.fingerprint()];
    flying = flying || in_flight;
  }
  bool shows(const Picture& picture) const { return in_flight_.count(picture.fingerprint()) != 0; }
  bool shows_in_flight(const Picture& picture) const {
    const auto found = in_flight_.find(picture.fingerprint());
    return found != in_flight_.end() && found->second;
  }

 private:
  static std::string item_name(std::size_t i) { return "item" + std::to_string(i); }
  // The script with a shot in the middle of each sound item of the stretch, found by a first run.
  HeadlessScript with_item_shots(const std::filesystem::path& folder, HeadlessScript script,
                                 const std::string& clock, double from_ms, double to_ms) {
    for (const test::SoundRow& row : HeadlessRun(folder, script, clock, to_ms).sounds()) {
      if (row.start_ms >= from_ms && row.end_ms <= to_ms) items_.push_back(row);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      script.shot((items_[i].start_ms + items_[i].end_ms) / 2, item_name(i));
    }
    return script;
  }

  // Declared before run_: the first run, made while run_ is built, fills it.
  std::vector<test::SoundRow> items_;
  HeadlessRun run_;
  std::unordered_map<std::uint64_t, bool> in_flight_;
};

// What the run printed in the first text row after the start: the distance, or DISQUALIFIED.
std::string result_texts(const HeadlessRun& run) {
  std::string texts;
  std::istringstream lines(run.transcript());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    double at = 0;
    int row = 0;
    if (fields >> at >> row && at > kStartKey && row == 1) {
      texts += line.substr(line.rfind('\t') + 1);
    }
  }
  return texts;
}

using WindowPlayTest = test::PictureWatchingTest;

TEST_F(WindowPlayTest, AOnePlayerCupShowsWhatTheHeadlessGameShows) {
  test::write_default_profiles(dir_.path());
  const HeadlessRun menus(dir_.path() / "menus", through_the_menus(), "12:00:00.00", kStartKey);
  ASSERT_EQ(menus.status(), 0) << menus.log();
  ASSERT_NO_FATAL_FAILURE(start_game());

  // Up to the notice nothing random is drawn: every screen shows exactly.
  const std::pair<const char*, const char*> screens[] = {
      {"mark", "space"}, {"title", "space"}, {"menu", "1"}, {"mode", "1"}, {"notice", "space"}};
  long long seeded_after = 0;
  for (const auto& [name, key] : screens) {
    const Picture expected = *menus.shot(name);
    ASSERT_TRUE(await_exactly(expected)) << name << ": " << last_seen_against(expected);
    // SPACE on the notice starts the cup, which reads the time of day after this.
    seeded_after = test::hundredths_of_day_now();
    press(key);
  }

  // The cup seeds its random numbers from the time of day, read between SPACE on the notice and
  // the first picture of the scene: all but the wind must already be as in the headless game.
  const Picture menus_start = *menus.shot("start");
  const std::optional<Picture> start = await([&](const Picture& picture) {
    return test::differences(picture, menus_start, test::kWholePicture, test::kWindIndicator) == 0;
  });
  ASSERT_TRUE(start) << "start: " << last_seen_against(menus_start);
  const long long seeded_before = test::hundredths_of_day_now();
  // Each of these times of day gives the wind the window shows; later turns tell them apart.
  std::vector<std::string> seeds;
  for (long long time = seeded_after; time <= seeded_before; ++time) {
    const std::string clock = test::clock_text(time);
    if (HeadlessRun(dir_.path() / "seed", through_the_menus(), clock, kStartKey).shot("start") ==
        *start) {
      seeds.push_back(clock);
    }
  }
  ASSERT_FALSE(seeds.empty()) << "no time of day from " << test::clock_text(seeded_after) << " to "
                              << test::clock_text(seeded_before)
                              << " gives the wind the window shows";

  // The person's jump: whatever frame the takeoff SPACE arrived in, the result it gave and every
  // picture of the run must be the headless game's with SPACE in that frame.
  std::vector<Picture> run_seen;
  press(kStartAndTakeoff);
  const std::optional<Picture> result = await(
      [&](const Picture& picture) {
        return test::differences(picture, *start, test::kResultRow) > 0;
      },
      &run_seen);
  ASSERT_TRUE(result) << "no result was shown; the game said: " << game_log();
  std::optional<Takeoff> takeoff;
  std::string printed;
  int seen_in_flight = 0;
  for (const Takeoff candidate : takeoff_candidates()) {
    const HeadlessScript script = with_human_run(through_the_menus(), candidate);
    const HeadlessRun run(dir_.path() / "person", script, seeds.front(), kAcceptKey);
    if (run.shot("result") != *result) continue;
    RunPictures pictures(dir_.path() / "person", script, seeds.front(), kStartKey, kAcceptKey);
    pictures.add(*start, false);
    pictures.add(*result, false);
    if (candidate) {
      // A window that has not shown a picture for a while shows one at a key poll. The poll
      // that finds the takeoff SPACE is the only one whose frame draws on after it (the takeoff
      // wipe, or the disqualification's text): the frame as drawn before is the one of a run
      // without that SPACE, just after the frame's rest.
      HeadlessScript without_it = with_human_run(through_the_menus(), std::nullopt);
      without_it.shot(kStartKey + *candidate * test::kHeadlessFrameMs, "drawn");
      const HeadlessRun drawn(dir_.path() / "drawn", without_it, seeds.front(), kAcceptKey);
      pictures.add(*drawn.shot("drawn"), false);
    }
    if (!std::all_of(run_seen.begin(), run_seen.end(),
                     [&](const Picture& picture) { return pictures.shows(picture); })) {
      continue;
    }
    takeoff = candidate;
    printed = result_texts(run);
    seen_in_flight = static_cast<int>(
        std::count_if(run_seen.begin(), run_seen.end(),
                      [&](const Picture& picture) { return pictures.shows_in_flight(picture); }));
    break;
  }
  ASSERT_TRUE(takeoff) << "no takeoff frame gives what the window showed, " << run_seen.size()
                       << " pictures ending with the result";
  EXPECT_TRUE(printed.find(" m") != std::string::npos) << printed;
  std::printf(
      "[ window   ] takeoff SPACE in frame %s, result \"%s\"; %d of %zu pictures in flight\n",
      *takeoff ? std::to_string(**takeoff).c_str() : "48 or later", printed.c_str(), seen_in_flight,
      run_seen.size());

  // The computer's jump, accepted with SPACE: the pictures of its run under each time of day
  // still in question, worked out while the window waits on the result.
  struct Candidate {
    std::string clock;
    RunPictures pictures;
    Picture result;
  };
  std::vector<Candidate> candidates;
  const HeadlessScript computer_script =
      with_computer_run(with_human_run(through_the_menus(), *takeoff));
  for (const std::string& clock : seeds) {
    RunPictures pictures(dir_.path() / "computer", computer_script, clock, kAcceptKey,
                         kComputerResultShot);
    const Picture computer_result = *pictures.shot("computer_result");
    pictures.add(*result, false);
    pictures.add(computer_result, false);
    candidates.push_back({clock, std::move(pictures), computer_result});
  }
  press("space");
  // Until the window has shown the computer in the air: each picture must be one of the headless
  // game's under some time of day still in question.
  bool flight_seen = false;
  int computer_pictures = 0;
  while (!flight_seen) {
    const std::optional<Picture> picture = await([](const Picture&) { return true; }, nullptr, 10s);
    ASSERT_TRUE(picture) << "the window went away; the game said: " << game_log();
    ++computer_pictures;
    std::erase_if(candidates, [&](const Candidate& c) { return !c.pictures.shows(*picture); });
    ASSERT_FALSE(candidates.empty())
        << "the window showed a picture of the computer's run that the headless game never shows: "
        << test::describe_differences(*picture, *result);
    ASSERT_NE(*picture, candidates.front().result) << "the computer's flight was never seen";
    flight_seen = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
      return c.pictures.shows_in_flight(*picture);
    });
  }
  std::printf("[ window   ] the computer seen in flight after %d pictures, seeded at %s\n",
              computer_pictures, candidates.front().clock.c_str());

  // ESC abandons the cup: the menu box comes back over the run's picture, and "4" quits.
  press("Escape");
  const Picture menu = *menus.shot("menu");
  ASSERT_TRUE(await([&](const Picture& picture) {
    return test::differences(picture, menu, test::kMenuBox) == 0;
  })) << "menu after ESC: "
      << last_seen_against(menu);
  press("4");
  EXPECT_EQ(game_->wait_for_exit(10s), 0) << game_log();
  EXPECT_FALSE(test::has_sanitizer_report(game_log())) << game_log();
}

}  // namespace
}  // namespace framberg
