#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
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

inline bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// Where the name that starts at `at` ends (`at` itself when none starts there).
inline std::size_t name_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_name_char(text[at])) ++at;
  return at;
}

// The name that ends right before `end`; empty when none does.
inline std::string name_ending_at(std::string_view text, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && is_name_char(text[start - 1])) --start;
  return std::string(text.substr(start, end - start));
}

// One `key: "value"` or `key: -12` of a script's object, starting at `at`.
struct ScriptEntry {
  std::string key;
  std::string value;
  std::size_t end = 0;
};

inline std::size_t skip_blanks(std::string_view text, std::size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  return at;
}

inline std::optional<ScriptEntry> script_entry(std::string_view body, std::size_t at) {
  if (std::isdigit(static_cast<unsigned char>(body[at])) != 0) return std::nullopt;
  const std::size_t key_end = name_end(body, at);
  if (key_end == at) return std::nullopt;
  std::size_t next = skip_blanks(body, key_end);
  if (next >= body.size() || body[next] != ':') return std::nullopt;
  next = skip_blanks(body, next + 1);
  ScriptEntry entry{std::string(body.substr(at, key_end - at)), {}, 0};
  if (next < body.size() && body[next] == '"') {
    const std::size_t close = body.find('"', next + 1);
    if (close == std::string_view::npos) return std::nullopt;
    entry.value = body.substr(next + 1, close - next - 1);
    entry.end = close + 1;
    return entry;
  }
  std::size_t digits = next < body.size() && body[next] == '-' ? next + 1 : next;
  const std::size_t first_digit = digits;
  while (digits < body.size() && std::isdigit(static_cast<unsigned char>(body[digits])) != 0) {
    ++digits;
  }
  if (digits == first_digit) return std::nullopt;
  entry.value = body.substr(next, digits - next);
  entry.end = digits;
  return entry;
}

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
  ScriptTable table;
  for (std::size_t at = 0; at < body.size();) {
    if (const std::optional<ScriptEntry> entry = script_entry(body, at)) {
      table.emplace_back(entry->key, entry->value);
      at = entry->end;
    } else {
      ++at;
    }
  }
  return table;
}

// Each NAME of `prefix` NAME `(` in `text`, in order: the calls made through `prefix`.
inline std::vector<std::string> names_called(const std::string& text, std::string_view prefix) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(prefix); at != std::string::npos;
       at = text.find(prefix, at + 1)) {
    const std::size_t name = at + prefix.size();
    const std::size_t after = name_end(text, name);
    if (after > name && after < text.size() && text[after] == '(') {
      found.push_back(text.substr(name, after - name));
    }
  }
  return found;
}

// Each name that stands right before `closing` in `text`, in order.
inline std::vector<std::string> names_before(const std::string& text, std::string_view closing) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(closing); at != std::string::npos;
       at = text.find(closing, at + 1)) {
    if (std::string name = name_ending_at(text, at); !name.empty()) found.push_back(name);
  }
  return found;
}

// After each `marker` in `text`, the name right before the next `(`: the functions it marks.
inline std::vector<std::string> names_marked(const std::string& text, std::string_view marker) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + 1)) {
    const std::size_t paren = text.find('(', at);
    if (paren == std::string::npos) break;
    if (std::string name = name_ending_at(text, paren); !name.empty()) found.push_back(name);
  }
  return found;
}

}  // namespace framberg::test
