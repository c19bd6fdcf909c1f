#pragma once

#include <optional>
#include <string_view>

namespace framberg {

// One command-line word as an option: "--out=DIR" is the name "--out" with the value "DIR";
// anything else is a name alone, whose value may follow as the next word.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;
};

inline OptionWord option_word(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (!word.starts_with("--") || equals == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

}  // namespace framberg
