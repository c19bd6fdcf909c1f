#include "app/stop_notice.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "runtime/files.h"
#include "runtime/screen.h"
#include "session/escape_field.h"
#include "shell/profile_files.h"

namespace framberg {
namespace {

// A message box of the desktop does not wrap its lines itself.
constexpr std::size_t kNoticeWidth = 72;

constexpr std::size_t kLastColour = std::tuple_size_v<Palette> - 1;

// One player's profile file: whose it is and what it holds.
struct ProfileFile {
  int player = 0;
  bool suit = false;
};

std::optional<ProfileFile> profile_file(std::string_view subject) {
  for (std::size_t p = 0; p < ProfileFileTable.size(); ++p) {
    if (subject == ProfileFileTable[p].name_read)
      return ProfileFile{static_cast<int>(p) + 1, false};
    if (subject == ProfileFileTable[p].suit) return ProfileFile{static_cast<int>(p) + 1, true};
  }
  return std::nullopt;
}

// The folder as a full path, so that a player can find it whatever folder the game started in.
std::string full_path(std::string_view folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) return std::string(folder);
  std::string path = absolute.lexically_normal().string();
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

// The paragraph's words in lines of at most kNoticeWidth characters; a longer word (a path)
// stands on a line of its own. A line feed in the paragraph always breaks it.
std::string wrapped(std::string_view paragraph) {
  std::string text;
  std::size_t line_start = 0;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    if (paragraph[at] == '\n') {
      text += '\n';
      line_start = text.size();
      ++at;
      continue;
    }
    const std::size_t end = std::min(paragraph.find_first_of(" \n", at), paragraph.size());
    const std::string_view word = paragraph.substr(at, end - at);
    if (text.size() > line_start) {
      if (text.size() - line_start + 1 + word.size() > kNoticeWidth) {
        text += '\n';
        line_start = text.size();
      } else {
        text += ' ';
      }
    }
    text += word;
    at = end < paragraph.size() && paragraph[end] == ' ' ? end + 1 : end;
  }
  return text;
}

// What is wrong with the file, in a sentence, for the stops that say it is not what the game
// reads; empty for the others.
std::string_view fault_of_contents(std::string_view message) {
  if (message == kPastEnd) return "It is empty.";
  if (message == kFileNotFound) return "It is missing.";
  if (message == kPathNotFound) return "Its folder is missing, or is not a folder.";
  if (message == kAccessError) return "It is not a plain file, or cannot be opened.";
  return {};
}

// What to do when the disk or its permissions are at fault, whatever the file; empty for the
// other stops.
std::string_view remedy_of_disk(std::string_view message) {
  if (message == kPermissionDenied) {
    return "The game may not read or write it: give your account permission to read and write "
           "it and its folder (chmod u+rw), or, on a disk that is read-only, start the game "
           "with --data-dir naming another folder.";
  }
  if (message == kDiskFull) return "The disk is full: free some space, then start the game again.";
  if (message == kDeviceError) {
    return "The disk failed to read or write it: check the disk, then start the game again.";
  }
  return {};
}

// Which file, where, and what to do about it.
std::vector<std::string> advice(const GameStop& stop, std::string_view data_folder) {
  const std::string& subject = stop.subject();
  const std::string_view message = stop.what();
  const std::string folder = full_path(data_folder);
  std::vector<std::string> paragraphs;
  if (!data_folder.empty() && full_path(subject) == folder) {
    paragraphs.push_back(
        "This is the game's data folder, where it keeps the players' profiles, and the game "
        "cannot make it or use it. Mend it (a file may stand in its place or in a parent's, or "
        "its permissions forbid it), or start the game with --data-dir naming another folder.");
    return paragraphs;
  }
  const std::optional<ProfileFile> profile = profile_file(subject);
  const std::string whose = profile ? "player " + std::to_string(profile->player) + "'s" : "";
  const std::string what = profile && profile->suit ? whose + " suit colour" : whose + " name";
  paragraphs.push_back((profile ? "The file " + subject + " holds " + what + ". It" : subject) +
                       " is in the game's data folder:\n" + folder);
  if (const std::string_view fault = fault_of_contents(message); !fault.empty()) {
    if (profile) {
      const std::string form =
          profile->suit ? " (a colour number from 0 to " + std::to_string(kLastColour) + ")" : "";
      paragraphs.push_back(
          std::string(fault) + " To mend it, put " + what + " on its first line" + form + ". " +
          "Or remove both player folders, " + std::string(ProfileFileTable[0].folder) + " and " +
          std::string(ProfileFileTable[1].folder) +
          ", and the game starts afresh with its two default players; the other player's "
          "profile goes with them. A missing file is not made afresh: the game writes its "
          "default profiles only when neither player folder is there.");
    } else {
      paragraphs.push_back(std::string(fault) +
                           " Remove it or mend it, then start the game again.");
    }
  } else if (const std::string_view remedy = remedy_of_disk(message); !remedy.empty()) {
    paragraphs.emplace_back(remedy);
  }
  return paragraphs;
}

}  // namespace

StopNotice stop_notice(const GameStop& stop, std::string_view data_folder) {
  StopNotice notice{stop_report(stop), !stop.subject().empty()};
  if (!notice.for_the_desktop) return notice;
  for (const std::string& paragraph : advice(stop, data_folder)) {
    notice.text += "\n\n" + wrapped(paragraph);
  }
  return notice;
}

std::string program_lines(std::string_view program, std::string_view text) {
  std::string lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) {
      lines += std::string(program) + ": " + escape_field(text.substr(at, end - at)) + '\n';
    }
    at = end + 1;
  }
  return lines;
}

}  // namespace framberg
