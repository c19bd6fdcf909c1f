/*
 * Turns the game's command-line words into one FrambergOptions value and supplies the texts
 * printed about them. Parsing is a single pass from left to right: each word is split into a name
 * and a value, matched by name, checked and stored, and an option that lacks its value takes the
 * next word. The first word that breaks a rule ends the parse with an OptionError, so a caller
 * gets either a full set of options or a message to show. An option not given stays absent or
 * false, which leaves the default to the code that reads the options.
 */
#include "app/framberg_options.h"

#include "app/headless/command_line.h"

namespace framberg {
// A repeated option overwrites the earlier one: "--volume 20 --volume 70" gives 70. The words in
// args are only borrowed; each text that is kept is copied into a std::string, so the result may
// outlive them. The rule that concerns two options together is tested after the loop, so their
// order on the command line does not matter.
FrambergOptions parse_framberg_options(std::span<const std::string_view> args) {
  FrambergOptions options;
  // The body moves i too when an option takes the next word as its value, so that word is not read
  // as an option of its own: "--data-dir --mute" names a folder "--mute" and mutes nothing.
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Both "--data-dir DIR" and "--data-dir=DIR".
    auto [name, value] = option_word(args[i]);
    // Neither word ends the parse, so a bad word after --help still throws.
    if (name == "--help" || name == "--version") {
      // "--help=" is refused as well: its value is empty but present.
      if (value) throw OptionError(std::string(name) + " takes no value");
      (name == "--help" ? options.help : options.version) = true;
    } else if (name == "--window" || name == "--fullscreen") {
      if (value) throw OptionError(std::string(name) + " takes no value");
      // One comparison serves both words: --fullscreen stores true and --window false. With
      // neither, the optional stays empty, which readers must not take for false.
      options.full_screen = name == "--fullscreen";
    } else if (name == "--scale") {
      // "--scale=sharp" already has its value and leaves the next word alone; only a bare
      // "--scale" steps i. As the last word it finds nothing to take and fails the next test.
      if (!value && i + 1 < args.size()) value = args[++i];
      // Catches both the missing value and the empty one of "--scale=".
      if (!value || value->empty()) throw OptionError("--scale needs nearest, integer or sharp");
      // The comparison is exact, so "Sharp" is refused.
      if (*value != "nearest" && *value != "integer" && *value != "sharp") {
        throw OptionError("--scale must be nearest, integer or sharp, not " + std::string(*value));
      }
      options.scale = std::string(*value);
    } else if (name == "--volume") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) throw OptionError("--volume needs a number from 0 to 100");
      // Plain digits only: no sign, no fraction, no blanks.
      const bool digits =
          value->size() <= 3 && value->find_first_not_of("0123456789") == std::string_view::npos;
      // At most three digits get as far as std::stoi, so it can neither overflow nor throw.
      // Everything else becomes -1, which the range test refuses along with numbers that are too
      // large: "007" gives 7, "100" gives 100, "101" is parsed and then refused, "+50" and "0050"
      // become -1.
      const int volume = digits ? std::stoi(std::string(*value)) : -1;
      if (volume < 0 || volume > 100) {
        // Quotes the word as typed, since volume may be the -1 that stands for no number.
        throw OptionError("--volume must be a number from 0 to 100, not " + std::string(*value));
      }
      options.volume = volume;
    } else if (name == "--mute") {
      if (value) throw OptionError("--mute takes no value");
      // Kept apart from the volume: "--volume 30 --mute" stores both.
      options.mute = true;
    } else if (name == "--daily") {
      if (value) throw OptionError("--daily takes no value");
      options.daily = true;
    } else if (name == "--data-dir") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) throw OptionError("--data-dir needs a folder");
      // Only the presence of a name is tested here, not whether the folder exists.
      options.data_dir = std::string(*value);
    } else if (name == "--record" || name == "--play" || name == "--transcript") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) throw OptionError(std::string(name) + " needs a file");
      // Binds to the member itself, so the assignment below fills the chosen field. The last arm
      // needs no test of its own, because the branch admits just these three names; a fourth name
      // added to the condition would land in transcript_path.
      std::optional<std::string>& path = name == "--record" ? options.record_path
                                         : name == "--play" ? options.play_path
                                                            : options.transcript_path;
      path = std::string(*value);
    } else if (name.starts_with("-")) {
      // No value has been taken at this point, so args[i] is still the whole word: "--foo=1" is
      // named in full. A single dash is enough to get here, as with "-v".
      throw OptionError("unknown option: " + std::string(args[i]));
    } else {
      // The program takes no bare words, so a file name without its option ends here, and so does
      // an empty word.
      throw OptionError("unknown argument: " + std::string(args[i]));
    }
  }
  // A played session's clock lines decide its seeds.
  if (options.daily && options.play_path)
    throw OptionError("--daily and --play cannot go together");
  return options;
}

// The view is of a string literal, which lasts as long as the program, so a caller may keep it.
std::string_view framberg_usage() {
  return "usage: framberg [--data-dir DIR] [--window | --fullscreen]\n"
         "                [--scale nearest|integer|sharp]\n"
         "                [--record FILE] [--play FILE] [--transcript FILE]\n"
         "                [--volume 0..100] [--mute] [--daily]\n"
         "       framberg --help | --version";
}

// Begins with framberg_usage(), so the synopsis is written once. The rest repeats facts the parser
// holds, such as the three scale names and the range 0 to 100; a changed or added option needs its
// text changed here by hand. Unlike the usage, this text ends with a line end.
std::string framberg_help() {
  return std::string(framberg_usage()) +
         "\n\n"
         "Plays FRAMBERG LEAPERS in a window, full screen at first.\n"
         "\n"
         "  --data-dir DIR   keep the profiles in DIR instead of the data folder\n"
         "  --window         start in a window: the largest whole multiple of 320x240 that\n"
         "                   fits within 90% of the desktop\n"
         "  --fullscreen     start full screen (the default)\n"
         "  --scale MODE     how the picture fills the screen, black bars around it:\n"
         "                   nearest  as large as fits at 4:3, pixels copied (some a\n"
         "                            screen pixel wider or taller than others)\n"
         "                   integer  whole multiples only, across and down apart: every\n"
         "                            pixel an equal block, the shape only near 4:3\n"
         "                   sharp    as large as fits at 4:3: a whole multiple, the rest\n"
         "                            blended, so pixels are even and edges one screen\n"
         "                            pixel soft\n"
         "                   The default is sharp.\n"
         "  --record FILE    write the session into FILE as it goes, as a key script that\n"
         "                   framberg-headless --script FILE plays back to the same game\n"
         "  --play FILE      play the key script FILE (a recorded session) at its own\n"
         "                   pace, the player's keys ignored; when it ends, the player\n"
         "                   goes on\n"
         "  --transcript FILE\n"
         "                   write every text the game prints into FILE as it goes, as\n"
         "                   framberg-headless writes transcript.tsv\n"
         "  --volume N       the sound's volume for this run, 0 (silent) to 100 (full, the\n"
         "                   default)\n"
         "  --mute           start with the sound muted\n"
         "  --daily          play today's daily cup: every cup is seeded as for every\n"
         "                   player today (UTC), and the session is recorded (into\n"
         "                   --record FILE, else daily-DATE-HHMMSS.keys in the data\n"
         "                   folder) for the hall of fame\n"
         "  --help           print this and exit\n"
         "  --version        print the version and exit\n"
         "An option's value may also follow an equals sign: --data-dir=DIR.\n"
         "\n"
         "The game's keys:\n"
         "  SPACE            go on from the mark, the title, a notice, the standings and\n"
         "                   the winner; start your run, take off in the takeoff window,\n"
         "                   accept a jump's result\n"
         "  1 to 4           the menu's entries (the digit printed on the key, on any\n"
         "                   layout); 1 and 2 choose one or two players\n"
         "  r                watch the jump again in slow motion\n"
         "  ESC              abandon the cup during a run (before SPACE starts the run,\n"
         "                   nothing)\n"
         "  , and .          the suit colour in the colour picker; SPACE keeps it\n"
         "  Ctrl+C           at the main menu, type a code\n"
         "\n"
         "Keys besides the game's own, which the game never sees:\n"
         "  Alt+Enter, F11   switch between full screen and a window\n"
         "  F7               the next scale: nearest, integer, sharp, nearest again\n"
         "  F8               mute or unmute the sound\n"
         "  F9, F10          the volume down or up by 10 (and the sound unmuted)\n"
         "  Pause            pause the game; any key goes on\n"
         "The title names a new volume or scale for a moment. The window losing its focus\n"
         "or being minimised pauses the game too; the picture dims and says so.\n"
         "\n"
         "Gamepad (any game controller; plug it in or pull it out at any time, every pad\n"
         "counts):\n"
         "  A, Start           SPACE: go on, take off, accept the jump\n"
         "  B, Back            ESC: abandon the jump\n"
         "  X                  R: see the replay\n"
         "  D-pad, left stick  menu entry 1 up, 2 right, 3 down, 4 left\n"
         "  LB, RB             , and . in the colour picker\n"
         "A pad button also ends a pause. Names are typed on the keyboard.\n"
         "\n"
         "Files: each player's name and suit colour, in player1/name1.dat,\n"
         "player1/suit1.dat, player2/name2.dat and player2/suit2.dat, live in the data\n"
         "folder: DIR from --data-dir, else $XDG_DATA_HOME/framberg-leapers when\n"
         "XDG_DATA_HOME is an absolute path, else ~/.local/share/framberg-leapers (without\n"
         "HOME, the account's home from the user database). It is made, with its parents,\n"
         "if missing.\n"
         "\n"
         "Settings: full screen or window, the window's size, the scale, the volume and\n"
         "mute, when changed while playing, are kept for the next start in\n"
         "$XDG_CONFIG_HOME/framberg-leapers/settings.cfg when XDG_CONFIG_HOME is an\n"
         "absolute path, else in ~/.config/framberg-leapers/settings.cfg; an option given\n"
         "for one run wins over it for that run only. Its lines are \"key = value\":\n"
         "  display = fullscreen | window      window_size = WIDTHxHEIGHT\n"
         "  scale = nearest | integer | sharp  volume = 0..100      mute = on | off\n"
         "A line it cannot use is named on standard error and left out.\n";
}

// The leading std::string makes each + join texts, which two bare literals could not do.
std::string framberg_version() { return std::string("framberg ") + FRAMBERG_VERSION + "\n"; }

}  // namespace framberg
