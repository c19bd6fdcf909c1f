// The real framberg-headless, as people start it: killed at any moment of its very first start,
// started twice at once (a double click), and two games saving player 1's name in one data folder
// while something reads it. Seeded; FRAMBERG_RACE_KILLS, FRAMBERG_RACE_PAIRS and
// FRAMBERG_RACE_SAVES set how many trials and saves there are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/env_number.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

using test::env_number;

namespace fs = std::filesystem;
using test::file_bytes;

constexpr unsigned kSeed = 20250114;
constexpr int kDefaultKills = 40;
constexpr int kDefaultPairs = 20;
constexpr int kDefaultSaves = 150;
constexpr int kTimedRuns = 5;
// Far beyond what a run costs; only a run that waits on something takes this long.
constexpr std::chrono::seconds kRunHangs{60};

// Past the maker's mark and the title, each of which waits for SPACE once it is drawn.
constexpr const char* kToTheMenu =
    "wait 5000\n"
    "key SPACE\n"
    "wait 5000\n"
    "key SPACE\n"
    "wait 500\n";

std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string last_line(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// One run of the program in the data folder, its script and outputs beside that folder.
class GameRun {
 public:
  GameRun(const fs::path& root, const std::string& name, const std::string& script_name,
          const std::vector<std::string>& options = {})
      : output_(root / (name + ".stdout")), errors_(root / (name + ".stderr")) {
    const fs::path script = root / script_name;
    const fs::path out = root / ("out-" + name);
    std::vector<std::string> argv = {FRAMBERG_HEADLESS_BIN, "--script", script.string(), "--out",
                                     out.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    const std::string data = (root / "data").string();
    const std::string output = output_.string();
    const std::string errors = errors_.string();
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (::chdir(data.c_str()) != 0) ::_exit(127);
    const int out_fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0) ::_exit(127);
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ~GameRun() {
    if (!status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  void kill() { ::kill(pid_, SIGKILL); }
  bool ended() {
    int status = 0;
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }
  // The raw wait status; a run that hangs is killed and has none.
  std::optional<int> wait() {
    const auto until = std::chrono::steady_clock::now() + kRunHangs;
    while (!ended()) {
      if (std::chrono::steady_clock::now() > until) {
        kill();
        ::waitpid(pid_, nullptr, 0);
        status_ = -1;
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return status_;
  }
  bool ended_with(int code, const std::string& line) {
    const std::optional<int> status = wait();
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code &&
           last_line(file_bytes(output_)) == line;
  }
  // Standard output and error, for a failure to show.
  std::string output() const { return file_bytes(output_) + file_bytes(errors_); }

 private:
  fs::path output_;
  fs::path errors_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

class ProfileRacesTest : public ::testing::Test {
 protected:
  ProfileRacesTest() {
    // A run that ends as soon as the game first waits: its first start and nothing more.
    test::put_file_bytes(dir_.path() / "start.keys", "");
  }

  const fs::path& root() const { return dir_.path(); }
  void fresh_data_folder() const {
    fs::remove_all(root() / "data");
    fs::create_directory(root() / "data");
  }
  // A start of the game that ends at the first wait.
  std::unique_ptr<GameRun> start(const std::string& name) const {
    return std::make_unique<GameRun>(root(), name, "start.keys",
                                     std::vector<std::string>{"--until", "1"});
  }

  // The data folder holds the default profiles and nothing else.
  void expect_default_profiles() const {
    const fs::path data = root() / "data";
    EXPECT_EQ(entries_of(data), (std::set<std::string>{"player1", "player2"}));
    EXPECT_EQ(entries_of(data / "player1"), (std::set<std::string>{"name1.dat", "suit1.dat"}));
    EXPECT_EQ(entries_of(data / "player2"), (std::set<std::string>{"name2.dat", "suit2.dat"}));
    EXPECT_EQ(file_bytes(data / "player1/name1.dat"), "PLAYER 1\r\n");
    EXPECT_EQ(file_bytes(data / "player1/suit1.dat"), " 40\r\n");
    EXPECT_EQ(file_bytes(data / "player2/name2.dat"), "PLAYER 2\r\n");
    EXPECT_EQ(file_bytes(data / "player2/suit2.dat"), " 32\r\n");
  }

 private:
  test::TemporaryDirectory dir_;
};

TEST_F(ProfileRacesTest, AKillAtAnyMomentOfTheFirstStartNeverKeepsTheGameFromStarting) {
  // How long a start takes, from the fork to its end: the median of a few.
  std::vector<std::chrono::nanoseconds> lengths;
  for (int run = 0; run < kTimedRuns; ++run) {
    fresh_data_folder();
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(start("timed")->ended_with(0, "time limit"));
    lengths.push_back(std::chrono::steady_clock::now() - begun);
  }
  std::sort(lengths.begin(), lengths.end());
  const std::chrono::nanoseconds length = lengths[lengths.size() / 2];

  const int kills = env_number("FRAMBERG_RACE_KILLS", kDefaultKills);
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<long> delay_ns(0, static_cast<long>(length.count()));
  int killed_running = 0;
  int clean = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", kill " + std::to_string(kill));
    fresh_data_folder();
    {
      const std::unique_ptr<GameRun> first = start("killed");
      std::this_thread::sleep_for(std::chrono::nanoseconds(delay_ns(random)));
      if (!first->ended()) ++killed_running;
      first->kill();
      ASSERT_TRUE(first->wait()) << "the first start hangs";
    }
    const std::unique_ptr<GameRun> next = start("next");
    ASSERT_TRUE(next->ended_with(0, "time limit")) << next->output();
    expect_default_profiles();
    if (HasFailure()) return;
    ++clean;
  }
  std::printf(
      "program first start kills: %d kills (%d while it ran; a start takes %.2f ms), %d "
      "left a folder the next start reads\n",
      kills, killed_running, static_cast<double>(length.count()) / 1e6, clean);
}

TEST_F(ProfileRacesTest, TwoFirstStartsAtOnceBothStart) {
  const int pairs = env_number("FRAMBERG_RACE_PAIRS", kDefaultPairs);
  int clean = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    fresh_data_folder();
    const std::unique_ptr<GameRun> first = start("first");
    const std::unique_ptr<GameRun> second = start("second");
    EXPECT_TRUE(first->ended_with(0, "time limit")) << first->output();
    EXPECT_TRUE(second->ended_with(0, "time limit")) << second->output();
    expect_default_profiles();
    if (HasFailure()) return;
    ++clean;
  }
  std::printf("program first start pairs: %d of %d pairs both started\n", clean, pairs);
}

// Each game saves player 1's name over and over through its settings screen; a reader meanwhile
// finds the old name or one of the new ones, whole, and neither game stops.
TEST_F(ProfileRacesTest, TwoGamesSavingInOneFolderNeverStopAndAReaderSeesAWholeName) {
  const int saves = env_number("FRAMBERG_RACE_SAVES", kDefaultSaves);
  // Short enough that 3,000 saves stay within the keys a script may press.
  const std::string names[2] = {"ANNA", std::string(20, 'B')};
  for (int game = 0; game < 2; ++game) {
    std::string script = kToTheMenu;
    for (int save = 0; save < saves; ++save) {
      script += "key 2\nwait 50\nkey 1\nwait 50\ntype " + names[game] +
                "\nkey ENTER\nwait 50\nkey 3\nwait 50\n";
    }
    script += "key 4\n";
    test::put_file_bytes(root() / ("saves" + std::to_string(game) + ".keys"), script);
  }
  fresh_data_folder();
  GameRun first(root(), "first", "saves0.keys");
  GameRun second(root(), "second", "saves1.keys");
  const std::set<std::string> whole = {"", "PLAYER 1\r\n", names[0] + "\r\n", names[1] + "\r\n"};
  const fs::path name_file = root() / "data/player1/name1.dat";
  const auto until = std::chrono::steady_clock::now() + kRunHangs;
  long reads = 0;
  int broken = 0;
  while (!(first.ended() && second.ended()) && std::chrono::steady_clock::now() < until) {
    // Before the first start the file is not there yet, and reads as nothing.
    if (!whole.contains(file_bytes(name_file))) ++broken;
    ++reads;
  }
  EXPECT_TRUE(first.ended_with(0, "ended")) << first.output();
  EXPECT_TRUE(second.ended_with(0, "ended")) << second.output();
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  const fs::path data = root() / "data";
  EXPECT_EQ(entries_of(data / "player1"), (std::set<std::string>{"name1.dat", "suit1.dat"}));
  std::printf("program save race: two games saving %d times each, %ld reads, %d broken\n", saves,
              reads, broken);
}

}  // namespace
}  // namespace framberg
