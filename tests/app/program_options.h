#pragma once

// What the options tests read from the source tree: the version project() declares and the
// options a --help text names.
#include <regex>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace framberg::test {

inline std::string project_version() {
  const std::string lists = file_bytes(std::string(FRAMBERG_SOURCE_DIR) + "/CMakeLists.txt");
  std::smatch match;
  if (!std::regex_search(lists, match, std::regex(R"(project\(\s*\S+\s+VERSION\s+([0-9.]+))"))) {
    return {};
  }
  return match[1];
}

// Every "--name" in the text.
inline std::set<std::string> named_options(const std::string& text) {
  std::set<std::string> names;
  const std::regex option(R"(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

}  // namespace framberg::test
