// The outputs of framberg-headless are written whole or reported: an output that could not be
// written ends the run with status 2, and no run leaves an earlier run's outputs as its own.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "program_run.h"
#include "runtime/services.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves far more address space than the ceiling below allows, so its build
// runs without one.
constexpr const char* kMemoryCeiling = "";
#else
// Far below the 4 GB a run rendered whole would take.
constexpr const char* kMemoryCeiling = "ulimit -v 400000; ";
#endif

// Each test gets a folder of its own with two scripts. menu.keys takes a shot and leaves the menu
// with key 4; stay.keys stops at the menu, so a run with it lasts until its time limit.
class RunnerOutputsTest : public ::testing::Test {
 protected:
  RunnerOutputsTest() {
    test::put_file_bytes(dir.path() / "menu.keys",
                         std::string(test::kToTheMenu) + "shot menu\nkey 4\n");
    test::put_file_bytes(dir.path() / "stay.keys", test::kToTheMenu);
  }
  // The arguments go to a shell as they are, so a test may add a pipe or a redirection to them.
  test::ProgramRun run(const std::string& arguments) {
    return test::run_headless_in(dir.path(), arguments);
  }
  // Bare names of what lies in out, which must exist by then or the iterator throws.
  std::set<std::string> out_files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path() / "out")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  test::TemporaryDirectory dir;
};

TEST_F(RunnerOutputsTest, AnOutputNotWrittenWholeIsNamedAndEndsTheRunWithStatusTwo) {
  struct Case {
    std::string arguments;
    std::string names;
    const char* last_line;
  };
  const Case cases[] = {
      {"--wav /dev/full", "cannot write /dev/full: No space left on device", "ended"},
      // What can be seen before the run is refused then, every output named.
      {"--wav no/such/folder.wav", "cannot write no/such/folder.wav: No such file", ""},
      {"--wav out", "cannot write out: Is a directory", ""},
      {"--out squatted", "cannot write squatted/transcript.tsv: Is a directory", ""},
      {"--out squatted", "cannot write squatted/menu.bmp: Is a directory", ""},
      // Standard output itself.
      {"--wav out/menu.wav >/dev/full", "cannot write standard output", ""},
  };
  fs::create_directories(dir.path() / "squatted" / "transcript.tsv");
  fs::create_directories(dir.path() / "squatted" / "menu.bmp");
  for (const Case& c : cases) {
    // In a subshell, so that a redirection of standard output of its own wins.
    std::string command = "(";
    command.append(test::quoted(FRAMBERG_HEADLESS_BIN))
        .append(" --script menu.keys --out out ")
        .append(c.arguments)
        .append(")");
    const test::ProgramRun result = test::run_in(dir.path(), command);
    EXPECT_EQ(result.status, 2) << c.arguments << "\n" << result.err;
    EXPECT_EQ(result.last_line(), c.last_line) << c.arguments;
    EXPECT_NE(result.err.find(c.names), std::string::npos) << c.arguments << "\n" << result.err;
  }
  // What could be written was, whole, and no temporary file stayed behind.
  EXPECT_EQ(file_bytes(dir.path() / "out" / "menu.wav").substr(0, 4), "RIFF");
  EXPECT_EQ(out_files(),
            (std::set<std::string>{"menu.bmp", "menu.wav", "sound.tsv", "transcript.tsv"}));
}

// A folder others may write to can hold a link planted under an output's name: the output takes
// the link's place, and whatever it led to stays as it was.
TEST_F(RunnerOutputsTest, ALinkIsReplacedNeverWrittenThroughAndADeviceIsWrittenStraight) {
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  fs::create_directories(dir.path() / "elsewhere");
  test::put_file_bytes(dir.path() / "elsewhere" / "victim", "not the run's\n");
  struct Case {
    fs::path name;
    fs::path target;
    std::string starts;
  };
  const Case cases[] = {
      {dir.path() / "link.wav", "elsewhere/victim", "RIFF"},
      {out / "transcript.tsv", "../elsewhere/victim", "2051.630\t"},
      {out / "sound.tsv", "../elsewhere/nothing", "0.000\t"},
      {out / "menu.bmp", "../elsewhere", "BM"},
  };
  for (const Case& c : cases) fs::create_symlink(c.target, c.name);
  const test::ProgramRun linked = run("--script menu.keys --out out --wav link.wav");
  EXPECT_EQ(linked.status, 0) << linked.err;
  for (const Case& c : cases) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.name))) << c.name;
    EXPECT_TRUE(file_bytes(c.name).starts_with(c.starts)) << c.name;
  }
  EXPECT_EQ(file_bytes(dir.path() / "elsewhere" / "victim"), "not the run's\n");
  EXPECT_FALSE(fs::exists(dir.path() / "elsewhere" / "nothing"));
  EXPECT_EQ(fs::directory_iterator(dir.path() / "elsewhere")->path().filename(), "victim");

  const test::ProgramRun device = run("--script menu.keys --out out --wav /dev/null");
  EXPECT_EQ(device.status, 0) << device.err;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  const test::ProgramRun piped = run("--script menu.keys --out out --wav /dev/stdout | head -c 4");
  EXPECT_EQ(piped.out, "RIFF");
  // The system's own link to standard output leads where the run was told to write.
  // Appended, not added to a literal: GCC 12 warns falsely about that form (-Wrestrict).
  const std::string command =
      std::string("(")
          .append(test::quoted(FRAMBERG_HEADLESS_BIN))
          .append(" --script menu.keys --out out --wav /dev/stdout >sent.wav)");
  const test::ProgramRun sent = test::run_in(dir.path(), command);
  EXPECT_EQ(sent.status, 0) << sent.err;
  EXPECT_EQ(file_bytes(dir.path() / "sent.wav").substr(0, 4), "RIFF");
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

// A run killed while it writes its WAV (here by the size limit on its files) leaves nothing
// behind: no later run would know the half-written file for its own.
TEST_F(RunnerOutputsTest, AKilledRunLeavesNoHiddenFile) {
  const test::ProgramRun killed =
      test::run_in(dir.path(), "(ulimit -f 200; " + test::quoted(FRAMBERG_HEADLESS_BIN) +
                                   " --script menu.keys --out out --wav out/menu.wav)");
  ASSERT_EQ(killed.status, 128 + SIGXFSZ) << killed.err;
  EXPECT_EQ(out_files(), (std::set<std::string>{"menu.bmp", "sound.tsv", "transcript.tsv"}));
}

TEST_F(RunnerOutputsTest, ARunLongerThanAWavFileHoldsIsRefusedItsWavAndNothingElse) {
  // 13 h 36 min in the menu, which the clock passes at once; the WAV would pass 4 GiB.
  const test::ProgramRun result = test::run_in(
      dir.path(), kMemoryCeiling + test::quoted(FRAMBERG_HEADLESS_BIN) +
                      " --script stay.keys --out out --wav out/long.wav --until 49000000");
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(result.last_line(), "time limit");
  // Compared whole, so a complaint about any other output would fail the test too.
  EXPECT_EQ(result.err,
            "framberg-headless: cannot write out/long.wav: a WAV file holds at most 13:31:35 of "
            "sound (4 GiB); this run's lasts 13:36:40\n");
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "long.wav"));
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "transcript.tsv"));
}

TEST_F(RunnerOutputsTest, AnEarlierRunsOutputsAreGoneWhileTheRunGoesOn) {
  const fs::path out = dir.path() / "out";
  const std::vector<fs::path> earlier = {out / "transcript.tsv", out / "sound.tsv",
                                         out / "first.bmp", out / "run.wav"};
  fs::create_directories(out);
  for (const fs::path& path : earlier) test::put_file_bytes(path, "an earlier run\n");
  test::put_file_bytes(out / "notes.txt", "not an output\n");
  std::vector<std::string> seen;
  const GameProgram look = [&](Services& services) {
    for (const fs::path& path : earlier) {
      if (fs::exists(path)) seen.push_back(path.filename().string());
    }
    services.host.wait_until(20'000'000);
  };
  const std::vector<std::string> args = {"--out", out.string(), "--wav",
                                         (out / "run.wav").string()};
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::istringstream in("wait 10\nshot first\n");
  std::ostringstream standard_out;
  std::ostringstream standard_err;
  ASSERT_EQ(headless_main(views, look, in, standard_out, standard_err), 0) << standard_err.str();
  // A run killed then would have left none of them.
  EXPECT_EQ(seen, std::vector<std::string>{});
  for (const fs::path& path : earlier) EXPECT_NE(file_bytes(path), "an earlier run\n") << path;
  EXPECT_EQ(file_bytes(out / "notes.txt"), "not an output\n");
  EXPECT_EQ(out_files(), (std::set<std::string>{"first.bmp", "notes.txt", "run.wav", "sound.tsv",
                                                "transcript.tsv"}));
}

}  // namespace
}  // namespace framberg
