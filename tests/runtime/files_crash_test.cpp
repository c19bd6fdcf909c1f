#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/files.h"
#include "runtime/stop.h"
#include "support/env_number.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

using test::env_number;

namespace fs = std::filesystem;

// The profile name file under the name the game writes it by.
constexpr const char* kWrittenName = "player1\\name1.dat";
constexpr const char* kFilePath = "player1/name1.dat";
// Where an earlier version put its temporary file: now something else may stand there.
constexpr const char* kOldTemporary = "player1/name1.dat.tmp";
constexpr const char* kOutsideFile = "outside.dat";
constexpr unsigned kSeed = 20240611;
constexpr int kKills = 200;
constexpr int kMaxDelayUs = 2000;
// Two games saving at once: FRAMBERG_SAVE_RACE_TRIALS and FRAMBERG_SAVE_RACE_SAVES make more.
constexpr int kDefaultRaceTrials = 2;
constexpr int kDefaultRaceSaves = 500;
// Far beyond what the saves cost; only saves that wait on something take this long.
constexpr std::chrono::seconds kRaceHangs{120};

// The writers count their complete writes, and tell how they stopped, where the test sees it.
struct WriterProgress {
  std::atomic<int> finished{0};
  char stop_report[2][200]{};
};

std::string escaped(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else {
      text += c;
    }
  }
  return '"' + text + '"';
}

// Every entry of player1/ other than the profile file itself and what the test put there.
std::vector<std::string> leftovers() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("player1")) {
    const std::string name = entry.path().filename();
    if (name != "name1.dat" && name != "name1.dat.tmp") names.push_back(name);
  }
  return names;
}

// Each test runs in a fresh working directory, as the game writes relative names.
class FilesCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("player1");
    void* shared = ::mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    progress_ = new (shared) WriterProgress;
  }
  void TearDown() override {
    if (progress_ != nullptr) ::munmap(progress_, sizeof(WriterProgress));
  }

  // A process that writes the texts in turn, starting with `first`, `count` times or until it is
  // killed; given a pipe, it first waits for the pipe to close.
  pid_t start_writer(const std::vector<std::string>& texts, std::size_t first, int slot = 0,
                     long count = -1, const int* start = nullptr) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (start != nullptr) {
        ::close(start[1]);
        char go = 0;
        if (::read(start[0], &go, 1) < 0) ::_exit(4);
      }
      try {
        for (std::size_t turn = first; count < 0 || static_cast<long>(turn - first) < count;
             ++turn) {
          files_.write_text_file(kWrittenName, texts[turn % texts.size()]);
          progress_->finished.fetch_add(1);
        }
      } catch (const GameStop& stop) {
        std::snprintf(progress_->stop_report[slot], sizeof progress_->stop_report[slot], "%s",
                      stop_report(stop).c_str());
        ::_exit(3);
      }
      ::_exit(0);
    }
    return pid;
  }

  WriterProgress* progress_ = nullptr;
  const Files files_{"."};

 private:
  test::TemporaryWorkingDirectory directory_;
};

// A link to a file outside the folder, or a named pipe, at the old temporary name: neither is
// followed or waited on however the saves are cut short.
void plant_at_old_temporary(int kill) {
  fs::remove(kOldTemporary);
  if (kill % 2 == 0) {
    fs::create_symlink(std::string("../") + kOutsideFile, kOldTemporary);
  } else {
    ASSERT_EQ(::mkfifo(kOldTemporary, 0600), 0);
  }
}

TEST_F(FilesCrashTest, KillDuringWriteLeavesTheOldFileOrTheNewOne) {
  // Two lengths, so that a half-written or emptied file cannot pass for either.
  const std::vector<std::string> texts = {"ANNA", std::string(3000, 'B') + " JUHANI"};
  test::put_file_bytes(kOutsideFile, "OUTSIDE\r\n");
  files_.write_text_file(kWrittenName, texts[0]);
  std::size_t current = 0;
  // "name1.dat.", eight letters or digits, ".tmp".
  const auto temporary_name = [](const std::string& name) {
    const std::string_view start = "name1.dat.";
    const std::string_view end = ".tmp";
    if (name.size() != start.size() + 8 + end.size()) return false;
    if (!name.starts_with(start) || !name.ends_with(end)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(start.size()),
                       name.end() - static_cast<std::ptrdiff_t>(end.size()),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  };

  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> delay_us(0, kMaxDelayUs);
  int kills_leaving_temporary = 0;
  int writes_finished = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", kill " + std::to_string(kill));
    plant_at_old_temporary(kill);
    progress_->finished = 0;
    const pid_t writer = start_writer(texts, 1 - current);
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the writer ended by itself, status " << status << ": " << progress_->stop_report[0];
    writes_finished += progress_->finished;

    const std::string bytes = test::file_bytes(kFilePath);
    if (bytes == texts[0] + "\r\n") {
      current = 0;
    } else {
      ASSERT_EQ(bytes, texts[1] + "\r\n") << "broken file " << escaped(bytes);
      current = 1;
    }
    ASSERT_EQ(fs::symlink_status(kFilePath).type(), fs::file_type::regular);
    // Whatever lies beside it, reading gives the complete text.
    EXPECT_EQ(files_.read_text_file(kFilePath), texts[current]);
    const std::vector<std::string> left = leftovers();
    if (!left.empty()) ++kills_leaving_temporary;
    // Only a temporary file of the save that was cut short, or of the saves before it that were
    // cut short before one finished.
    for (const std::string& name : left) {
      ASSERT_TRUE(temporary_name(name)) << name;
    }
    ASSERT_EQ(test::file_bytes(kOutsideFile), "OUTSIDE\r\n");
  }
  RecordProperty("writes_finished", writes_finished);
  RecordProperty("kills_leaving_temporary", kills_leaving_temporary);

  // The next complete write takes any temporary file left behind with it, and nothing else.
  files_.write_text_file(kWrittenName, texts[1 - current]);
  EXPECT_EQ(test::file_bytes(kFilePath), texts[1 - current] + "\r\n");
  EXPECT_TRUE(leftovers().empty());
  EXPECT_EQ(fs::symlink_status(kOldTemporary).type(), fs::file_type::fifo);
}

// Two games in one data folder saving player 1's name over and over, while a third reads it: the
// reader always finds the old name or a new one, whole, and neither game stops.
TEST_F(FilesCrashTest, TwoGamesSavingAtOnceNeverStopAndAReaderSeesAWholeFile) {
  const int trials = env_number("FRAMBERG_SAVE_RACE_TRIALS", kDefaultRaceTrials);
  const int saves = env_number("FRAMBERG_SAVE_RACE_SAVES", kDefaultRaceSaves);
  const std::vector<std::vector<std::string>> texts = {{"ANNA", std::string(3000, 'B') + " JUHANI"},
                                                       {std::string(700, 'C'), "DO"}};
  int clean_trials = 0;
  long reads = 0;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    files_.write_text_file(kWrittenName, "OLD");
    progress_->stop_report[0][0] = progress_->stop_report[1][0] = '\0';
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t writers[2] = {start_writer(texts[0], 0, 0, saves, start),
                              start_writer(texts[1], 0, 1, saves, start)};
    ::close(start[0]);
    // Both begin together once the pipe closes.
    ::close(start[1]);

    const auto until = std::chrono::steady_clock::now() + kRaceHangs;
    std::optional<int> statuses[2];
    int broken_reads = 0;
    std::string first_broken;
    while (!statuses[0] || !statuses[1]) {
      for (int w = 0; w < 2; ++w) {
        int status = 0;
        if (!statuses[w] && ::waitpid(writers[w], &status, WNOHANG) == writers[w]) {
          statuses[w] = status;
        }
      }
      std::string text;
      try {
        text = files_.read_text_file(kFilePath);
      } catch (const GameStop& stop) {
        text = "stopped: " + stop_report(stop);
      }
      ++reads;
      const bool whole = text == "OLD" || text == texts[0][0] || text == texts[0][1] ||
                         text == texts[1][0] || text == texts[1][1];
      if (!whole && broken_reads++ == 0) first_broken = escaped(text.substr(0, 60));
      if (std::chrono::steady_clock::now() > until) {
        for (int w = 0; w < 2; ++w) {
          if (!statuses[w]) {
            ::kill(writers[w], SIGKILL);
            ::waitpid(writers[w], nullptr, 0);
          }
        }
        FAIL() << "the saves hang";
      }
    }
    EXPECT_EQ(broken_reads, 0) << "first broken read " << first_broken;
    for (int w = 0; w < 2; ++w) {
      EXPECT_TRUE(WIFEXITED(*statuses[w]) && WEXITSTATUS(*statuses[w]) == 0)
          << "writer " << w << " ended with status " << *statuses[w] << ": "
          << progress_->stop_report[w];
    }
    EXPECT_TRUE(leftovers().empty());
    const std::string last = test::file_bytes(kFilePath);
    EXPECT_TRUE(last == texts[0][(saves - 1) % 2] + "\r\n" ||
                last == texts[1][(saves - 1) % 2] + "\r\n")
        << escaped(last.substr(0, 60));
    if (!HasFailure()) ++clean_trials;
  }
  std::printf(
      "save race: %d of %d trials of two games saving %d times each with nothing broken "
      "(%ld reads)\n",
      clean_trials, trials, saves, reads);
}

}  // namespace
}  // namespace framberg
