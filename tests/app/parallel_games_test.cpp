// Two games in one process at once, each through the runner on its own data and output folders.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <latch>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/headless/headless_runner.h"
#include "runner_call.h"
#include "shell/program.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::TemporaryDirectory;

// What a run leaves: its status, standard output and error, and every file of its output and
// data folders, by path below them.
struct GameRun {
  int status = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> outputs;
  std::map<std::string, std::string> data;

  bool operator==(const GameRun&) const = default;
};

std::map<std::string, std::string> files_below(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    files[name] = entry.is_regular_file() ? file_bytes(entry.path()) : "(folder)";
  }
  return files;
}

// One game from a golden script, on a fixed clock so that its cups draw the same wind each time.
GameRun play(const std::string& script, const fs::path& folder) {
  const std::string out = (folder / "out").string();
  const std::string data = (folder / "data").string();
  const std::string script_path = std::string(FRAMBERG_SOURCE_DIR) + "/" + script;
  const std::vector<std::string> args = {"--script",   script_path, "--out",   out,
                                         "--data-dir", data,        "--clock", "12:34:56.78"};
  const test::ProgramRun called = test::call_runner(args, "", run_game);
  GameRun run;
  run.status = called.status;
  run.out = called.out;
  run.err = called.err;
  run.outputs = files_below(out);
  run.data = files_below(data);
  return run;
}

// One game names both players and plays a short cup, the other plays a cup on the first start's
// profiles: each game's names are its own.
constexpr std::array<const char*, 2> kScripts = {"tests/golden/settings_names.keys",
                                                 "tests/golden/one_player_cup.keys"};

TEST(ParallelGames, TwoGamesAtOnceEachLeaveWhatTheyLeaveAloneAndNothingElsewhere) {
  const fs::path working = fs::current_path();
  ASSERT_FALSE(fs::exists(working / "player1"));
  std::array<GameRun, 2> alone;
  for (std::size_t g = 0; g < kScripts.size(); ++g) {
    const TemporaryDirectory folder;
    alone[g] = play(kScripts[g], folder.path());
    ASSERT_EQ(alone[g].status, 0) << kScripts[g] << ": " << alone[g].err;
    ASSERT_TRUE(alone[g].outputs.contains("transcript.tsv")) << kScripts[g];
  }
  ASSERT_NE(alone[0].data, alone[1].data) << "the two games must save different profiles";

  const std::array<TemporaryDirectory, 2> folders;
  std::array<GameRun, 2> together;
  {
    // Both start at once, so that they run side by side.
    std::latch start(kScripts.size());
    std::array<std::jthread, 2> games;
    for (std::size_t g = 0; g < kScripts.size(); ++g) {
      games[g] = std::jthread([&, g] {
        start.arrive_and_wait();
        together[g] = play(kScripts[g], folders[g].path());
      });
    }
  }
  for (std::size_t g = 0; g < kScripts.size(); ++g) {
    SCOPED_TRACE(kScripts[g]);
    EXPECT_EQ(together[g].status, alone[g].status) << together[g].err;
    EXPECT_EQ(together[g].out, alone[g].out);
    EXPECT_EQ(together[g].err, alone[g].err);
    EXPECT_EQ(together[g].outputs, alone[g].outputs);
    // Only the data folder's own profiles, and nothing of the other game's.
    EXPECT_EQ(together[g].data, alone[g].data);
    EXPECT_EQ(files_below(folders[g].path()).size(),
              together[g].outputs.size() + together[g].data.size() + 2);
  }
  for (const char* name : {"player1", "player2", ".first-start"}) {
    EXPECT_FALSE(fs::exists(working / name)) << name;
  }
}

}  // namespace
}  // namespace framberg
