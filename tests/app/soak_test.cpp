// Many runs of the whole game on random keys: none may crash, stop, hang or leave a profile file
// the next start cannot read, whatever an earlier start left in the data folder. Each run has its
// own seed; FRAMBERG_SOAK_SEED=N replays run N alone and FRAMBERG_SOAK_CUPS sets how many runs
// there are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "runtime/files.h"
#include "runtime/key_codes.h"
#include "runtime/keyboard.h"
#include "runtime/line_input.h"
#include "runtime/number_format.h"
#include "runtime/stop.h"
#include "shell/cheat_codes.h"
#include "shell/player_settings.h"
#include "shell/profile_files.h"
#include "shell/program.h"
#include "support/env_number.h"
#include "support/frame_keys.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using test::env_number;

namespace fs = std::filesystem;
using test::ms;

constexpr int kDefaultRuns = 200;
constexpr int kShards = 8;
// A full cup of replays, long pauses and detours through the menus fits well inside this.
const std::int64_t kRunLimitNs = ms(900'000);
// Far beyond what one run costs even in a sanitizer build; only a run that no longer moves the
// virtual clock gets here.
constexpr std::chrono::seconds kHangAfter{300};
// Keys reach the keyboard at steps of the virtual clock this far apart, four to a frame.
constexpr std::int64_t kKeyStepNs = 5'000'000;
constexpr std::array<float, 2> kDefaultSuitColours{40, 32};

// splitmix64: small, and the same sequence with every standard library, so a seed replays.
class SoakRandom {
 public:
  explicit SoakRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool one_in(int n) { return below(n) == 0; }
  char pick(std::string_view from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

 private:
  std::uint64_t state_;
};

// How a run treats the game: a steady player never abandons a cup, a wild one often does.
struct Style {
  int escape_one_in;  // 0: never
  int replay_percent;
};
constexpr std::array<Style, 3> kStyles{{{0, 4}, {300, 6}, {30, 10}}};

// The keys of a run, each with the pause before it; moves are added as the game takes them.
class KeyStream {
 public:
  explicit KeyStream(SoakRandom& random) : random_(random) {}

  void press(std::string key, std::int64_t gap_ns) { keys_.push_back({gap_ns, std::move(key)}); }
  // At typing speed.
  void press(std::string key) { press(std::move(key), ms(random_.between(5, 60))); }
  bool empty() const { return keys_.empty(); }
  std::int64_t next_gap_ns() const { return keys_.front().gap_ns; }
  std::string take() {
    std::string key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
  }

 private:
  struct PausedKey {
    std::int64_t gap_ns;
    std::string key;
  };
  SoakRandom& random_;
  std::deque<PausedKey> keys_;
};

// Bursts, thinking pauses and the odd long wait.
std::int64_t random_gap(SoakRandom& random) {
  const int kind = random.below(100);
  if (kind < 40) return ms(random.between(5, 60));
  if (kind < 85) return ms(random.between(60, 700));
  return ms(random.between(700, 3000));
}

// Names and codes as people mistype them: commas, quotes (closed or not), tabs, blanks at either
// end, code page 437 letters, now and then a line longer than the game takes.
std::string random_line(SoakRandom& random) {
  static constexpr std::string_view kTyped =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789   ,,\"\"\t-.'\x81\x94\xE1";
  const int length = random.one_in(20) ? random.between(200, 300) : random.between(0, 16);
  std::string line;
  for (int i = 0; i < length; ++i) line += random.pick(kTyped);
  if (random.one_in(3)) line = "\"" + line + (random.one_in(2) ? "\"" : "");
  return line;
}

// The line as the game receives it: control characters are not typed text, and keys beyond the
// longest line are ignored.
std::string line_received(std::string_view typed) {
  std::string line;
  for (const char c : typed) {
    if (static_cast<unsigned char>(c) >= 32 && line.size() < kLongestTypedLine) line += c;
  }
  return line;
}

// Types a line and Enter; a line the game answers with "Redo from start" is followed by others
// until one is taken, so that the input never stays open.
void type_line(KeyStream& keys, SoakRandom& random, std::string line) {
  for (;;) {
    for (const char c : line) keys.press(std::string(1, c));
    keys.press("\r");
    if (parse_input_line(line_received(line))) return;
    line = random_line(random);
  }
}

std::string random_code(SoakRandom& random) {
  std::string code(random.one_in(2) ? kWindCode : kOpponentCode);
  switch (random.below(4)) {
    case 0:
      return code;
    case 1:  // one letter in the wrong case
      code[static_cast<std::size_t>(random.below(static_cast<int>(code.size())))] ^= 0x20;
      return code;
    case 2:
      return code + random.pick("x ,\"");
    default:
      return random_line(random);
  }
}

void code_phrase(KeyStream& keys, SoakRandom& random) {
  // Whatever line may still be open is ended first (a second Enter answers a "Redo from start"),
  // so that Ctrl+C never lands in typed input, where it stops the game with "*Break*".
  keys.press("\r");
  keys.press("\r");
  keys.press("\x03");
  type_line(keys, random, random_code(random));
  keys.press(" ");  // leaves "PASSWORD CORRECT"
}

void settings_phrase(KeyStream& keys, SoakRandom& random) {
  keys.press(random.one_in(2) ? "2" : "3");
  for (int steps = random.between(1, 3); steps > 0; --steps) {
    if (random.one_in(2)) {
      keys.press("1");
      type_line(keys, random, random_line(random));
    } else {
      keys.press("2");
      for (int moves = random.between(0, 9); moves > 0; --moves) {
        keys.press(random.one_in(2) ? "," : ".");
      }
      keys.press(" ");
    }
  }
  keys.press("3");
}

// A person's jump when the keys meet the game in step: the start, a takeoff somewhere about the
// window, then the result accepted or replayed once the run is over.
void jump_phrase(KeyStream& keys, SoakRandom& random, const Style& style) {
  keys.press(" ", random_gap(random));
  keys.press(" ", ms(random.between(550, 1100)));
  keys.press(random.below(100) < style.replay_percent ? "r" : " ", ms(random.between(4500, 6500)));
}

std::string random_key(SoakRandom& random, const Style& style) {
  if (style.escape_one_in != 0 && random.one_in(style.escape_one_in)) return "\x1b";
  const int kind = random.below(100);
  if (kind < 60) return " ";
  if (kind < 60 + style.replay_percent) return "r";
  // Mostly "4" in a menu: a run that is back in the menus ends soon.
  if (kind < 80) return std::string(1, random.pick("1234444"));
  static constexpr std::string_view kJunk = "056789aqxR,.\"-\r\t\x08";
  if (kind < 95) return std::string(1, random.pick(kJunk));
  // Keys without a character code: arrows, F1, F10, F11, F12.
  static constexpr std::array<std::string_view, 8> kScanCodeKeys{
      {kKeyUp, kKeyLeft, kKeyRight, kKeyDown, FunctionKeyTable[0], FunctionKeyTable[9],
       FunctionKeyTable[10], FunctionKeyTable[11]}};
  return std::string(kScanCodeKeys[static_cast<std::size_t>(random.below(8))]);
}

// The start of every run: to the menu, a detour or two through the settings and the code prompt,
// then a cup in the run's mode.
void open_run(KeyStream& keys, SoakRandom& random, bool one_player) {
  keys.press(" ", ms(random.between(100, 5000)));  // the maker's mark
  keys.press(" ", ms(random.between(10, 3000)));   // the title
  for (int detours = random.below(3); detours > 0; --detours) {
    if (random.one_in(2)) {
      settings_phrase(keys, random);
    } else {
      code_phrase(keys, random);
    }
  }
  keys.press("1");
  keys.press(one_player ? "1" : "2");
  keys.press(" ");
}

// Then, for as long as the run lasts, one of these at a time.
void add_move(KeyStream& keys, SoakRandom& random, const Style& style) {
  const int move = random.below(1000);
  if (move < 8) {
    settings_phrase(keys, random);
  } else if (move < 14) {
    code_phrase(keys, random);
  } else if (move < 500) {
    jump_phrase(keys, random, style);
  } else {
    keys.press(random_key(random, style), random_gap(random));
  }
}

// Hands the run's keys to the keyboard, each after its pause. A pause where the game just waits
// for a key (nothing plays, no key is waiting) is cut short: waiting costs real time at every
// empty poll, and it tells nothing, since every wait ends on a key.
class KeyFeeder {
 public:
  KeyFeeder(test::TestServices& t, SoakRandom& random, const Style& style, bool one_player)
      : t_(t), random_(random), style_(style), keys_(random) {
    open_run(keys_, random_, one_player);
    due_ns_ = keys_.next_gap_ns();
  }

  // Runs at every step of the virtual clock.
  void operator()() {
    const std::int64_t now = t_.host.now_ns();
    if (t_.host.sounds().size() != sounds_heard_) {
      sounds_heard_ = t_.host.sounds().size();
      last_sound_ns_ = now;
    }
    if (t_.services.keys.empty() && now - last_sound_ns_ >= kWaitedForNs) {
      due_ns_ = std::min(due_ns_, now);
    }
    if (due_ns_ > now) return;
    t_.services.keys.push(keys_.take());
    if (keys_.empty()) add_move(keys_, random_, style_);
    due_ns_ = now + keys_.next_gap_ns();
  }

 private:
  // Longer than the rest of a replay's frame, so that a running jump never counts as waiting.
  static constexpr std::int64_t kWaitedForNs = 60'000'000;

  test::TestServices& t_;
  SoakRandom& random_;
  const Style& style_;
  KeyStream keys_;
  std::int64_t due_ns_ = 0;
  std::size_t sounds_heard_ = 0;
  std::int64_t last_sound_ns_ = 0;
};

// What a run showed, read from its prints.
struct Tally {
  int cups_started = 0;
  int winner_screens = 0;
  int results = 0;
  int disqualifications = 0;
};

// The game's own texts in plain white; a name printed where they stand is in the hidden colour.
bool printed_at(const PrintRecord& print, std::string_view text, int row, int column) {
  return print.text == text && print.row == row && print.column == column && print.colour == 15;
}

Tally tally_run(const HeadlessHost& host) {
  constexpr int kStandingsLinesOfACup = 60;
  const std::vector<PrintRecord>& prints = host.prints();
  Tally tally;
  int standings_lines = 0;
  bool after_last_standings = false;
  for (std::size_t i = 0; i < prints.size(); ++i) {
    const PrintRecord& print = prints[i];
    if (printed_at(print, "HILL 1 : POLAND", 1, 1)) {
      ++tally.cups_started;
      standings_lines = 0;
      continue;
    }
    // Whatever the screen prints next comes after the winner screen has begun.
    if (after_last_standings) {
      ++tally.winner_screens;
      after_last_standings = false;
    }
    // A standings line is the name, ":", the points and "pts"; a long name may wrap it anywhere.
    if (print.text == "pts" && i >= 2 && prints[i - 2].text == ":" &&
        ++standings_lines == kStandingsLinesOfACup) {
      after_last_standings = true;
    }
    if (printed_at(print, "DISQUALIFIED", 1, 1)) ++tally.disqualifications;
    // The distance and its "m" stand from column 20 of the top row.
    if (print.text == "m" && print.row == 1 && print.column > 20) ++tally.results;
  }
  // A run that ended on the winner screen of a drawn cup printed nothing there: the trophy shows.
  if (after_last_standings && host.screen() != nullptr &&
      host.screen()->read_pixel(160, 100) == 43) {
    ++tally.winner_screens;
  }
  return tally;
}

// Ends the test program naming the seed when a run hangs: the time limit only ends a run whose
// virtual clock moves.
class HangGuard {
 public:
  explicit HangGuard(std::uint64_t seed)
      : thread_([this, seed] {
          std::unique_lock lock(mutex_);
          if (!finished_.wait_for(lock, kHangAfter, [this] { return done_; })) {
            std::fprintf(stderr, "soak: seed %llu hangs (FRAMBERG_SOAK_SEED=%llu replays it)\n",
                         static_cast<unsigned long long>(seed),
                         static_cast<unsigned long long>(seed));
            std::abort();
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    finished_.notify_one();
    thread_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread thread_;
};

bool is_picker_colour(float colour) {
  for (const float choice : SuitColourTable) {
    if (colour == choice) return true;
  }
  return false;
}

std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// What a run finds in its data folder: nothing (its first start), what a first start that was
// killed left, or things a save must neither follow nor wait on. Each is made with the defaults a
// first start writes, so the game plays the same.
struct StartState {
  const char* label;
  std::function<void(const fs::path& outside)> make;
  // Entries of the player folders that are not the game's and stay as they are.
  std::set<std::string> planted;
};

void put_default_set(const fs::path& where) {
  fs::create_directories(where / "player1");
  fs::create_directories(where / "player2");
  test::put_file_bytes(where / "player1/name1.dat", "PLAYER 1\r\n");
  test::put_file_bytes(where / "player1/suit1.dat", " 40\r\n");
  test::put_file_bytes(where / "player2/name2.dat", "PLAYER 2\r\n");
  test::put_file_bytes(where / "player2/suit2.dat", " 32\r\n");
}

const StartState kStartStates[] = {
    {"a fresh folder", [](const fs::path&) {}, {}},
    {"a first start killed while it built the defaults",
     [](const fs::path&) {
       fs::create_directories(".first-start.k1LLed/player1");
       test::put_file_bytes(".first-start.k1LLed/player1/name1.dat", "PLAYER 1\r\n");
     },
     {}},
    {"a first start killed while it moved the defaults into place",
     [](const fs::path&) {
       put_default_set(".first-start");
       fs::rename(".first-start/player1", "player1");
     },
     {}},
    {"a name file that is a link to a file elsewhere",
     [](const fs::path& outside) {
       put_default_set(".");
       fs::rename("player1/name1.dat", outside / "name1.dat");
       fs::create_symlink(outside / "name1.dat", "player1/name1.dat");
     },
     {}},
    {"a link and a named pipe at an earlier version's temporary names",
     [](const fs::path& outside) {
       put_default_set(".");
       fs::create_symlink(outside / "name1.dat", "player1/name1.dat.tmp");
       ::mkfifo("player2/suit2.dat.tmp", 0600);
     },
     {"player1/name1.dat.tmp", "player2/suit2.dat.tmp"}},
};

// Nothing outside the data folder changes, and what was planted in it stays as it was.
void expect_outside_untouched(const StartState& start, const fs::path& outside) {
  if (fs::exists(outside / "name1.dat")) {
    EXPECT_EQ(test::file_bytes(outside / "name1.dat"), "PLAYER 1\r\n") << start.label;
  }
  for (const std::string& planted : start.planted) {
    EXPECT_TRUE(fs::is_symlink(planted) || fs::is_fifo(planted)) << planted;
  }
}

// Both folders hold their two files and nothing else (no half-written copy, no file whose name
// has a backslash in it, nothing left of a first start); every file is one line ending in CR LF
// that the next start can read.
void expect_profiles_readable(const std::set<std::string>& planted) {
  EXPECT_EQ(entries_of("."), (std::set<std::string>{"player1", "player2"}));
  for (std::size_t p = 0; p < ProfileFileTable.size(); ++p) {
    const ProfileFileNames& files = ProfileFileTable[p];
    const std::string name_file(files.name_read);
    const std::string suit_file(files.suit);
    std::set<std::string> expected{fs::path(name_file).filename().string(),
                                   fs::path(suit_file).filename().string()};
    for (const std::string& path : planted) {
      if (fs::path(path).parent_path() == files.folder) {
        expected.insert(fs::path(path).filename().string());
      }
    }
    EXPECT_EQ(entries_of(files.folder), expected);
    for (const std::string& file : {name_file, suit_file}) {
      const std::string bytes = test::file_bytes(file);
      EXPECT_TRUE(bytes.ends_with("\r\n")) << file;
      EXPECT_EQ(bytes.find_first_of("\r\n"), bytes.size() - 2) << file << " holds more than a line";
    }
    try {
      test::kWorkingFolderFiles.read_text_file(name_file);
      const float suit = text_value(test::kWorkingFolderFiles.read_text_file(suit_file));
      EXPECT_TRUE(is_picker_colour(suit) || suit == kDefaultSuitColours[p])
          << suit_file << ": " << suit;
    } catch (const GameStop& stop) {
      ADD_FAILURE() << "reading the profiles stops with " << stop.what();
    }
  }
}

struct SoakFigures {
  int runs = 0;
  int one_player_runs = 0;
  int ended = 0;
  int time_limits = 0;
  Tally tally;
};

void soak_run(std::uint64_t seed, SoakFigures& figures) {
  SCOPED_TRACE(::testing::Message()
               << "seed " << seed << " (FRAMBERG_SOAK_SEED=" << seed << " replays it)");
  // A crash or a sanitizer report ends the program before any failure could name the seed.
  std::fprintf(stderr, "soak: seed %llu\n", static_cast<unsigned long long>(seed));
  const HangGuard guard(seed);
  SoakRandom random(seed * 0x2545F4914F6CDD1DULL);
  const Style& style = kStyles[seed % kStyles.size()];
  const bool one_player = seed % 2 == 1;
  const TimeOfDay clock{random.below(24), random.below(60), random.below(60), random.below(100)};

  test::TemporaryWorkingDirectory directory;
  const test::TemporaryDirectory outside;
  const StartState& start = kStartStates[seed % std::size(kStartStates)];
  SCOPED_TRACE(start.label);
  start.make(outside.path());
  test::TestServices t(kRunLimitNs, clock);
  test::Ticker ticker(t.host, kRunLimitNs, kKeyStepNs);
  ticker.set_action(KeyFeeder(t, random, style, one_player));

  bool time_limit = false;
  try {
    run_game(t.services);
  } catch (const TimeLimitReached&) {
    time_limit = true;
  } catch (const GameStop& stop) {
    ADD_FAILURE() << "the game stopped: " << stop.what();
  }
  EXPECT_LE(t.host.now_ns(), kRunLimitNs);
  if (!time_limit) {
    EXPECT_LT(t.host.now_ns(), kRunLimitNs);
  }
  expect_profiles_readable(start.planted);
  expect_outside_untouched(start, outside.path());

  const Tally tally = tally_run(t.host);
  // Nothing takes a steady player out of the first cup but its end.
  if (style.escape_one_in == 0) {
    EXPECT_GE(tally.winner_screens, 1) << "the cup never ended";
  }
  ++figures.runs;
  if (one_player) ++figures.one_player_runs;
  ++(time_limit ? figures.time_limits : figures.ended);
  figures.tally.cups_started += tally.cups_started;
  figures.tally.winner_screens += tally.winner_screens;
  figures.tally.results += tally.results;
  figures.tally.disqualifications += tally.disqualifications;
}

class SoakTest : public ::testing::TestWithParam<int> {};

TEST_P(SoakTest, RandomKeysNeverCrashStopOrHangTheGameAndLeaveItsProfilesReadable) {
  SoakFigures figures;
  if (const int replayed = env_number("FRAMBERG_SOAK_SEED", 0); replayed > 0) {
    if (GetParam() != 0) GTEST_SKIP() << "one seed replayed";
    soak_run(static_cast<std::uint64_t>(replayed), figures);
  } else {
    const int runs = env_number("FRAMBERG_SOAK_CUPS", kDefaultRuns);
    for (int seed = 1 + GetParam(); seed <= runs; seed += kShards) {
      soak_run(static_cast<std::uint64_t>(seed), figures);
    }
  }
  std::printf(
      "soak: %d runs (%d with one player; %d ended, %d at the time limit), %d cups started, %d "
      "reached the winner screen, %d results, %d disqualifications\n",
      figures.runs, figures.one_player_runs, figures.ended, figures.time_limits,
      figures.tally.cups_started, figures.tally.winner_screens, figures.tally.results,
      figures.tally.disqualifications);
}

// Shard k runs seeds k + 1, k + 9, ...: ctest can run the shards side by side.
INSTANTIATE_TEST_SUITE_P(Shards, SoakTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace framberg
