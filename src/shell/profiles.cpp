#include "shell/profiles.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "runtime/files.h"
#include "runtime/line_input.h"
#include "runtime/number_format.h"
#include "shell/profile_files.h"

namespace framberg {
namespace {

struct DefaultProfile {
  std::string_view name;
  float suit_colour;
};

constexpr std::array<DefaultProfile, 2> DefaultProfileTable{{{"PLAYER 1", 40}, {"PLAYER 2", 32}}};

// The first start's default set is built as ".first-start.XXXXXX" and moved into place from
// ".first-start" (Files::place_folder_set).
constexpr std::string_view kFirstStartSet = "first-start";

constexpr std::array<std::string_view, 2> kProfileFolders{ProfileFileTable[0].folder,
                                                          ProfileFileTable[1].folder};

// A suit file edited to a colour the screen cannot draw (outside 0..255 once rounded) would stop
// the cup when the jumper is drawn; the player's default suit stands in for it, and the file is
// left as it is. A fraction inside the range is kept: drawing rounds it.
float drawable_suit_colour(std::string_view text, float default_colour) {
  const float value = text_value(text);
  const float colour = std::nearbyint(value);
  return colour >= 0 && colour <= 255 ? value : default_colour;
}

}  // namespace

void load_profiles(const Files& files, std::array<PlayerProfile, 2>& players) {
  for (std::size_t p = 0; p < players.size(); ++p) {
    PlayerProfile& player = players[p];
    player.name = files.read_text_file(ProfileFileTable[p].name_read);
    // No longer than a player can type: a longer name, printed over the scene, would hide the
    // hill the jumper senses.
    if (player.name.size() > kLongestTypedLine) {
      player.name.resize(kLongestTypedLine);
    }
    player.suit_colour_text = files.read_text_file(ProfileFileTable[p].suit);
    player.suit_colour =
        drawable_suit_colour(player.suit_colour_text, DefaultProfileTable[p].suit_colour);
  }
}

void create_profiles_on_first_run(const Files& files) {
  // A first start that was cut short once its default set was complete is finished now; one cut
  // short before that left nothing a player can see, and is started again, as is one whose set
  // held nothing left to move.
  if (files.finish_folder_set(kFirstStartSet, kProfileFolders)) {
    return;
  }
  // Only a run with no profile at all gets the defaults; a damaged set is left for load_profiles
  // to report.
  for (const std::string_view folder : kProfileFolders) {
    if (files.exists(folder)) {
      return;
    }
  }
  // The defaults are written exactly as the settings screens would write them.
  std::array<std::string, 2> suit_texts;
  std::array<FolderSetFile, 4> set_files{};
  for (std::size_t p = 0; p < ProfileFileTable.size(); ++p) {
    suit_texts[p] = number_text(DefaultProfileTable[p].suit_colour);
    set_files[2 * p] = {ProfileFileTable[p].name_written, DefaultProfileTable[p].name};
    set_files[2 * p + 1] = {ProfileFileTable[p].suit, suit_texts[p]};
  }
  files.place_folder_set(kFirstStartSet, kProfileFolders, set_files);
}

}  // namespace framberg
