#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framberg {

// A settings file of plain "key = value" lines, read and written whole. It knows no keys: what
// they mean and which values they take is its reader's business.

// One line that gives a value: the blanks around the key and the value are dropped.
struct SettingsLine {
  int number = 0;  // counted from 1
  std::string text;
  std::string key;
  std::string value;
};

// What cannot be used, and why ("no = in the line"). `number` 0 is the file as a whole, then
// `text` is empty.
struct SettingsProblem {
  int number = 0;
  std::string why;
  std::string text;
  friend bool operator==(const SettingsProblem&, const SettingsProblem&) = default;
};

struct SettingsRead {
  std::vector<SettingsLine> lines;
  std::vector<SettingsProblem> problems;
  // The text as read, within the limit: what a rewrite keeps of the player's own.
  std::string text;
};

// A settings file is a few lines; beyond this it is not a settings file, and the rest is left.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// Blank lines and lines starting with "#" are skipped, and so is a comment after a value (" #"
// and what follows); a line end may be LF or CR LF. A missing file is no problem: nothing was set
// yet.
SettingsRead read_settings_file(const std::string& path);

// The lines "key = value" in this order under the heading's "# " lines.
struct SettingsEntry {
  std::string_view key;
  std::string value;
};
std::string settings_text(std::string_view heading, const std::vector<SettingsEntry>& entries);
// The same entries written over `earlier`, the file's text as read: every line of the player's
// (comments, blank lines, keys the game does not know, lines it cannot use) stays as it was; the
// last line of each entry's key takes its new value, keeping a comment after it, and an earlier
// line of that key goes; an entry whose key was not there is added at the end. With no earlier
// text, as settings_text.
std::string settings_text_over(std::string_view earlier, std::string_view heading,
                               const std::vector<SettingsEntry>& entries);

// The problems as the program's messages on standard error, one line each ("framberg:
// PATH:3: unknown key, line left out: volme = 3"), the first kListedSettingsProblems of them and
// then how many more there are: a file of bad lines would fill the terminal at every start.
inline constexpr std::size_t kListedSettingsProblems = 20;
std::string settings_problem_text(std::string_view program, const std::string& path,
                                  const std::vector<SettingsProblem>& problems);

// Makes the file's folder when it is missing and replaces the file whole, as the profiles are
// saved (runtime/files.h): a reader sees the old file or the new one, and a link in its place is
// replaced, never written through. Why it failed, or nothing; a folder in the file's place is
// named as one.
std::optional<std::string> write_settings_file(const std::string& path, std::string_view text);

}  // namespace framberg
