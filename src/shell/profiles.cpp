#include "shell/profiles.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"
#include "platform/number_format.h"
#include "shell/profile_files.h"

namespace framberg {
namespace {

struct DefaultProfile {
  std::string_view name;
  float suit_colour;
};

constexpr std::array<DefaultProfile, 2> DefaultProfileTable{{{"PLAYER 1", 40}, {"PLAYER 2", 32}}};

// A suit file edited to a colour the screen cannot draw (outside 0..255 once rounded) would stop
// the cup when the jumper is drawn; the player's default suit stands in for it, and the file is
// left as it is. A fraction inside the range is kept: drawing rounds it.
float drawable_suit_colour(std::string_view text, float default_colour) {
  const float value = text_value(text);
  const float colour = std::nearbyint(value);
  return colour >= 0 && colour <= 255 ? value : default_colour;
}

}  // namespace

void load_profiles(std::array<PlayerProfile, 2>& players) {
  for (std::size_t p = 0; p < players.size(); ++p) {
    PlayerProfile& player = players[p];
    player.name = read_text_file(ProfileFileTable[p].name_read);
    player.suit_colour_text = read_text_file(ProfileFileTable[p].suit);
    player.suit_colour =
        drawable_suit_colour(player.suit_colour_text, DefaultProfileTable[p].suit_colour);
  }
}

void create_profiles_on_first_run() {
  // Only a run with no profile at all gets the defaults; a damaged set is left for load_profiles
  // to report.
  std::error_code error;
  for (const ProfileFileNames& files : ProfileFileTable) {
    if (std::filesystem::exists(files.folder, error)) return;
  }
  for (std::size_t p = 0; p < ProfileFileTable.size(); ++p) {
    const ProfileFileNames& files = ProfileFileTable[p];
    // A folder that cannot be made shows as the write's own "Path not found".
    std::filesystem::create_directory(files.folder, error);
    write_text_file(files.name_written, DefaultProfileTable[p].name);
    write_text_file(files.suit, number_text(DefaultProfileTable[p].suit_colour));
  }
}

}  // namespace framberg
