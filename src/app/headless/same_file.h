#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "app/headless/output_target.h"
#include "session/escape_field.h"

namespace framberg {

// A file a program reads or writes, and the option that names it.
struct NamedFile {
  std::string option;  // "--script"
  std::string path;
  bool written = true;  // an output; else an input
};

// One way of knowing a file: its device and inode, or the path it has or will have.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
  bool operator<(const FileIdentity& other) const {
    return std::tie(device, inode, path) < std::tie(other.device, other.inode, other.path);
  }
};

// A file by the path it is found at, "x.txt", "./x.txt" and "../here/x.txt" alike; and by its
// device and inode, the very file an input is read from (links followed) or an output replaces
// (a link at its name, never what the link leads to). A device or a pipe is known by neither,
// as any number of files may name one (/dev/null).
inline std::vector<FileIdentity> identities_of(const NamedFile& file) {
  std::string path = file.path;
  struct stat status {};
  bool known = false;
  if (file.written) {
    const output_target_detail::Standing standing = output_target_detail::standing_of(path);
    if (standing.stream || standing.error != 0) return {};
    path = standing.path;
    known = ::lstat(path.c_str(), &status) == 0;
  } else {
    known = ::stat(path.c_str(), &status) == 0;
    if (known && !S_ISREG(status.st_mode)) return {};
  }
  std::vector<FileIdentity> identities;
  if (known) identities.push_back({status.st_dev, status.st_ino, {}});
  std::error_code error;
  const std::filesystem::path named = std::filesystem::absolute(path, error).lexically_normal();
  if (error) return identities;
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(named.parent_path(), error);
  identities.push_back(
      {0, 0, ((error ? named.parent_path() : folder) / named.filename()).string()});
  return identities;
}

// The message that refuses two files named by different options that are one ("--record and
// --transcript name one file: x.txt", the path quoted as escape_field does); nothing if they all
// differ.
inline std::optional<std::string> shared_file(std::span<const NamedFile> files) {
  std::map<FileIdentity, const NamedFile*> seen;
  for (const NamedFile& file : files) {
    for (const FileIdentity& identity : identities_of(file)) {
      const auto [first, added] = seen.emplace(identity, &file);
      if (!added && first->second->option != file.option) {
        return first->second->option + " and " + file.option +
               " name one file: " + escape_field(file.path);
      }
    }
  }
  return std::nullopt;
}

}  // namespace framberg
