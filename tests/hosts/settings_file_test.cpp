// settings.cfg: its lines read into the window's settings with every line it cannot use named,
// what a change keeps, and the file replaced whole or not at all.
#include "hosts/common/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/window_settings.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

// Settings text is taken through a real file and back here, and the results are compared as whole
// records and problem lists. The text cases share read_text, which writes a temporary
// settings.cfg, reads its lines and turns them into a record, with the problems gathered in one
// list. Other tests call the steps on their own: merging a player's changes into the file's
// record, making the new text from the old, and putting it on disk. The tests that touch the disk
// work in temporary directories of their own, so they share no state and may run in any order.
struct Read {
  SettingsRecord record;
  std::vector<SettingsProblem> problems;
};

// The reader's own problems are copied first, and settings_record is then handed the same list. A
// file cut at the size limit and a bad value therefore both show up in the result.
Read read_text(const std::string& text) {
  TemporaryDirectory dir;
  put_file_bytes(dir.path() / "settings.cfg", text);
  Read read;
  const SettingsRead lines = read_settings_file(dir.file("settings.cfg"));
  read.problems = lines.problems;
  read.record = settings_record(lines, read.problems);
  return read;
}

TEST(SettingsFileTest, ReadsEachKeyAndNamesEveryLineItCannotUse) {
  struct Case {
    const char* label;
    std::string text;
    SettingsRecord record;
    std::vector<SettingsProblem> problems;
  };
  const std::vector<Case> cases = {
      {"every key",
       "display = window\nwindow_size = 1280x960\nscale = sharp\nvolume = 40\nmute = on\n",
       {false, WindowSize{1280, 960}, Scale::sharp, 40, true},
       {}},
      {"blanks, tabs, CR LF, comments and empty lines",
       "# a comment\r\n\r\n  display=fullscreen  \r\n\tvolume\t=\t0\r\n   # indented\n",
       {true, {}, {}, 0, {}},
       {}},
      {"the last of a key counts, and the earlier lines are named",
       "volume = 10\nvolume = 100\nmute = off\nvolume = 90\n",
       {{}, {}, {}, 90, false},
       {{1, "the key is given again on line 2", "volume = 10"},
        {2, "the key is given again on line 4", "volume = 100"}}},
      {"a bad line after a good one of the same key leaves the good one counting",
       "volume = 10\nvolume = loud\n",
       {{}, {}, {}, 10, {}},
       {{2, "bad value", "volume = loud"}}},
      {"no line end at the end", "scale = integer", {{}, {}, Scale::integer, {}, {}}, {}},
      {"a line without =, an unknown key, no key",
       "volume 40\nvolme = 40\n = 40\nscale = nearest\n",
       {{}, {}, Scale::nearest, {}, {}},
       {{1, "no \"=\" in the line", "volume 40"},
        {2, "unknown key", "volme = 40"},
        {3, "no key before \"=\"", " = 40"}}},
      {"any case, and a comment after a value",
       "display = Window\nscale = Nearest # pixels copied\nvolume = 50\t# half\nmute = ON\n"
       "window_size = 640X480 #\n",
       {false, WindowSize{640, 480}, Scale::nearest, 50, true},
       {}},
      {"bad values",
       "display = windowed\nwindow_size = 319x200\nwindow_size = 640 x 480\nscale = blurry\n"
       "volume = 101\nvolume = -1\nvolume = 5.5\nvolume =\nmute = yes\nwindow_size = 640x480\n"
       "scale = sharp#blurry\n",
       {{}, WindowSize{640, 480}, {}, {}, {}},
       {{1, "bad value", "display = windowed"},
        {2, "bad value", "window_size = 319x200"},
        {3, "bad value", "window_size = 640 x 480"},
        {4, "bad value", "scale = blurry"},
        {5, "bad value", "volume = 101"},
        {6, "bad value", "volume = -1"},
        {7, "bad value", "volume = 5.5"},
        {8, "bad value", "volume ="},
        {9, "bad value", "mute = yes"},
        {11, "bad value", "scale = sharp#blurry"}}},
      {"a good line after a bad one of the same key",
       "volume = loud\nvolume = 70\n",
       {{}, {}, {}, 70, {}},
       {{1, "bad value", "volume = loud"}}},
      // The text is kept byte for byte; the message escapes it.
      {"control bytes in a line", "scale = \x1b[2J\n", {}, {{1, "bad value", "scale = \x1b[2J"}}},
  };
  for (const Case& c : cases) {
    const Read read = read_text(c.text);
    EXPECT_EQ(read.record, c.record) << c.label;
    // Whole lists are compared, so an extra problem, a lost one or a change in their order fails
    // the case.
    EXPECT_EQ(read.problems, c.problems) << c.label;
  }
}

// A missing file is the normal state before anything was saved, so it yields neither lines nor
// problems. Something that exists but cannot be read must be reported.
TEST(SettingsFileTest, AMissingFileIsNoProblemAndAnUnreadableOneIsOne) {
  TemporaryDirectory dir;
  const SettingsRead missing = read_settings_file(dir.file("settings.cfg"));
  EXPECT_TRUE(missing.lines.empty());
  EXPECT_TRUE(missing.problems.empty());

  fs::create_directory(dir.path() / "folder.cfg");
  const SettingsRead folder = read_settings_file(dir.file("folder.cfg"));
  ASSERT_EQ(folder.problems.size(), 1u);
  // Number 0 marks a problem of the file as a whole, since real lines start at 1.
  EXPECT_EQ(folder.problems[0].number, 0);
  EXPECT_TRUE(folder.problems[0].why.starts_with("cannot be read: ")) << folder.problems[0].why;

  // A pipe in the file's place neither hangs the reader nor counts as settings.
  ASSERT_EQ(::mkfifo(dir.file("pipe.cfg").c_str(), 0600), 0);
  // Opening a pipe for reading normally waits for a writer, and none exists here, so a plain
  // blocking open would stall the test.
  EXPECT_EQ(read_settings_file(dir.file("pipe.cfg")).problems.size(), 1u);

  // Only whole lines within the limit count.
  std::string huge = "volume = 30\n";
  while (huge.size() <= kSettingsFileLimit) huge += "# padding padding padding\n";
  // This line lies past the limit. If it were read, the volume would be 60 instead of 30.
  huge += "volume = 60\n";
  const Read read = read_text(huge);
  EXPECT_EQ(read.record.volume, 30);
  // The padding lines are comments and raise nothing, so the single problem is the one about the
  // file's size.
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0].number, 0);
}

// A file of bad lines names the first few and counts the rest, so that every start does not fill
// the terminal.
TEST(SettingsFileTest, ManyBadLinesAreNamedUpToALimitAndTheRestCounted) {
  // The loop adds 4 bytes at a time and stops at most 13 bytes short of the limit, so no problem
  // about the file's size joins the list.
  std::string text;
  while (text.size() < kSettingsFileLimit - 16) text += "bad\n";
  const Read read = read_text(text);
  // "bad" and its line end take 4 bytes, which makes the size divided by 4 the number of lines.
  const std::size_t lines = text.size() / 4;
  ASSERT_EQ(read.problems.size(), lines);
  const std::string report = settings_problem_text("framberg", "/c/settings.cfg", read.problems);
  std::vector<std::string> shown;
  std::istringstream report_lines(report);
  for (std::string line; std::getline(report_lines, line);) shown.push_back(line);
  // The extra line is the closing one that counts the problems not listed.
  ASSERT_EQ(shown.size(), kListedSettingsProblems + 1);
  EXPECT_EQ(shown.front(), "framberg: /c/settings.cfg:1: no \"=\" in the line, line left out: bad");
  EXPECT_EQ(shown.back(),
            "framberg: /c/settings.cfg: " + std::to_string(lines - kListedSettingsProblems) +
                " more lines left out, not listed");
  // Up to the limit, each is named and nothing is counted.
  const std::vector<SettingsProblem> few(read.problems.begin(),
                                         read.problems.begin() + kListedSettingsProblems);
  EXPECT_EQ(settings_problem_text("framberg", "/c/settings.cfg", few).find("more lines"),
            std::string::npos);
}

// A folder where settings.cfg should be is named as one, when it is read and when it is written.
TEST(SettingsFileTest, AFolderInTheFilesPlaceIsNamedAsOne) {
  TemporaryDirectory dir;
  fs::create_directory(dir.path() / "settings.cfg");
  const SettingsRead read = read_settings_file(dir.file("settings.cfg"));
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0].why, "cannot be read: it is a folder, not a file");
  // The writer returns the bare reason, while the reader puts "cannot be read: " before the same
  // words.
  EXPECT_EQ(write_settings_file(dir.file("settings.cfg"), "mute = on\n"),
            "it is a folder, not a file");
  // The failed write must leave the folder standing and put no file of its own inside it.
  EXPECT_TRUE(fs::is_empty(dir.path() / "settings.cfg"));
}

// What the player changed is kept, over what the file held; an option that won for the run but
// was not changed is not written back.
TEST(SettingsFileTest, KeepsWhatThePlayerChangedAndOtherwiseWhatTheFileHeld) {
  // The file and the start of the run disagree on purpose: full screen against a window, and
  // volume 80 against 30. Mute is absent from the file.
  const SettingsRecord file = {true, WindowSize{960, 720}, Scale::nearest, 80, {}};
  WindowSettings start;  // as the run began: --window --volume 30 won over the file
  start.display = {false, Scale::nearest, WindowSize{960, 720}};
  start.sound = {30, false};

  // With no change between start and now, the file's full screen and volume 80 survive, although
  // the run used other values.
  EXPECT_EQ(settings_to_keep(file, start, start), file) << "nothing changed";

  WindowSettings now = start;
  now.sound.volume = 40;
  now.display.window_size = WindowSize{1000, 700};
  now.display.scale = Scale::sharp;
  now.sound.mute = true;
  // Volume went from 30 to 40, so 40 replaces the file's 80. The display was a window at both ends
  // of the run, so the file's full screen stays.
  EXPECT_EQ(settings_to_keep(file, start, now),
            (SettingsRecord{true, WindowSize{1000, 700}, Scale::sharp, 40, true}));

  now = start;
  now.display.full_screen = true;
  EXPECT_EQ(settings_to_keep(file, start, now).full_screen, true);
  // The window size and scale in force are not added to an empty record, because they did not
  // change during the run.
  EXPECT_EQ(settings_to_keep({}, start, now), (SettingsRecord{true, {}, {}, {}, {}}))
      << "only what changed when the file held nothing";
}

// The text written reads back as the same settings.
TEST(SettingsFileTest, WhatIsWrittenReadsBack) {
  // Volume 0 and mute off are real values and must not be dropped as if unset. The last record has
  // nothing set and must read back just as empty.
  for (const SettingsRecord& record :
       {SettingsRecord{false, WindowSize{1280, 960}, Scale::integer, 0, true},
        SettingsRecord{true, {}, Scale::sharp, 100, false}, SettingsRecord{}}) {
    const Read read = read_text(settings_file_text(record));
    EXPECT_EQ(read.record, record);
    EXPECT_TRUE(read.problems.empty());
  }
  // The leading line end proves that display begins a line of its own. The exact ending also shows
  // that the unset scale and mute are not written.
  EXPECT_TRUE(settings_file_text({false, WindowSize{640, 480}, {}, 70, {}})
                  .ends_with("\ndisplay = window\nwindow_size = 640x480\nvolume = 70\n"));
}

// A rewrite keeps what the player wrote: comments, blank lines, keys the game does not know and
// lines it cannot use stay; a key's last line takes the new value with its comment, an earlier
// line of it goes, and a key that was not there is added.
TEST(SettingsFileTest, ARewriteKeepsThePlayersOwnLines) {
  const std::string earlier =
      "# my settings\r\n"
      "colour = red\n"
      "scale = sharp\n"
      "\n"
      "  scale = nearest   # the old look\n"
      "volume = loud\n"
      "window_size = 640x480\n";
  // Volume is unset here, yet the player's "volume = loud" stays in the text, as a line that
  // cannot be used is left alone.
  const SettingsRecord record{false, WindowSize{640, 480}, Scale::integer, {}, true};
  // The first scale line goes and the second takes the new value, losing its indent and extra
  // blanks but keeping its comment. CR LF becomes a plain line end, and display and mute, absent
  // before, are added at the end.
  EXPECT_EQ(settings_file_text(record, earlier),
            "# my settings\n"
            "colour = red\n"
            "\n"
            "scale = integer # the old look\n"
            "volume = loud\n"
            "window_size = 640x480\n"
            "display = window\n"
            "mute = on\n");
  const Read read = read_text(settings_file_text(record, earlier));
  EXPECT_EQ(read.record, record);
  EXPECT_EQ(read.problems, (std::vector<SettingsProblem>{{2, "unknown key", "colour = red"},
                                                         {5, "bad value", "volume = loud"}}));
}

TEST(SettingsFileTest, HostKeysStepTheVolumeWithinItsRangeAndCycleTheScale) {
  struct Case {
    HostKey key;
    SoundSettings before;
    Scale scale_before;
    SoundSettings after;
    Scale scale_after;
    std::string notice;
  };
  // A volume step is 10 and stops at the ends, so 5 goes down to 0 and 95 up to 100. Turning the
  // volume up also ends a mute, while the mute key leaves the volume number as it was.
  const std::vector<Case> cases = {
      {HostKey::volume_down,
       {100, false},
       Scale::nearest,
       {90, false},
       Scale::nearest,
       "volume 90"},
      {HostKey::volume_down, {5, false}, Scale::nearest, {0, false}, Scale::nearest, "volume 0"},
      {HostKey::volume_up, {95, true}, Scale::nearest, {100, false}, Scale::nearest, "volume 100"},
      {HostKey::mute, {70, false}, Scale::nearest, {70, true}, Scale::nearest, "volume 70, muted"},
      {HostKey::mute, {70, true}, Scale::nearest, {70, false}, Scale::nearest, "volume 70"},
      {HostKey::scale, {}, Scale::nearest, {}, Scale::integer, "scale integer"},
      {HostKey::scale, {}, Scale::integer, {}, Scale::sharp, "scale sharp"},
      {HostKey::scale, {}, Scale::sharp, {}, Scale::nearest, "scale nearest"},
  };
  for (const Case& c : cases) {
    WindowSettings settings;
    settings.sound = c.before;
    settings.display.scale = c.scale_before;
    const WindowSettings after = after_host_key(settings, c.key);
    EXPECT_EQ(after.sound, c.after) << c.notice;
    EXPECT_EQ(after.display.scale, c.scale_after) << c.notice;
    // The notice is made from the settings after the key, so it shows the new value.
    EXPECT_EQ(host_key_notice(after, c.key), c.notice);
  }
  // Muting silences the output without losing the 60, which is still there when mute ends.
  EXPECT_EQ(sound_level({60, true}), 0);
  EXPECT_EQ(sound_level({60, false}), 60);
}

TEST(SettingsFileTest, WritingMakesTheFolderAndReplacesTheFileWhole) {
  TemporaryDirectory dir;
  const fs::path file = dir.path() / "config/framberg-leapers/settings.cfg";
  EXPECT_EQ(write_settings_file(file.string(), "volume = 10\n"), std::nullopt);
  // The first write had to make two folders; this one meets an existing file and must replace it.
  EXPECT_EQ(write_settings_file(file.string(), "volume = 20\n"), std::nullopt);
  EXPECT_EQ(file_bytes(file), "volume = 20\n");
  // Nothing left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(SettingsFileTest, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
  TemporaryDirectory dir;
  put_file_bytes(dir.path() / "elsewhere", "kept\n");
  // Writing through the link would change "elsewhere", so both files are checked afterwards.
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "settings.cfg");
  EXPECT_EQ(write_settings_file(dir.file("settings.cfg"), "mute = on\n"), std::nullopt);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "settings.cfg"));
  EXPECT_EQ(file_bytes(dir.path() / "settings.cfg"), "mute = on\n");
  EXPECT_EQ(file_bytes(dir.path() / "elsewhere"), "kept\n");
}

TEST(SettingsFileTest, AWriteThatFailsSaysWhyAndLeavesTheOldFile) {
  TemporaryDirectory dir;
  const std::string file = dir.file("settings.cfg");
  put_file_bytes(file, "volume = 10\n");
  std::optional<std::string> failure;
  {
    // A file-size limit of 4 bytes makes the write fail part-way.
    const FileSizeLimit limit(4);
    // Without the limit the write would succeed and the test would prove nothing, so it stops
    // here. The text is 12 bytes long, well over the 4 allowed.
    ASSERT_TRUE(limit.in_force());
    failure = write_settings_file(file, "volume = 20\n");
  }
  EXPECT_EQ(failure, "Disk full");
  EXPECT_EQ(file_bytes(file), "volume = 10\n");
  // One entry means that the partly written file was removed as well.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SettingsFileTest, AFolderThatCannotBeMadeSaysWhy) {
  TemporaryDirectory dir;
  // An ordinary file takes the name the folder would need, so the folder cannot be created.
  put_file_bytes(dir.path() / "a file", "");
  const auto failure = write_settings_file(dir.file("a file/settings.cfg"), "volume = 20\n");
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->starts_with("cannot make ")) << *failure;
}

}  // namespace
}  // namespace framberg::test
