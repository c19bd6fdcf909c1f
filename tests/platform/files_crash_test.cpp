#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/stop.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;

// The profile name file under the name the game writes it by.
constexpr const char* kWrittenName = "player1\\name1.dat";
constexpr const char* kFilePath = "player1/name1.dat";
constexpr unsigned kSeed = 20240611;
constexpr int kKills = 200;
constexpr int kMaxDelayUs = 2000;

// The writer counts its complete writes where the test can see them.
struct WriterProgress {
  std::atomic<int> finished{0};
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

// Every entry of player1/ other than the profile file itself.
std::vector<std::string> leftovers() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("player1")) {
    if (entry.path().filename() != "name1.dat") names.push_back(entry.path().filename());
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

  // A process that writes the two texts in turn, starting with `first`, until it is killed.
  pid_t start_writer(const std::vector<std::string>& texts, std::size_t first) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      try {
        for (std::size_t turn = first;; ++turn) {
          write_text_file(kWrittenName, texts[turn % texts.size()]);
          progress_->finished.fetch_add(1);
        }
      } catch (const GameStop&) {
        ::_exit(3);
      }
    }
    return pid;
  }

  WriterProgress* progress_ = nullptr;

 private:
  test::TemporaryWorkingDirectory directory_;
};

TEST_F(FilesCrashTest, KillDuringWriteLeavesTheOldFileOrTheNewOne) {
  // Two lengths, so that a half-written or emptied file cannot pass for either.
  const std::vector<std::string> texts = {"ANNA", std::string(3000, 'B') + " JUHANI"};
  write_text_file(kWrittenName, texts[0]);
  std::size_t current = 0;

  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> delay_us(0, kMaxDelayUs);
  int kills_leaving_temporary = 0;
  int writes_finished = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", kill " + std::to_string(kill));
    progress_->finished = 0;
    const pid_t writer = start_writer(texts, 1 - current);
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
    writes_finished += progress_->finished;

    const std::string bytes = test::file_bytes(kFilePath);
    if (bytes == texts[0] + "\r\n") {
      current = 0;
    } else {
      ASSERT_EQ(bytes, texts[1] + "\r\n") << "broken file " << escaped(bytes);
      current = 1;
    }
    // Whatever lies beside it, reading gives the complete text.
    EXPECT_EQ(read_text_file(kFilePath), texts[current]);
    const std::vector<std::string> left = leftovers();
    if (!left.empty()) {
      ++kills_leaving_temporary;
      ASSERT_EQ(left, std::vector<std::string>{"name1.dat.tmp"});
    }
  }
  RecordProperty("writes_finished", writes_finished);
  RecordProperty("kills_leaving_temporary", kills_leaving_temporary);

  // The next complete write takes any temporary file left behind with it.
  write_text_file(kWrittenName, texts[1 - current]);
  EXPECT_EQ(test::file_bytes(kFilePath), texts[1 - current] + "\r\n");
  EXPECT_TRUE(leftovers().empty());
}

}  // namespace
}  // namespace framberg
