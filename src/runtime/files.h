#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/save_flush.h"

namespace framberg {

// The messages a stop of the file service carries, its subject the file or folder concerned.
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kAccessError = "Path/File access error";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kDeviceError = "Device I/O error";
inline constexpr const char* kPastEnd = "Input past end of file";

// One file of a set of folders: its name below the root and its text.
struct FolderSetFile {
  std::string_view name;
  std::string_view text;
};

// The game's plain files, below one root folder whatever the working folder is; "/" and "\"
// both separate directories. A stop names the file by the game's name with slashes
// ("player1/name1.dat") as its subject, whichever separator it was given with, never by the
// root's path.
class Files {
 public:
  // Without a flush, each save is complete on the disk when it returns.
  explicit Files(std::string root, SaveFlush* flush = nullptr);

  // Reads the first item of the file's first line.
  std::string read_text_file(std::string_view name) const;
  // Writes text followed by CR LF. The text goes to a fresh file beside the old one, made for
  // this save alone, which replaces the old file only once it is complete: a reader sees the old
  // text or the new one, whole, however many programs save at once. Nothing standing beside it
  // is opened; a link in the file's place is replaced by a file, never written through. The new
  // file keeps the old one's permission bits.
  void write_text_file(std::string_view name, std::string_view text) const;
  // Whether anything stands under the name, a link that leads nowhere too.
  bool exists(std::string_view name) const;

  // Makes new folders holding the files, all of them or none: they are built in a fresh hidden
  // folder (".SET.XXXXXX"), which becomes ".SET" once complete, and are then moved into place.
  // A name that is already taken keeps what stands there. A build that was cut short is removed
  // by the next call, of this program or any other.
  void place_folder_set(std::string_view set, std::span<const std::string_view> folders,
                        std::span<const FolderSetFile> files) const;
  // Moves the folders of a complete ".SET" into place, as place_folder_set would have, when one
  // is there (a program was ended while moving them); true when it moved any. Whatever else
  // stands at ".SET" is removed.
  bool finish_folder_set(std::string_view set, std::span<const std::string_view> folders) const;

 private:
  // The path of a game's name, separators already slashes.
  std::string path_of(std::string_view name) const;
  void saved() const;

  std::string root_;  // with its final slash
  SaveFlush* flush_;
};

// The same careful save as write_text_file of the exact bytes given, to a path used as it is
// (absolute or relative to the working folder, "\\" not a separator); a stop names the path.
void write_whole_file(const std::string& path, std::string_view contents);

}  // namespace framberg
