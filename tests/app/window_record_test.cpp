// Sessions recorded in the real window and played back by framberg-headless, and recordings
// played in the window. The game prints the same texts, in the same rows, columns and colours,
// at the same moments of its own clock: the window records keys against that clock, not the
// wall clock, so each lands in the same frame when played again. The tests wait for what the
// game has printed (--transcript is written as it goes) before each key, with generous
// deadlines, so a loaded machine only makes them slower.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "session/daily_cup.h"
#include "session/key_script.h"
#include "session/session_recorder.h"
#include "support/utc_today.h"
#include "window_pictures.h"
#include "window_session.h"
#include "window_watch.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::put_file_bytes;
using test::quoted;

constexpr auto kPrintDeadline = std::chrono::seconds(60);

// The text of each transcript row, in order, after its place: "1\t24\tm" for the unit of a
// distance.
std::vector<std::string> texts_of(const std::string& transcript) {
  std::vector<std::string> texts;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    if (fields.size() >= 5) texts.push_back(fields[1] + "\t" + fields[2] + "\t" + fields[4]);
  }
  return texts;
}

// Texts containing `words`; "m" is the unit after a distance, in row 1 at column 24.
int count_containing(const std::vector<std::string>& texts, const std::string& words) {
  int count = 0;
  for (const std::string& text : texts) {
    count += (words == "m" ? text == "1\t24\tm" : text.find(words) != std::string::npos) ? 1 : 0;
  }
  return count;
}

class WindowRecordTest : public test::PictureWatchingTest {
 protected:
  fs::path path(const std::string& name) const { return dir_.path() / name; }
  std::string window_transcript() const { return file_bytes(path("window.tsv")); }

  // Waits until the game has printed `times` texts containing `words` in all.
  void await_printed(const std::string& words, int times = 1) {
    const auto until = std::chrono::steady_clock::now() + kPrintDeadline;
    while (count_containing(texts_of(window_transcript()), words) < times) {
      ASSERT_TRUE(game_->running()) << "the game ended; it said: " << game_log();
      ASSERT_LT(std::chrono::steady_clock::now(), until)
          << "no " << times << " x '" << words << "'; recorded so far:\n"
          << file_bytes(path("session.keys"));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void type(const std::string& text) const {
    ASSERT_EQ(std::system(xdotool("type --delay 60 " + quoted(text)).c_str()), 0) << text;
  }
  // Ends the game as a closed window does, and waits for it to write its files.
  void end_game() {
    game_->terminate();
    ASSERT_EQ(game_->wait_for_exit(std::chrono::seconds(20)), 0) << game_log();
  }
  void through_the_title() {
    ASSERT_NO_FATAL_FAILURE(await_printed("S O F T W A R E"));
    press("space");
    ASSERT_NO_FATAL_FAILURE(await_printed(" FRAMBERG LEAPERS "));
    press("space");
    ASSERT_NO_FATAL_FAILURE(await_printed("MAIN MENU:"));
  }

  // The script played by framberg-headless up to the script's end: its transcript.
  std::string replayed(const fs::path& script, const std::string& name = "replay") {
    const KeyScript keys = parse_key_script(file_bytes(script));
    const test::ProgramRun run =
        test::run_in(dir_.path(), quoted(FRAMBERG_HEADLESS_BIN) + " --script " +
                                      quoted(script.string()) + " --out " + name + " --data-dir " +
                                      name + "/data --until " + script_milliseconds(keys.end_ns));
    EXPECT_EQ(run.status, 0) << run.err;
    return file_bytes(path(name) / "transcript.tsv");
  }
  // For the log: how much was compared.
  static void tell(const std::string& what, const std::string& transcript, const KeyScript& keys) {
    std::printf("[ replayed ] %s: %zu rows alike, from %zu keys and %zu clock lines\n",
                what.c_str(), texts_of(transcript).size(), keys.keys.size(), keys.clocks.size());
  }
  // What the recording holds, as framberg-headless reads it.
  KeyScript recorded() const { return parse_key_script(file_bytes(path("session.keys"))); }
  void start_recording(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--record", "session.keys", "--transcript",
                                          path("window.tsv").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    ASSERT_NO_FATAL_FAILURE(start_game(arguments));
  }
};

TEST_F(WindowRecordTest, AOnePlayerCupWithAReplayPlaysBackHeadlessPrintForPrint) {
  ASSERT_NO_FATAL_FAILURE(start_recording());
  ASSERT_NO_FATAL_FAILURE(through_the_title());
  press("1");
  ASSERT_NO_FATAL_FAILURE(await_printed("SELECT GAME MODE:"));
  press("1");
  ASSERT_NO_FATAL_FAILURE(await_printed("HILL 1 : POLAND"));
  press("space");
  // Round 1: a takeoff near the middle of the window, then the replay of the run.
  ASSERT_NO_FATAL_FAILURE(await_printed("JUMP:", 1));
  press("space sleep 0.82 key space");
  ASSERT_NO_FATAL_FAILURE(await_printed("m", 1));
  press("r");
  ASSERT_NO_FATAL_FAILURE(await_printed("m", 2));
  press("space");
  // The computer's run, the standings, and round 2 with a later takeoff.
  ASSERT_NO_FATAL_FAILURE(await_printed("m", 3));
  press("space");
  ASSERT_NO_FATAL_FAILURE(await_printed("pts", 2));
  press("space");
  ASSERT_NO_FATAL_FAILURE(await_printed("JUMP:", 4));
  press("space sleep 0.93 key space");
  ASSERT_NO_FATAL_FAILURE(await_printed("m", 4));
  ASSERT_NO_FATAL_FAILURE(end_game());

  const std::string window = window_transcript();
  EXPECT_EQ(replayed(path("session.keys")), window);
  const KeyScript script = recorded();
  EXPECT_EQ(script.clocks.size(), 1U);
  EXPECT_EQ(script.keys.size(), 13U);
  tell("one-player cup", window, script);
  // Both runs of the player were jumps, not disqualifications.
  EXPECT_EQ(count_containing(texts_of(window), "DISQUALIFIED"), 0) << window;
}

TEST_F(WindowRecordTest, TheDailyCupSeedsEachCupWithTheDaysClockAndKeepsItsSessionInTheDataFolder) {
  const CivilDate day = test::utc_today();
  ASSERT_NO_FATAL_FAILURE(start_game({"--daily", "--transcript", path("window.tsv").string()}));
  ASSERT_NO_FATAL_FAILURE(through_the_title());
  // Two cups, the first abandoned at its first run: both on the day's clock.
  for (int cup = 1; cup <= 2; ++cup) {
    press("1");
    ASSERT_NO_FATAL_FAILURE(await_printed("SELECT GAME MODE:", cup));
    press("1");
    ASSERT_NO_FATAL_FAILURE(await_printed("HILL 1 : POLAND", cup));
    press("space");
    ASSERT_NO_FATAL_FAILURE(await_printed("JUMP:", cup));
    if (cup == 1) {
      press("space sleep 0.3 key Escape");
      ASSERT_NO_FATAL_FAILURE(await_printed("MAIN MENU:", 2));
    }
  }
  ASSERT_NO_FATAL_FAILURE(end_game());
  if (!(test::utc_today() == day)) GTEST_SKIP() << "the test ran over midnight, UTC";

  std::vector<fs::path> sessions;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    if (entry.path().filename().string().starts_with("daily-" + date_text(day) + "-")) {
      sessions.push_back(entry.path());
    }
  }
  ASSERT_EQ(sessions.size(), 1U);
  EXPECT_NE(game_log().find("framberg: the daily cup of " + date_text(day) + " is recorded in "),
            std::string::npos)
      << game_log();
  const std::string text = file_bytes(sessions[0]);
  EXPECT_NE(text.find("# the daily cup of " + date_text(day) + "\n"), std::string::npos);
  const KeyScript script = parse_key_script(text);
  ASSERT_EQ(script.clocks.size(), 2U);
  for (const ScriptClock& clock : script.clocks) EXPECT_EQ(clock.time, daily_clock(day));
  EXPECT_EQ(replayed(sessions[0]), window_transcript());
}

TEST_F(WindowRecordTest, ANameBothCodesAndTwoCupsPlayBackHeadlessPrintForPrint) {
  ASSERT_NO_FATAL_FAILURE(start_recording());
  ASSERT_NO_FATAL_FAILURE(through_the_title());
  press("2");
  ASSERT_NO_FATAL_FAILURE(await_printed("PLAYER ONE SETTINGS:"));
  press("1");
  ASSERT_NO_FATAL_FAILURE(await_printed("ENTER PLAYER ONE NAME:"));
  type("Ann Ski");
  press("Return");
  ASSERT_NO_FATAL_FAILURE(await_printed("PLAYER ONE SETTINGS:", 2));
  press("3");
  ASSERT_NO_FATAL_FAILURE(await_printed("MAIN MENU:", 2));
  const char* codes[] = {"LeTtHeGaLeBlOwStRoNg", "PuTmYrIvAlSoUnDaSlEePnOw"};
  for (int i = 0; i < 2; ++i) {
    press("ctrl+c");
    ASSERT_NO_FATAL_FAILURE(await_printed("ENTER PASSWORD:", i + 1));
    type(codes[i]);
    press("Return");
    ASSERT_NO_FATAL_FAILURE(await_printed("PASSWORD CORRECT", i + 1));
    press("space");
    ASSERT_NO_FATAL_FAILURE(await_printed("MAIN MENU:", i + 3));
  }
  // The first cup: one jump, the computer's, and the next turn abandoned with ESC.
  press("1");
  ASSERT_NO_FATAL_FAILURE(await_printed("SELECT GAME MODE:", 1));
  press("1");
  ASSERT_NO_FATAL_FAILURE(await_printed("HILL 1 : POLAND", 1));
  press("space");
  ASSERT_NO_FATAL_FAILURE(await_printed("JUMP:", 1));
  press("space sleep 0.86 key space");
  ASSERT_NO_FATAL_FAILURE(await_printed("m", 1));
  press("space");
  ASSERT_NO_FATAL_FAILURE(await_printed("m", 2));
  press("space");
  ASSERT_NO_FATAL_FAILURE(await_printed("pts", 2));
  press("space");
  ASSERT_NO_FATAL_FAILURE(await_printed("JUMP:", 3));
  press("space sleep 0.3 key Escape");
  ASSERT_NO_FATAL_FAILURE(await_printed("MAIN MENU:", 5));
  // The second cup, seeded from a later time of day.
  press("1");
  ASSERT_NO_FATAL_FAILURE(await_printed("SELECT GAME MODE:", 2));
  press("1");
  ASSERT_NO_FATAL_FAILURE(await_printed("HILL 1 : POLAND", 2));
  press("space");
  ASSERT_NO_FATAL_FAILURE(await_printed("JUMP:", 4));
  press("space sleep 0.9 key space");
  ASSERT_NO_FATAL_FAILURE(await_printed("m", 3));
  ASSERT_NO_FATAL_FAILURE(end_game());

  const std::string window = window_transcript();
  EXPECT_EQ(replayed(path("session.keys")), window);
  const KeyScript script = recorded();
  ASSERT_EQ(script.clocks.size(), 2U);
  EXPECT_GT(script.clocks[1].at_ns, script.clocks[0].at_ns);
  EXPECT_GE(count_containing(texts_of(window), "Ann Ski"), 1) << window;
  tell("name, codes, two cups", window, script);
}

// A short session written by hand: through the menus at a time of day of its own, one jump, and
// the result left on the screen when the script ends.
constexpr const char* kShortSession =
    "wait 3000\nkey SPACE\nwait 3000\nkey SPACE\nwait 500\nkey 1\nwait 300\nplace 1\n"
    "wait 300\nclock 08:30:15.42\nkey SPACE\nwait 1000\nkey SPACE\nwait 870\nkey SPACE\n"
    "wait 8000\nshot end\n";

TEST_F(WindowRecordTest, APlayedSessionIgnoresThePlayerUntilItEndsThenThePlayerGoesOn) {
  put_file_bytes(path("short.keys"), kShortSession);
  const std::string headless = replayed(path("short.keys"), "headless");
  const std::optional<test::Picture> end_picture =
      test::read_bmp_picture(path("headless") / "end.bmp");
  ASSERT_TRUE(end_picture);
  ASSERT_NO_FATAL_FAILURE(start_recording({"--play", "short.keys"}));

  // Keys that would leave the title, choose the settings and end the menu, all ignored.
  ASSERT_NO_FATAL_FAILURE(await_printed("S O F T W A R E"));
  press("space 2 Escape 4");
  ASSERT_NO_FATAL_FAILURE(await_printed("JUMP:", 1));
  press("space 3 space");
  ASSERT_TRUE(await_exactly(*end_picture)) << last_seen_against(*end_picture);
  // The result shows before the script ends; an R meanwhile is dropped. Once it has ended, the
  // player's R reaches the game, which shows the replay.
  const int rows_at_end = static_cast<int>(texts_of(window_transcript()).size());
  const auto until = std::chrono::steady_clock::now() + kPrintDeadline;
  while (count_containing(texts_of(window_transcript()), "JUMP:") < 2) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "the player's R never counted";
    press("r");
    // The replay's first print comes some 2 s of the game's time after its key.
    for (int i = 0; i < 150 && count_containing(texts_of(window_transcript()), "JUMP:") < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_NO_FATAL_FAILURE(end_game());

  const std::string window = window_transcript();
  EXPECT_EQ(window.substr(0, headless.size()), headless);
  EXPECT_GT(static_cast<int>(texts_of(window).size()), rows_at_end);
  // Played and recorded at once: the recording is the whole session, the player's key
  // included, and plays back the same.
  EXPECT_EQ(replayed(path("session.keys")), window);
  const KeyScript script = recorded();
  ASSERT_GE(script.keys.size(), 8U);
  EXPECT_EQ(script.keys[7].key, "r");
  EXPECT_EQ(script.keys[3].place_digit, '1');
  ASSERT_EQ(script.clocks.size(), 1U);
  EXPECT_EQ(script_clock_time(script.clocks[0].time), "08:30:15.42");
  tell("played, then the player", window, script);
}

// Links planted at the session files' names, as another user may in a shared folder: each name
// becomes a file of the session's own, and what the links led to stays as it was.
TEST_F(WindowRecordTest, ALinkAtASessionFilesNameIsReplacedNeverWrittenThrough) {
  put_file_bytes(path("victim"), "not the game's\n");
  fs::create_symlink("victim", path("session.keys"));
  fs::create_symlink("victim", path("window.tsv"));
  start_game({"--window", "--record", "session.keys", "--transcript", "window.tsv"});
  ASSERT_NO_FATAL_FAILURE(await_printed("S O F T W A R E"));
  ASSERT_NO_FATAL_FAILURE(end_game());
  EXPECT_EQ(file_bytes(path("victim")), "not the game's\n");
  for (const char* name : {"session.keys", "window.tsv"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path(name)))) << name;
  }
  EXPECT_TRUE(file_bytes(path("session.keys")).starts_with("# framberg "));
  EXPECT_EQ(count_containing(texts_of(window_transcript()), "S O F T W A R E"), 1);
}

TEST_F(WindowRecordTest, ABadRecordingOrAFileThatCannotBeMadeIsRefusedBeforeTheWindowOpens) {
  put_file_bytes(path("bad.keys"), "wait 100\nkey SPACE\nclock 25:00:00.00\nkey 1\n");
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"--play bad.keys", "framberg: bad.keys, line 3: "},
      {"--play missing.keys", "framberg: cannot read the script missing.keys: "},
      {"--record no/such/folder.keys", "framberg: cannot write no/such/folder.keys: "},
      {"--transcript no/such/folder.tsv --play bad.keys", "framberg: bad.keys, line 3: "},
      // A pipe nobody reads is refused at once, never waited on.
      {"--record pipe", "framberg: cannot write pipe: "},
      {"--transcript pipe", "framberg: cannot write pipe: "},
  };
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  for (const Case& c : cases) {
    const test::ProgramRun run = test::run_in(
        dir_.path(), "DISPLAY=" + display_->name() + " SDL_AUDIODRIVER=dummy " +
                         quoted(test::framberg_binary()) + " --data-dir data " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_TRUE(run.err.starts_with(c.message)) << c.arguments << ": " << run.err;
    EXPECT_FALSE(fs::exists(path("data"))) << c.arguments << ": the game started";
  }
}

}  // namespace
}  // namespace framberg
