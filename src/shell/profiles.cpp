#include "shell/profiles.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "platform/number_format.h"
#include "shell/game.h"
#include "shell/profile_files.h"

namespace framberg {
namespace {

struct DefaultProfile {
  std::string_view name;
  float suit_colour;
};

constexpr std::array<DefaultProfile, 2> kDefaultProfiles{{{"PLAYER 1", 40}, {"PLAYER 2", 32}}};

}  // namespace

void load_profiles(Game& game) {
  for (std::size_t p = 0; p < game.players.size(); ++p) {
    PlayerProfile& player = game.players[p];
    player.name = read_text_file(ProfileFileTable[p].name_read);
    player.suit_colour_text = read_text_file(ProfileFileTable[p].suit);
    player.suit_colour = text_value(player.suit_colour_text);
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
    write_text_file(files.name_written, kDefaultProfiles[p].name);
    write_text_file(files.suit, number_text(kDefaultProfiles[p].suit_colour));
  }
}

}  // namespace framberg
