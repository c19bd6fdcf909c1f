#pragma once

#include <string_view>
#include <vector>

#include "runtime/sound.h"

namespace framberg {

// One item for the sound queue: a tone (frequency > 0) or a silence (frequency 0), in units.
struct MusicItem {
  int units = 0;
  int frequency = 0;
  friend bool operator==(const MusicItem&, const MusicItem&) = default;
};

struct ParsedMusic {
  std::vector<MusicItem> items;
  MusicState state;  // the music state at the end of the string
};

// Reads a music string starting from the given state. A command outside the language or a value
// out of range stops the program with "Illegal function call".
ParsedMusic parse_music(std::string_view music, const MusicState& state);

// The frequency sounded for semitone 0 (C) to 11 (B) of an octave; octaves -1 and 7 are reached
// by a flat C or a sharp B at the ends of the range.
int note_frequency(int semitone, int octave);

}  // namespace framberg
