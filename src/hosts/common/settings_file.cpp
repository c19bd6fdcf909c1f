/*
 * Reads a settings file into usable lines, problems and its raw text, builds the text that
 * replaces it, and writes that text back. read_settings_file gathers the bytes up to the limit and
 * passes each line to take_line, which sorts it into the lines or the problems. The raw text is
 * what settings_text_over expects as `earlier`, and its result is ready for write_settings_file.
 * Reading and rewriting share trimmed, key_of and comment_in, so both agree on which key a line
 * gives and where its comment starts. Failures come back as problems or as a reason in words.
 */
#include "hosts/common/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "runtime/files.h"
#include "runtime/stop.h"
#include "session/error_text.h"
#include "session/escape_field.h"

namespace framberg {
namespace {

constexpr const char* kFolderInPlace = "it is a folder, not a file";

// The result is a view into `text`, not a copy. Only spaces and tabs are dropped, so a carriage
// return has to be removed beforehand.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Where a comment after a value starts ("volume = 50 # half": the " #"); npos without one.
std::size_t comment_in(std::string_view value) {
  // A "#" inside a word belongs to the value: in "a#b # c" the search passes index 1 and returns
  // 4.
  for (std::size_t hash = value.find('#'); hash != std::string_view::npos;
       hash = value.find('#', hash + 1)) {
    // Testing for index 0 first also keeps hash - 1 from reaching before the start.
    if (hash == 0 || value[hash - 1] == ' ' || value[hash - 1] == '\t') return hash;
  }
  return std::string_view::npos;
}

// The key of a line that gives one, nothing for a comment, a blank line or a line without one.
std::string_view key_of(std::string_view content) {
  // `content` must already be trimmed, or an indented comment such as "  # a = b" would yield a
  // key.
  if (content.empty() || content.starts_with('#')) return {};
  const std::size_t equals = content.find('=');
  return equals == std::string_view::npos ? std::string_view() : trimmed(content.substr(0, equals));
}

void take_line(std::string_view line, int number, SettingsRead& read) {
  // This comes before trimming, which would leave the CR at the end of the value.
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::string_view content = trimmed(line);
  if (content.empty() || content.starts_with('#')) return;
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) {
    read.problems.push_back({number, "no \"=\" in the line", std::string(line)});
    return;
  }
  const std::string_view key = key_of(content);
  if (key.empty()) {
    read.problems.push_back({number, "no key before \"=\"", std::string(line)});
    return;
  }
  // A value may be followed by a comment of the player's: "volume = 50 # half".
  std::string_view value = content.substr(equals + 1);
  // The comment goes first and the blanks after it: " 50 # half" becomes " 50 " and then "50". A
  // value that is nothing but a comment ends up empty and is still passed on, for the reader of
  // the key to judge.
  value = value.substr(0, comment_in(value));
  read.lines.push_back({number, std::string(line), std::string(key), std::string(trimmed(value))});
}

std::string& append_entry(std::string& text, const SettingsEntry& entry) {
  return text.append(entry.key).append(" = ").append(entry.value);
}

// The views point into `text`, which must outlive them. A final newline adds no empty line, while
// a blank line in the middle is kept as an empty view. Without their CR, the lines of a CR LF file
// are written back with LF alone.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    // min turns npos into the text's size, so a last line without a newline is still taken; start
    // then passes the end and the loop stops.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

SettingsRead read_settings_file(const std::string& path) {
  SettingsRead read;
  // Non-blocking, so that a pipe in the file's place cannot hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      read.problems.push_back({0, std::string("cannot be read: ") + error_text(errno), {}});
    }
    return read;
  }
  std::string bytes;
  struct stat status {};
  // Asking the open descriptor rather than the path makes the answer hold for the very file that
  // is read below.
  const bool known = ::fstat(fd, &status) == 0;
  if (known && S_ISDIR(status.st_mode)) {
    read.problems.push_back({0, std::string("cannot be read: ") + kFolderInPlace, {}});
  } else if (!known || !S_ISREG(status.st_mode)) {
    read.problems.push_back({0, "cannot be read: not a plain file", {}});
  } else {
    std::string buffer(4096, '\0');
    // "<=" lets a file of exactly the limit have one more read, which finds the end; only a file
    // with more bytes passes the limit and is reported as too long.
    while (bytes.size() <= kSettingsFileLimit) {
      const ::ssize_t count = ::read(fd, buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        read.problems.push_back({0, std::string("cannot be read: ") + error_text(errno), {}});
        // A file read only in part gives no settings at all, and its text stays empty too.
        bytes.clear();
        break;
      }
      if (count == 0) break;
      bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
  }
  ::close(fd);
  if (bytes.size() > kSettingsFileLimit) {
    // Only whole lines within the limit count.
    bytes.resize(kSettingsFileLimit);
    // The cut can fall inside a line and turn "volume = 50" into "volume = 5", so everything after
    // the last newline goes. Without any newline nothing is kept.
    bytes.resize(bytes.find_last_of('\n') == std::string::npos ? 0 : bytes.find_last_of('\n') + 1);
    read.problems.push_back({0, "longer than 64 KiB: the rest is left out", {}});
  }
  // Blank lines and comments are counted too, so the numbers match those an editor shows.
  int number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    take_line(std::string_view(bytes).substr(start, end - start), ++number, read);
    start = end + 1;
  }
  read.text = std::move(bytes);
  return read;
}

// An empty heading gives no "# " lines. A value must hold no newline and no blank followed by "#":
// it is written as it is and would not read back whole.
std::string settings_text(std::string_view heading, const std::vector<SettingsEntry>& entries) {
  std::string text;
  for (std::size_t start = 0; start < heading.size();) {
    const std::size_t end = std::min(heading.find('\n', start), heading.size());
    text += "# ";
    text += heading.substr(start, end - start);
    text += '\n';
    start = end + 1;
  }
  for (const SettingsEntry& entry : entries) append_entry(text, entry).append("\n");
  return text;
}

// The first pass finds the last line of each key and the second copies or replaces line by line.
// With volume 60 and mute on, "volume = 50 # half" becomes "volume = 60 # half", and "mute = on"
// follows at the end. The heading is used only when `earlier` has no lines.
std::string settings_text_over(std::string_view earlier, std::string_view heading,
                               const std::vector<SettingsEntry>& entries) {
  const std::vector<std::string_view> lines = lines_of(earlier);
  if (lines.empty()) return settings_text(heading, entries);
  // The last line of each key, which is the one a reader takes.
  std::map<std::string_view, std::size_t> last;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const std::string_view key = key_of(trimmed(lines[i])); !key.empty()) last[key] = i;
  }
  std::string text;
  // Runs parallel to `entries`: it marks those whose line has been replaced, so that the rest can
  // be added at the end.
  std::vector<bool> written(entries.size(), false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view content = trimmed(lines[i]);
    const std::string_view key = key_of(content);
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [key](const SettingsEntry& e) { return e.key == key; });
    if (key.empty() || entry == entries.end()) {
      // The line is copied with its own indentation and spacing, not in its trimmed form.
      text += lines[i];
      text += '\n';
      continue;
    }
    // An earlier line of a key given again is dropped here; the new value goes where the last one
    // stood.
    if (last[key] != i) continue;
    written[static_cast<std::size_t>(entry - entries.begin())] = true;
    const std::string_view value = content.substr(content.find('=') + 1);
    const std::size_t comment = comment_in(value);
    append_entry(text, *entry);
    // The blank in front of "#" is needed: comment_in would otherwise take the comment for part of
    // the value at the next reading.
    if (comment != std::string_view::npos) text.append(" ").append(value.substr(comment));
    text += '\n';
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!written[i]) append_entry(text, entries[i]).append("\n");
  }
  return text;
}

std::string settings_problem_text(std::string_view program, const std::string& path,
                                  const std::vector<SettingsProblem>& problems) {
  const std::string start = std::string(program) + ": " + escape_field(path);
  std::string text;
  for (std::size_t i = 0; i < std::min(problems.size(), kListedSettingsProblems); ++i) {
    const SettingsProblem& problem = problems[i];
    text += start;
    if (problem.number > 0) text += ':' + std::to_string(problem.number);
    text += ": " + problem.why;
    if (problem.number > 0) text += ", line left out: " + escape_field(problem.text);
    text += '\n';
  }
  // With 23 problems, 20 are listed and this line counts the other 3.
  if (problems.size() > kListedSettingsProblems) {
    text += start + ": " + std::to_string(problems.size() - kListedSettingsProblems) +
            " more lines left out, not listed\n";
  }
  return text;
}

std::optional<std::string> write_settings_file(const std::string& path, std::string_view text) {
  std::error_code looked;
  // symlink_status looks at a link itself, so a link to a folder is not taken for a folder here. A
  // missing file is no folder either, and the error left in `looked` needs no check.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, looked))) {
    return kFolderInPlace;
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  // A bare file name has no parent path, and there is then no folder to make.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return "cannot make " + folder.string() + ": " + error_text(error.value());
  try {
    // The failure arrives as a GameStop; it is turned into the returned reason so that a failed
    // save does not stop the game.
    write_whole_file(path, text);
  } catch (const GameStop& failure) {
    return failure.what();
  }
  return std::nullopt;
}

}  // namespace framberg
