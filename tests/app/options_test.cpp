// The programs' options as a player meets them: --help and --version, a bad option refused
// before anything starts, and the manual pages that name every option.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/display_settings.h"
#include "program_options.h"
#include "program_run.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

// Runs the built programs through a shell and checks the exit status, the text on both streams and
// what is left on disk. The fixture's run() builds the command line and passes it to run_in(),
// which hands back a ProgramRun; expect_nothing_written() then inspects the same folders, so it
// belongs after a run. named_options() and project_version() take the expected option names and
// version from the help text and CMakeLists.txt, which lets the manual page checks follow the
// source. Where the framberg binary does not exist, its tests are skipped or it is left out of the
// list.
std::string headless_binary() { return FRAMBERG_HEADLESS_BIN; }

// Runs the program in a folder of its own with SDL's invisible video driver, and HOME and
// XDG_DATA_HOME inside that folder: had it started the game, it would write the profiles into
// the data folder and wait for keys until `timeout` ended it (status 124).
class ProgramOptionsTest : public ::testing::Test {
 protected:
  // The program path is quoted but the arguments go to the shell as they stand, so one string can
  // hold several arguments, and '' in it passes an empty one. A caller must quote whatever the
  // shell would otherwise interpret.
  ProgramRun run(const std::string& program, const std::string& arguments) {
    return run_in(start,
                  "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "
                  "SDL_AUDIODRIVER=dummy HOME=" +
                      quoted(home.string()) + " XDG_DATA_HOME=" + quoted(data.string()) +
                      " timeout 20 " + quoted(program) + " " + arguments);
  }
  // Nothing made where it was started, nor a data folder.
  void expect_nothing_written(const std::string& label) {
    // This holds after a run because run_in() removes the .stdout and .stderr files it keeps in
    // this folder while the program runs.
    EXPECT_TRUE(fs::is_empty(start)) << label;
    // The fixture names home and data but does not create them, so if either exists, a run made
    // it.
    EXPECT_FALSE(fs::exists(home)) << label;
    EXPECT_FALSE(fs::exists(data)) << label;
  }
  // The folder must exist before a run, which begins with a cd into it, and before fs::is_empty,
  // which throws on a missing path.
  void SetUp() override { fs::create_directory(start); }

  // Declared ahead of the three paths because their initializers call dir.path(), and members are
  // initialized in declaration order.
  TemporaryDirectory dir;
  fs::path start = dir.path() / "start";
  fs::path home = dir.path() / "home";
  fs::path data = dir.path() / "data";
};

TEST_F(ProgramOptionsTest, HelpAndVersionPrintOnStandardOutputAndStartNothing) {
  std::vector<std::string> programs = {headless_binary()};
  if (fs::exists(framberg_binary())) programs.push_back(framberg_binary());
  for (const std::string& program : programs) {
    const std::string name = fs::path(program).filename().string();
    const ProgramRun help = run(program, "--help");
    EXPECT_EQ(help.status, 0) << name << help.err;
    EXPECT_EQ(help.err, "") << name;
    // The space after the name matters: without it, "usage: framberg" would also match the usage
    // line of framberg-headless.
    EXPECT_TRUE(help.out.starts_with("usage: " + name + " ")) << help.out;
    EXPECT_TRUE(printable_lines(help.out)) << name;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
      // size() counts bytes, which equal columns here because the check above wants plain ASCII. A
      // line of 80 passes, one of 81 fails.
      EXPECT_LE(line.size(), 80U) << name << ": a line wider than a terminal: " << line;
    }
    for (const char* option : {"--data-dir", "--help", "--version"}) {
      // The set holds whole names, so a longer option that merely begins with one of these does
      // not satisfy the check.
      EXPECT_TRUE(named_options(help.out).contains(option)) << name << " " << option;
    }
    const ProgramRun version = run(program, "--version");
    EXPECT_EQ(version.status, 0) << name << version.err;
    EXPECT_EQ(version.out, name + " " + project_version() + "\n");
    EXPECT_EQ(version.err, "") << name;
    // One look covers both runs, since nothing clears the folders between --help and --version.
    expect_nothing_written(name);
  }
}

TEST_F(ProgramOptionsTest, FrambergHelpSaysWhereTheFilesLive) {
  if (!fs::exists(framberg_binary())) GTEST_SKIP() << "framberg is not built";
  const ProgramRun help = run(framberg_binary(), "--help");
  // The variables and the tilde are expected literally. The run sets HOME and XDG_DATA_HOME to
  // temporary folders, so help that printed expanded paths would fail here.
  for (const char* words : {"$XDG_DATA_HOME/framberg-leapers", "~/.local/share/framberg-leapers",
                            "player1/name1.dat", "Alt+Enter"}) {
    EXPECT_NE(help.out.find(words), std::string::npos) << words;
  }
  for (const char* words : {"$XDG_CONFIG_HOME/framberg-leapers/settings.cfg",
                            "~/.config/framberg-leapers/settings.cfg", "F7", "F8", "F9", "F10"}) {
    EXPECT_NE(help.out.find(words), std::string::npos) << words;
  }
  // The game's own keys, in the help and the manual page alike.
  const std::string page = file_bytes(fs::path(FRAMBERG_SOURCE_DIR) / "docs/framberg.6");
  // The spaces around r keep the single letter from matching inside a word.
  for (const char* key : {"SPACE", "  r ", "ESC", "1 to 4", "Ctrl+C", "losing its focus"}) {
    EXPECT_NE(help.out.find(key), std::string::npos) << key;
  }
  // The page is searched as raw roff, so these are macro lines; .BR 1 " to " 4 is what a reader
  // sees as "1 to 4". The newline after r keeps longer words that start with r from matching.
  for (const char* key : {".B SPACE", ".B r\n", ".B ESC", ".BR 1 \" to \" 4", ".B Ctrl+C"}) {
    EXPECT_NE(page.find(key), std::string::npos) << key;
  }
  for (const char* option : {"--window", "--fullscreen", "--scale", "--volume", "--mute",
                             "--record", "--play", "--transcript"}) {
    EXPECT_TRUE(named_options(help.out).contains(option)) << option;
  }
  for (const char* mode : {"nearest", "integer", "sharp"}) {
    EXPECT_NE(help.out.find(mode), std::string::npos) << mode;
  }
  // Built from the constant the program shares, so changing the default without changing the help
  // text fails here.
  const std::string default_scale = "The default is " + std::string(scale_name(kDefaultScale));
  EXPECT_NE(help.out.find(default_scale), std::string::npos) << default_scale;
}

// The message names what was wrong, the usage follows on standard error, status 2, and the
// game never started: no window (it would have waited for keys), no profiles written.
TEST_F(ProgramOptionsTest, FrambergRefusesABadOptionBeforeAnythingStarts) {
  if (!fs::exists(framberg_binary())) GTEST_SKIP() << "framberg is not built";
  struct Case {
    std::string arguments;
    std::string message;
  };
  // The arguments are shell text and the message is the exact first line of standard error. A
  // value's spelling counts as well as its size: 0100 is refused although it equals 100. The
  // quoted ' 50' keeps its space, hence two spaces before 50 in the message. In the last case a
  // real escape byte goes in and must come back as the four characters \x1B, so that the message
  // cannot drive the terminal.
  const std::vector<Case> cases = {
      {"--bogus", "framberg: unknown option: --bogus\n"},
      {"-h", "framberg: unknown option: -h\n"},
      {"stray", "framberg: unknown argument: stray\n"},
      {"--data-dir", "framberg: --data-dir needs a folder\n"},
      {"--data-dir=", "framberg: --data-dir needs a folder\n"},
      {"--data-dir ''", "framberg: --data-dir needs a folder\n"},
      {"--help=yes", "framberg: --help takes no value\n"},
      {"--window=yes", "framberg: --window takes no value\n"},
      {"--fullscreen=1", "framberg: --fullscreen takes no value\n"},
      {"--scale", "framberg: --scale needs nearest, integer or sharp\n"},
      {"--scale=", "framberg: --scale needs nearest, integer or sharp\n"},
      {"--scale blurry", "framberg: --scale must be nearest, integer or sharp, not blurry\n"},
      {"--scale=Sharp", "framberg: --scale must be nearest, integer or sharp, not Sharp\n"},
      {"--volume", "framberg: --volume needs a number from 0 to 100\n"},
      {"--volume=", "framberg: --volume needs a number from 0 to 100\n"},
      {"--volume 101", "framberg: --volume must be a number from 0 to 100, not 101\n"},
      {"--volume -1", "framberg: --volume must be a number from 0 to 100, not -1\n"},
      {"--volume=+5", "framberg: --volume must be a number from 0 to 100, not +5\n"},
      {"--volume 5.5", "framberg: --volume must be a number from 0 to 100, not 5.5\n"},
      {"--volume loud", "framberg: --volume must be a number from 0 to 100, not loud\n"},
      {"--volume ' 50'", "framberg: --volume must be a number from 0 to 100, not  50\n"},
      {"--volume 0100", "framberg: --volume must be a number from 0 to 100, not 0100\n"},
      {"--mute=on", "framberg: --mute takes no value\n"},
      {"--volume 50 --mute --bogus", "framberg: unknown option: --bogus\n"},
      {"--window --scale sharp --bogus", "framberg: unknown option: --bogus\n"},
      {"--record", "framberg: --record needs a file\n"},
      {"--play=", "framberg: --play needs a file\n"},
      {"--transcript ''", "framberg: --transcript needs a file\n"},
      {"--play session.keys --record out.keys --bogus", "framberg: unknown option: --bogus\n"},
      // A bad option is refused even beside a good one.
      {"--version --bogus", "framberg: unknown option: --bogus\n"},
      {"--data-dir profiles extra", "framberg: unknown argument: extra\n"},
      {quoted("--\x1b[2J"), "framberg: unknown option: --\\x1B[2J\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run_ = run(framberg_binary(), c.arguments);
    EXPECT_EQ(run_.status, 2) << c.arguments;
    EXPECT_EQ(run_.out, "") << c.arguments;
    // An assertion, because the next line cuts the message off by its length and substr throws
    // when the text is shorter. For -h the message is 29 bytes, and the usage must begin at offset
    // 29.
    ASSERT_TRUE(run_.err.starts_with(c.message)) << c.arguments << ": " << run_.err;
    EXPECT_TRUE(run_.err.substr(c.message.size()).starts_with("usage: framberg ")) << run_.err;
    // The cases share one set of folders, so a file left by one would also fail those after it;
    // the first label reported is the one to look at.
    expect_nothing_written(c.arguments);
  }
}

// Each manual page names every option its program's --help names, carries the version
// project() declares, and renders without a warning.
TEST_F(ProgramOptionsTest, ManualPagesNameEveryOptionOfTheirProgram) {
  struct Page {
    std::string program;
    std::string page;
  };
  std::vector<Page> pages = {{headless_binary(), "docs/framberg-headless.6"}};
  if (fs::exists(framberg_binary())) pages.push_back({framberg_binary(), "docs/framberg.6"});
  for (const Page& page : pages) {
    const fs::path file = fs::path(FRAMBERG_SOURCE_DIR) / page.page;
    std::string text = file_bytes(file);
    ASSERT_FALSE(text.empty()) << page.page;
    // roff writes a plain hyphen as "\-".
    std::string plain;
    // Drops the backslash of each "\-" and keeps the hyphen, so "\-\-help" becomes "--help", which
    // named_options() can recognize. At the last character compare() sees one character and cannot
    // match, so the extra step does not run past the end.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "\\-") == 0) ++i;
      plain += text[i];
    }
    const ProgramRun help = run(page.program, "--help");
    ASSERT_EQ(help.status, 0) << help.err;
    const auto options = named_options(help.out);
    // Guards the loop below, which would pass without checking anything if the help named no
    // options.
    EXPECT_GE(options.size(), 3u) << help.out;
    // The check runs one way: the page may name options that the help does not.
    for (const std::string& option : options) {
      EXPECT_TRUE(named_options(plain).contains(option)) << page.page << " lacks " << option;
    }
    EXPECT_TRUE(plain.starts_with(".TH ")) << page.page;
    // The closing quote makes the version match in full, so a page saying 1.2.3 does not pass for
    // 1.2.
    EXPECT_NE(plain.find("\"FRAMBERG LEAPERS " + project_version() + "\""), std::string::npos)
        << page.page;
    if (on_path("groff")) {
      // -ww turns on all warnings and -z suppresses the formatted page. A warning can leave the
      // status at 0, which is why standard error must be empty too.
      const ProgramRun render =
          run_in(dir.path(), "groff -man -Tutf8 -ww -z " + quoted(file.string()));
      EXPECT_EQ(render.status, 0) << page.page;
      EXPECT_EQ(render.err, "") << page.page;
    }
  }
}

}  // namespace
}  // namespace framberg::test
