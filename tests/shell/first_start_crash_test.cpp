// A first start cut short at any moment, or two first starts at once (a double click), never
// leave a data folder that the next start cannot read, and never stop a game. Seeded;
// FRAMBERG_FIRST_START_KILLS and FRAMBERG_FIRST_START_PAIRS set how many trials there are.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/player_profile.h"
#include "runtime/stop.h"
#include "shell/profiles.h"
#include "support/env_number.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeed = 20250113;
constexpr int kDefaultKills = 100;
constexpr int kDefaultPairs = 40;
// Kills fall anywhere from the start to a little past the time an uncut first start takes.
constexpr double kKillSpan = 1.25;
constexpr int kTimedStarts = 5;
// Far beyond what a first start costs; only one that waits on something takes this long.
constexpr std::chrono::seconds kStartHangs{30};
constexpr const char* kTrialFolder = "data";

// How far each started game got and how it stopped, where the test sees it.
struct StopReports {
  std::atomic<int> begun[2]{};
  std::atomic<int> finished[2]{};
  std::atomic<long> first_start_ns[2]{};
  char text[2][200]{};
};

std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class FirstStartCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    void* shared = ::mmap(nullptr, sizeof(StopReports), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    reports_ = new (shared) StopReports;
  }
  void TearDown() override {
    if (reports_ != nullptr) ::munmap(reports_, sizeof(StopReports));
  }

  // A game's start in the trial folder: the first start and the reading of the profiles. Given a
  // pipe, it waits for the pipe to close first, so that two can begin together.
  pid_t start_game(int slot, const int* start = nullptr) {
    reports_->text[slot][0] = '\0';
    reports_->begun[slot] = 0;
    reports_->finished[slot] = 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (start != nullptr) {
        ::close(start[1]);
        char go = 0;
        if (::read(start[0], &go, 1) < 0) ::_exit(4);
      }
      if (::chdir(kTrialFolder) != 0) ::_exit(5);
      try {
        const auto begun = std::chrono::steady_clock::now();
        reports_->begun[slot] = 1;
        create_profiles_on_first_run(test::kWorkingFolderFiles);
        reports_->first_start_ns[slot] =
            static_cast<long>((std::chrono::steady_clock::now() - begun).count());
        reports_->finished[slot] = 1;
        std::array<PlayerProfile, 2> players;
        load_profiles(test::kWorkingFolderFiles, players);
      } catch (const GameStop& stop) {
        std::snprintf(reports_->text[slot], sizeof reports_->text[slot], "%s",
                      stop_report(stop).c_str());
        ::_exit(3);
      }
      ::_exit(0);
    }
    return pid;
  }

  // The game's exit status, or nothing when it hangs (it is then killed).
  static std::optional<int> wait_for(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + kStartHangs;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return status;
  }

  static void fresh_trial_folder() {
    fs::remove_all(kTrialFolder);
    fs::create_directory(kTrialFolder);
  }

  // What the next start finds: it starts, with the default profiles, and the folder holds them
  // and nothing else.
  static void expect_default_profiles_readable() {
    const fs::path data(kTrialFolder);
    const fs::path previous = fs::current_path();
    fs::current_path(data);
    std::array<PlayerProfile, 2> players;
    std::string stopped;
    try {
      create_profiles_on_first_run(test::kWorkingFolderFiles);
      load_profiles(test::kWorkingFolderFiles, players);
    } catch (const GameStop& stop) {
      stopped = stop_report(stop);
    }
    fs::current_path(previous);
    ASSERT_EQ(stopped, "") << "the next start stops";
    EXPECT_EQ(players[0].name, "PLAYER 1");
    EXPECT_EQ(players[1].name, "PLAYER 2");
    EXPECT_EQ(entries_of(data), (std::set<std::string>{"player1", "player2"}));
    EXPECT_EQ(entries_of(data / "player1"), (std::set<std::string>{"name1.dat", "suit1.dat"}));
    EXPECT_EQ(entries_of(data / "player2"), (std::set<std::string>{"name2.dat", "suit2.dat"}));
    EXPECT_EQ(file_bytes(data / "player1/name1.dat"), "PLAYER 1\r\n");
    EXPECT_EQ(file_bytes(data / "player1/suit1.dat"), " 40\r\n");
    EXPECT_EQ(file_bytes(data / "player2/name2.dat"), "PLAYER 2\r\n");
    EXPECT_EQ(file_bytes(data / "player2/suit2.dat"), " 32\r\n");
  }

  StopReports* reports_ = nullptr;

 private:
  TemporaryWorkingDirectory directory_;
};

TEST_F(FirstStartCrashTest, AKillAtAnyMomentOfAFirstStartLeavesAFolderTheNextStartReads) {
  // How long an uncut first start takes here: the median of a few.
  std::vector<long> lengths;
  for (int start = 0; start < kTimedStarts; ++start) {
    fresh_trial_folder();
    const std::optional<int> status = wait_for(start_game(0));
    ASSERT_EQ(status, 0) << reports_->text[0];
    lengths.push_back(reports_->first_start_ns[0]);
  }
  std::sort(lengths.begin(), lengths.end());
  const long length = lengths[lengths.size() / 2];

  const int kills = env_number("FRAMBERG_FIRST_START_KILLS", kDefaultKills);
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<long> delay_ns(
      0, static_cast<long>(static_cast<double>(length) * kKillSpan));
  int cut_short = 0;
  int clean = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", kill " + std::to_string(kill));
    fresh_trial_folder();
    const pid_t game = start_game(0);
    ASSERT_GT(game, 0);
    // The delay counts from the moment the first start begins.
    const auto until = std::chrono::steady_clock::now() + kStartHangs;
    while (reports_->begun[0] == 0 && std::chrono::steady_clock::now() < until) {
    }
    std::this_thread::sleep_for(std::chrono::nanoseconds(delay_ns(random)));
    ::kill(game, SIGKILL);
    const std::optional<int> status = wait_for(game);
    ASSERT_TRUE(status) << "the first start hangs";
    if (reports_->finished[0] == 0) {
      ++cut_short;
    }
    if (!WIFSIGNALED(*status)) {
      ASSERT_EQ(*status, 0) << "the first start stopped: " << reports_->text[0];
    }
    expect_default_profiles_readable();
    if (HasFailure()) return;
    ++clean;
  }
  std::printf(
      "first start kills: %d kills (%d cut a first start short; an uncut one takes %.2f "
      "ms), %d left a folder the next start reads\n",
      kills, cut_short, static_cast<double>(length) / 1e6, clean);
}

TEST_F(FirstStartCrashTest, TwoFirstStartsAtOnceBothStartWithTheDefaults) {
  const int pairs = env_number("FRAMBERG_FIRST_START_PAIRS", kDefaultPairs);
  int clean = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    fresh_trial_folder();
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t games[2] = {start_game(0, start), start_game(1, start)};
    ::close(start[0]);
    // Both begin together once the pipe closes.
    ::close(start[1]);
    for (int g = 0; g < 2; ++g) {
      const std::optional<int> status = wait_for(games[g]);
      ASSERT_TRUE(status) << "game " << g << " hangs";
      EXPECT_EQ(*status, 0) << "game " << g << " stopped: " << reports_->text[g];
    }
    expect_default_profiles_readable();
    if (HasFailure()) return;
    ++clean;
  }
  std::printf("first start pairs: %d of %d pairs of first starts at once both started\n", clean,
              pairs);
}

}  // namespace
}  // namespace framberg::test
