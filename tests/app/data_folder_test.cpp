// Where the window game keeps its profiles: the rule itself over a table of environments, and
// the real program making the folder and writing the first start's profiles there, and nowhere
// else.
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_run.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The option is taken as it stands. After it the first absolute path wins, in the order
// XDG_DATA_HOME, HOME, the account's home; an unset, empty or relative value is passed over. With
// {"", "rel", "/acct"} both variables fall out, so the folder lies under /acct.
TEST(DataFolderRule, FromTheOptionTheEnvironmentOrTheAccount) {
  struct Case {
    const char* label;
    std::optional<std::string> data_dir;
    // The braces below fill this by position: HOME, XDG_DATA_HOME, the account's home. A fourth
    // value, XDG_CONFIG_HOME, is given in the settings table alone.
    DataFolderEnvironment environment;
    // Holds no value when none of the candidates is an absolute path.
    std::optional<std::string> folder;
  };
  const std::optional<std::string> none;
  const std::vector<Case> cases = {
      {"the option wins", "given", {"/h", "/x", "/acct"}, "given"},
      {"absolute XDG_DATA_HOME", none, {"/h", "/x", "/acct"}, "/x/framberg-leapers"},
      {"XDG_DATA_HOME with a slash at its end", none, {"/h", "/x/", none}, "/x/framberg-leapers"},
      {"XDG_DATA_HOME unset", none, {"/h", none, "/acct"}, "/h/.local/share/framberg-leapers"},
      {"XDG_DATA_HOME empty", none, {"/h", "", "/acct"}, "/h/.local/share/framberg-leapers"},
      {"XDG_DATA_HOME relative", none, {"/h", "x", "/acct"}, "/h/.local/share/framberg-leapers"},
      {"HOME with a slash at its end",
       none,
       {"/h/", none, none},
       "/h/.local/share/framberg-leapers"},
      {"HOME unset: the account's",
       none,
       {none, none, "/acct"},
       "/acct/.local/share/framberg-leapers"},
      {"HOME empty: the account's",
       none,
       {"", "rel", "/acct"},
       "/acct/.local/share/framberg-leapers"},
      {"HOME relative: the account's",
       none,
       {"h", none, "/acct"},
       "/acct/.local/share/framberg-leapers"},
      {"no HOME but XDG_DATA_HOME", none, {none, "/x", none}, "/x/framberg-leapers"},
      {"no home at all", none, {none, none, none}, none},
      {"the account's home is relative", none, {"", none, "acct"}, none},
      {"the account's home is empty", none, {none, none, ""}, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data_folder(c.data_dir, c.environment), c.folder) << c.label;
  }
}

// settings.cfg by the same rule, under XDG_CONFIG_HOME or ~/.config.
TEST(DataFolderRule, SettingsFileFromTheEnvironmentOrTheAccount) {
  struct Case {
    const char* label;
    DataFolderEnvironment environment;
    std::optional<std::string> path;
  };
  const std::optional<std::string> none;
  // The fourth value is XDG_CONFIG_HOME. A slash at its end is not doubled: /c/ gives
  // /c/framberg-leapers/settings.cfg. XDG_DATA_HOME has no say here, so the last row finds no path
  // although /x is absolute.
  const std::vector<Case> cases = {
      {"absolute XDG_CONFIG_HOME",
       {"/h", "/x", "/acct", "/c/"},
       "/c/framberg-leapers/settings.cfg"},
      {"XDG_CONFIG_HOME unset",
       {"/h", "/x", "/acct", none},
       "/h/.config/framberg-leapers/settings.cfg"},
      {"XDG_CONFIG_HOME relative",
       {"/h", none, none, "c"},
       "/h/.config/framberg-leapers/settings.cfg"},
      {"HOME relative: the account's",
       {"h", none, "/acct", ""},
       "/acct/.config/framberg-leapers/settings.cfg"},
      {"no home at all", {none, "/x", none, none}, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settings_file_path(c.environment), c.path) << c.label;
  }
}

// The window game started as a player starts it, with SDL's invisible video driver: on its first
// start it writes the default profiles, before it shows anything, into the data folder it found.
class WindowDataFolderTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so a build without the window game reports a
  // skip, not a failure.
  void SetUp() override {
    if (!fs::exists(framberg_binary())) GTEST_SKIP() << "framberg is not built";
  }
  struct Start {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unset;
  };
  // Starts the game in a fresh folder and waits until the profiles are in `folder`.
  void expect_profiles_in(const Start& start, const fs::path& folder, const std::string& label) {
    // The counter gives each start a folder of its own, so the check at the end that it is still
    // empty speaks of this start alone.
    const fs::path from = dir.path() / ("start " + std::to_string(++starts));
    fs::create_directory(from);
    ChildProcess::Options options;
    options.folder = from.string();
    // XDG_CONFIG_HOME points into the temporary folder because the settings rule would otherwise
    // go on to HOME or the account's home, outside the test's reach.
    options.environment = {{"SDL_VIDEODRIVER", "dummy"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                           {"ASAN_OPTIONS", without_leak_checks()}};
    options.environment.insert(options.environment.end(), start.environment.begin(),
                               start.environment.end());
    // Removes what the test process inherited, so that a case sees just the HOME and XDG_DATA_HOME
    // it names itself.
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "HOME", "XDG_DATA_HOME"};
    options.unset.insert(options.unset.end(), start.unset.begin(), start.unset.end());
    options.output = (dir.path() / "framberg.log").string();
    std::vector<std::string> argv = {framberg_binary()};
    argv.insert(argv.end(), start.arguments.begin(), start.arguments.end());
    ChildProcess game(argv, options);
    // Stands for the end of the writing: once it exists, player1/name1.dat is read without any
    // further wait, so that file has to be written earlier.
    const fs::path last = folder / "player2/suit2.dat";
    // Ends when the file is there, when the game has ended or after 20 seconds, whichever comes
    // first. A game that stops early thus fails at once instead of using up the time.
    for (const auto until = std::chrono::steady_clock::now() + 20s;
         !fs::exists(last) && game.running() && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(fs::exists(last)) << label
                                  << "; the game said: " << file_bytes(dir.path() / "framberg.log");
    // The window game goes on until it is closed, so an end by now means that it stopped on an
    // error.
    EXPECT_TRUE(game.running()) << label << " ended";
    EXPECT_EQ(file_bytes(folder / "player1/name1.dat"), "PLAYER 1\r\n") << label;
    // A relative path used by mistake, such as XDG_DATA_HOME=relative, would leave its folder
    // here.
    EXPECT_TRUE(fs::is_empty(from)) << label << ": wrote where it was started";
  }

  // Must stay above home and data_home: members are initialised in the order of declaration, and
  // both of those call dir.path().
  TemporaryDirectory dir;
  int starts = 0;
  // Blanks in the paths must survive.
  fs::path home = dir.path() / "home dir";
  fs::path data_home = dir.path() / "data home";
};

TEST_F(WindowDataFolderTest, MakesTheDataFolderAndKeepsTheProfilesThere) {
  const std::pair<std::string, std::string> with_home = {"HOME", home.string()};
  const std::pair<std::string, std::string> absolute = {"XDG_DATA_HOME", data_home.string()};
  // Neither this folder nor its parent exists, so the game has to make the whole chain.
  const fs::path given = dir.path() / "given dir/with parents";
  struct Case {
    const char* label;
    Start start;
    fs::path folder;
  };
  // The first row sets both variables as well, to show that the option beats them. The second adds
  // a 2 to the path and so gets a folder that the first has not used.
  const std::vector<Case> cases = {
      {"--data-dir", {{"--data-dir", given.string()}, {with_home, absolute}, {}}, given},
      {"--data-dir=",
       {{"--data-dir=" + given.string() + "2"}, {with_home}, {}},
       given.string() + "2"},
      {"XDG_DATA_HOME", {{}, {with_home, absolute}, {}}, data_home / "framberg-leapers"},
      {"HOME", {{}, {with_home}, {}}, home / ".local/share/framberg-leapers"},
      {"relative XDG_DATA_HOME",
       {{}, {with_home, {"XDG_DATA_HOME", "relative"}}, {}},
       home / ".local/share/framberg-leapers"},
      {"XDG_DATA_HOME without HOME", {{}, {absolute}, {}}, data_home / "framberg-leapers"},
      {"XDG_DATA_HOME with HOME empty",
       {{}, {{"HOME", ""}, absolute}, {}},
       data_home / "framberg-leapers"},
  };
  for (const Case& c : cases) {
    // Several rows share a folder, for instance the three that end in data_home. Profiles left by
    // an earlier row would end the wait at once and pass for this row's.
    fs::remove_all(c.folder);
    expect_profiles_in(c.start, c.folder, c.label);
  }
}

// A data folder that cannot be made is a stop, naming the folder on standard error after the
// program's name.
TEST_F(WindowDataFolderTest, AFolderThatCannotBeMadeStopsTheGame) {
  // A plain file where a parent folder is needed makes the creation fail for any user, even one
  // whom permissions do not hold back.
  put_file_bytes(dir.path() / "a file", "");
  const fs::path folder = dir.path() / "a file/profiles";
  // If the game wrongly kept running, timeout would end it after 30 seconds with status 124, which
  // the check for 1 tells apart from a proper stop.
  const ProgramRun run =
      run_in(dir.path(), "env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 " +
                             quoted(framberg_binary()) + " --data-dir " + quoted(folder.string()));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(
      run.err.starts_with("framberg: " + folder.string() + ": Cannot use the data folder: "))
      << run.err;
}

}  // namespace
}  // namespace framberg::test
