/*
 * Gives a test a scratch folder that lives as long as its RunDir object, with two helpers that
 * read and write whole files byte for byte, without line end translation.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace framberg::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class RunDir {
 public:
  RunDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "framberg-XXXXXX").string();
    // mkdtemp puts the chosen name over the X's in place, so it needs a writable buffer.
    path_ = mkdtemp(pattern.data());
  }
  ~RunDir() {
    std::error_code error;
    // With the error code the removal reports failure without throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
  }
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace framberg::testing
