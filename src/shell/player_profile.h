#pragma once

#include <string>

namespace framberg {

struct PlayerProfile {
  std::string name;
  std::string suit_colour_text;  // as read from the suit file or as last written to it
  float suit_colour = 0;         // the value of suit_colour_text, or the colour last picked
};

}  // namespace framberg
