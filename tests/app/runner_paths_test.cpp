// framberg-headless given paths it cannot use, and the data folder it keeps the profiles in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::quoted;
using test::TemporaryDirectory;

// Every test starts with a working script, a plain file to misuse as a folder, and a link that
// cannot be followed.
class RunnerPathsTest : public ::testing::Test {
 protected:
  RunnerPathsTest() {
    test::put_file_bytes(dir.path() / "menu.keys", std::string(test::kToTheMenu) + "key 4\n");
    test::put_file_bytes(dir.path() / "plain", "a file\n");
    // The link names itself, so resolving it fails for every user, root included.
    fs::create_symlink("loop", dir.path() / "loop");
  }
  test::ProgramRun run(const std::string& arguments) {
    return test::run_headless_in(dir.path(), arguments);
  }

  TemporaryDirectory dir;
};

TEST_F(RunnerPathsTest, EveryPathItCannotUseIsAMessageAndStatusTwoBeforeTheRun) {
  const std::string long_name(300, 'x');
  std::vector<std::string> cases = {
      "--script .",
      "--script /proc/self/mem",
      "--script missing.keys",
      "--script loop",
      "--script plain/menu.keys",
      "--script menu.keys --out " + long_name,
      "--script menu.keys --out loop/out",
      "--script menu.keys --out plain/out",
      "--script menu.keys --out plain",
      "--script menu.keys --data-dir plain",
      "--script menu.keys --data-dir loop",
      "--script menu.keys --data-dir " + long_name + "/data",
      // The WAV's folder is tried before the run as --out's is: one nobody may write, root
      // included, and one missing.
      "--script menu.keys --wav /sys/menu.wav",
      "--script menu.keys --wav missing/menu.wav",
      "--script menu.keys --wav plain/menu.wav",
      "--script menu.keys --wav .",
  };
  // Permissions do not hold root back.
  if (::geteuid() != 0) {
    fs::create_directories(dir.path() / "locked" / "inside");
    test::put_file_bytes(dir.path() / "locked" / "menu.keys", "key 4\n");
    ::chmod((dir.path() / "locked").c_str(), 0);
    cases.insert(
        cases.end(),
        {"--script locked/menu.keys", "--script menu.keys --out locked/inside",
         "--script menu.keys --out locked/new", "--script menu.keys --data-dir locked/inside",
         "--script menu.keys --wav locked/inside/menu.wav"});
  }
  for (const std::string& arguments : cases) {
    const test::ProgramRun result = run(arguments);
    EXPECT_EQ(result.status, 2) << arguments << "\n" << result.err;
    EXPECT_EQ(result.out, "") << arguments;
    EXPECT_TRUE(result.err.starts_with("framberg-headless: cannot ")) << arguments << result.err;
  }
  ::chmod((dir.path() / "locked").c_str(), 0700);
  // None of them got as far as the game.
  EXPECT_FALSE(fs::exists(dir.path() / "player1"));
}

// Node hands the WebAssembly runner its arguments with U+FFFD for each byte that is not UTF-8;
// both runners refuse such a name rather than write somewhere else.
TEST_F(RunnerPathsTest, ANameThatIsNotUtf8IsRefusedBeforeTheRun) {
  for (const char* option : {"--out", "--data-dir", "--wav", "--script"}) {
    for (const std::string name : {"o\xFE", "o\xEF\xBF\xBD", "o\xC0\xAF"}) {
      const std::string arguments =
          std::string("--script menu.keys ") + option + " " + quoted(name);
      const test::ProgramRun result = run(arguments);
      EXPECT_EQ(result.status, 2) << arguments;
      EXPECT_TRUE(result.err.starts_with(std::string("framberg-headless: ") + option +
                                         " needs a name in UTF-8 text"))
          << arguments << result.err;
      EXPECT_FALSE(fs::exists(dir.path() / name)) << arguments;
    }
  }
  EXPECT_FALSE(fs::exists(dir.path() / "player1"));
}

// Two options that name one file would spoil it (a WAV over the script, a transcript spliced into
// the recording): both programs refuse them before anything starts, naming both options.
TEST_F(RunnerPathsTest, TwoOptionsNamingOneFileAreRefusedAndTheFileStaysAsItWas) {
  const std::string window = test::framberg_binary();
  fs::create_symlink("menu.keys", dir.path() / "link.keys");
  struct Case {
    std::string program;
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {FRAMBERG_HEADLESS_BIN, "--script menu.keys --wav menu.keys",
       "framberg-headless: --script and --wav name one file: menu.keys\n"},
      {FRAMBERG_HEADLESS_BIN, "--script link.keys --wav ./menu.keys",
       "framberg-headless: --script and --wav name one file: ./menu.keys\n"},
      {FRAMBERG_HEADLESS_BIN, "--script menu.keys --out out --wav out/../out/sound.tsv",
       "framberg-headless: --wav and --out name one file: out/sound.tsv\n"},
      {window, "--play menu.keys --transcript menu.keys",
       "framberg: --play and --transcript name one file: menu.keys\n"},
      {window, "--record new.keys --transcript ./new.keys",
       "framberg: --record and --transcript name one file: ./new.keys\n"},
      {window, "--play link.keys --record menu.keys",
       "framberg: --play and --record name one file: menu.keys\n"},
  };
  const std::string script = file_bytes(dir.path() / "menu.keys");
  for (const Case& c : cases) {
    if (!fs::exists(c.program)) continue;  // the window game is not built
    // Without a display the window game would stop with status 1 if it got that far.
    const test::ProgramRun result = test::run_in(
        dir.path(), "env -u DISPLAY " + quoted(c.program) + " --data-dir data " + c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    EXPECT_EQ(result.err, c.message) << c.arguments;
    EXPECT_EQ(file_bytes(dir.path() / "menu.keys"), script) << c.arguments;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "data"));
  EXPECT_FALSE(fs::exists(dir.path() / "new.keys"));
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "sound.tsv"));
}

// Three runs share one folder: the first makes the profiles under the data folder, the second
// finds them damaged, and the third goes without the option.
TEST_F(RunnerPathsTest, TheDataFolderHoldsTheProfilesAndTheOtherPathsStayWhereTheyWereNamed) {
  const test::ProgramRun first =
      run("--script menu.keys --out out --wav out/menu.wav --data-dir data/profiles");
  // Stops here on failure, since the later runs build on the files this one made.
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "ended\n");
  EXPECT_EQ(file_bytes(dir.path() / "data" / "profiles" / "player1" / "name1.dat"), "PLAYER 1\r\n");
  EXPECT_EQ(file_bytes(dir.path() / "data" / "profiles" / "player2" / "suit2.dat"), " 32\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "player1"));
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "transcript.tsv"));
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "menu.wav"));
  // A relative --out counts from the working folder; had the runner moved into the data folder
  // before resolving it, out would be here.
  EXPECT_FALSE(fs::exists(dir.path() / "data" / "profiles" / "out"));

  // The game reads the profiles there too: a set with a file missing stops it.
  fs::remove(dir.path() / "data" / "profiles" / "player1" / "name1.dat");
  // Also covers the spelling of options with an equals sign.
  const test::ProgramRun broken = run("--script=menu.keys --out=out --data-dir=data/profiles");
  // Status 1 is the game stopping by itself, as opposed to the 2 of a path refused before the run.
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.last_line(), "stopped: File not found");

  // Without the option they live in the working folder, as they always did.
  const test::ProgramRun here = run("--script menu.keys --out out");
  EXPECT_EQ(here.status, 0) << here.err;
  // The first run left no player1 here, so this run must have made it.
  EXPECT_EQ(file_bytes(dir.path() / "player1" / "name1.dat"), "PLAYER 1\r\n");
}

}  // namespace
}  // namespace framberg
