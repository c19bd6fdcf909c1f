#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framberg::test {

// The page's JavaScript and the web host's sources as the native tests read them, to hold the
// tables the page keeps beside the game's equal to the game's.

// The text of a file of the source tree (FRAMBERG_SOURCE_DIR).
inline std::string source_text(const std::string& path) {
  std::ifstream in(std::string(FRAMBERG_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(in) << "no " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using ScriptTable = std::vector<std::pair<std::string, std::string>>;

// The entries of the object `const NAME = { key: "value", key: 10, ... };` in `script`, in their
// order, the values as they are written (without the quotes); empty, and a failure, when the
// script has no such object.
inline ScriptTable script_table(const std::string& script, std::string_view name) {
  const std::string opening = "const " + std::string(name) + " = {";
  const std::size_t start = script.find(opening);
  const std::size_t end = script.find("};", start);
  if (start == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "the script has no object " << name;
    return {};
  }
  const std::string body = script.substr(start + opening.size(), end - start - opening.size());
  static const std::regex entry(R"re(([A-Za-z_$][\w$]*)\s*:\s*(?:"([^"]*)"|(-?\d+)))re");
  ScriptTable table;
  for (std::sregex_iterator it(body.begin(), body.end(), entry), last; it != last; ++it) {
    table.emplace_back((*it)[1], (*it)[2].matched ? (*it)[2] : (*it)[3]);
  }
  return table;
}

// Every first group of `pattern` in `text`, in order.
inline std::vector<std::string> matches_of(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), expression), last; it != last; ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

}  // namespace framberg::test
