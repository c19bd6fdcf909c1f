#pragma once

// What the options tests read from the source tree: the version project() declares and the
// options a --help text names.
#include <cstddef>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace framberg::test {

// The version of `project(NAME VERSION x.y.z` in the top CMakeLists.txt; empty without one.
inline std::string project_version() {
  const std::string lists = file_bytes(std::string(FRAMBERG_SOURCE_DIR) + "/CMakeLists.txt");
  const std::size_t project = lists.find("project(");
  if (project == std::string::npos) return {};
  const std::size_t version = lists.find(" VERSION ", project);
  if (version == std::string::npos) return {};
  const std::size_t start = lists.find_first_not_of(' ', version + 9);
  const std::size_t end = lists.find_first_not_of("0123456789.", start);
  return start == std::string::npos ? std::string() : lists.substr(start, end - start);
}

// Every "--name" in the text: two dashes, a lower-case letter, then letters and dashes.
inline std::set<std::string> named_options(const std::string& text) {
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  std::set<std::string> names;
  for (std::size_t at = 0; at + 2 < text.size();) {
    if (text.compare(at, 2, "--") != 0 || !lower(text[at + 2])) {
      ++at;
      continue;
    }
    std::size_t end = at + 3;
    while (end < text.size() && (lower(text[end]) || text[end] == '-')) ++end;
    names.insert(text.substr(at, end - at));
    at = end;
  }
  return names;
}

}  // namespace framberg::test
