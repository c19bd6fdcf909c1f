#pragma once

#include <string>
#include <string_view>

#include "runtime/stop.h"

namespace framberg {

// The title of the desktop's message box that tells of a stop.
inline constexpr const char* kStopNoticeTitle = "FRAMBERG LEAPERS stopped";

// What the window game tells a player of a stop beyond its own screen, which shows the game's
// words alone.
struct StopNotice {
  // The stop's report ("player1/suit1.dat: Input past end of file"); for a stop that concerns a
  // file, after a blank line, which file it is, the full path of the data folder it is in, what
  // is wrong with it and what to do. Lines short enough for a message box.
  std::string text;
  // Whether it tells more than the game's screen: a stop that concerns a file is one the player
  // can mend, and is worth a message box.
  bool for_the_desktop = false;
};

// `data_folder` is the folder the game's files are below, as the main was given it.
StopNotice stop_notice(const GameStop& stop, std::string_view data_folder);

// The text as lines for standard error, each after the program's name ("framberg: ..."), blank
// lines left out, escaped as every message of the programs is.
std::string program_lines(std::string_view program, std::string_view text);

}  // namespace framberg
