#include "hosts/web/page_keys.h"

#include <optional>
#include <string>

#include "runtime/cp437.h"
#include "runtime/key_codes.h"

namespace framberg {
namespace {

constexpr char kNoPlace = '-';

// The place digit of an entry, 0 for none; nothing for a character that is neither.
std::optional<char> place_of(char place) {
  if (place == kNoPlace) return '\0';
  if (place >= '0' && place <= '9') return place;
  return std::nullopt;
}

std::vector<KeyPress> named_press(std::string_view name, char place) {
  for (const NamedKey& named : NamedKeyTable) {
    if (named.name == name) return {{std::string(named.key), place}};
  }
  return {};
}

std::vector<KeyPress> typed_presses(std::string_view text, char place) {
  if (text.empty()) {
    if (place == 0) return {};
    return {{"", place}};
  }
  std::vector<KeyPress> presses;
  for (const char character : utf8_to_cp437(text)) {
    // A digit typed is that digit; anything else keeps the digit of the key's place beside it.
    const bool typed_digit = character >= '0' && character <= '9';
    presses.push_back({std::string(1, character), presses.empty() && !typed_digit ? place : '\0'});
  }
  return presses;
}

}  // namespace

std::vector<KeyPress> page_key_presses(std::string_view entry) {
  if (entry.size() < 2) return {};
  const std::optional<char> place = place_of(entry[1]);
  if (!place) return {};
  const std::string_view what = entry.substr(2);
  switch (entry.front()) {
    case 'K':
      return named_press(what, *place);
    case 'T':
      return typed_presses(what, *place);
    default:
      return {};
  }
}

}  // namespace framberg
