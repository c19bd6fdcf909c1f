#include "app/framberg_options.h"

#include "platform/command_line.h"

namespace framberg {

FrambergOptions parse_framberg_options(std::span<const std::string_view> args) {
  FrambergOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Both "--data-dir DIR" and "--data-dir=DIR".
    auto [name, value] = option_word(args[i]);
    if (name == "--help" || name == "--version") {
      if (value) throw OptionError(std::string(name) + " takes no value");
      (name == "--help" ? options.help : options.version) = true;
    } else if (name == "--window" || name == "--fullscreen") {
      if (value) throw OptionError(std::string(name) + " takes no value");
      options.full_screen = name == "--fullscreen";
    } else if (name == "--scale") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) throw OptionError("--scale needs nearest, integer or sharp");
      if (*value != "nearest" && *value != "integer" && *value != "sharp") {
        throw OptionError("--scale must be nearest, integer or sharp, not " + std::string(*value));
      }
      options.scale = std::string(*value);
    } else if (name == "--data-dir") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) throw OptionError("--data-dir needs a folder");
      options.data_dir = std::string(*value);
    } else if (name.starts_with("-")) {
      throw OptionError("unknown option: " + std::string(args[i]));
    } else {
      throw OptionError("unknown argument: " + std::string(args[i]));
    }
  }
  return options;
}

std::string_view framberg_usage() {
  return "usage: framberg [--data-dir DIR] [--window | --fullscreen]\n"
         "                [--scale nearest|integer|sharp]\n"
         "       framberg --help | --version";
}

std::string framberg_help() {
  return std::string(framberg_usage()) +
         "\n\n"
         "Plays FRAMBERG LEAPERS in a window, full screen at first.\n"
         "\n"
         "  --data-dir DIR   keep the profiles in DIR instead of the data folder\n"
         "  --window         start in a window: the largest whole multiple of 320x240 that\n"
         "                   fits within 90% of the desktop\n"
         "  --fullscreen     start full screen (the default)\n"
         "  --scale MODE     how the picture fills the screen, always at 4:3 with black bars:\n"
         "                   nearest  as large as fits, pixels copied (some a screen pixel\n"
         "                            wider or taller than others)\n"
         "                   integer  whole multiples only: every pixel an equal block, the\n"
         "                            picture smaller and its shape near 4:3\n"
         "                   sharp    as large as fits: a whole multiple, the rest blended, so\n"
         "                            pixels are even and edges one screen pixel soft\n"
         "                   The default is nearest.\n"
         "  --help           print this and exit\n"
         "  --version        print the version and exit\n"
         "An option's value may also follow an equals sign: --data-dir=DIR.\n"
         "\n"
         "Keys besides the game's own: Alt+Enter or F11 switches between full screen and a\n"
         "window.\n"
         "\n"
         "Files: each player's name and suit colour, in player1/name1.dat, player1/suit1.dat,\n"
         "player2/name2.dat and player2/suit2.dat, live in the data folder: DIR from\n"
         "--data-dir, else $XDG_DATA_HOME/framberg-leapers when XDG_DATA_HOME is an absolute\n"
         "path, else ~/.local/share/framberg-leapers (without HOME, the account's home from\n"
         "the user database). It is made, with its parents, if missing.\n";
}

std::string framberg_version() { return std::string("framberg ") + FRAMBERG_VERSION + "\n"; }

}  // namespace framberg
