#pragma once

#include <string>

namespace framberg {

struct PlayerProfile {
  std::string name;
  std::string suit_colour_text;  // as read from the suit file or as last written to it
  // The value of suit_colour_text (the default colour when that is no palette index), or the
  // colour last picked.
  float suit_colour = 0;
  friend bool operator==(const PlayerProfile&, const PlayerProfile&) = default;
};

}  // namespace framberg
