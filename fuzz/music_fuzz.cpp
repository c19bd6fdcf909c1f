// The music string parser, on arbitrary strings from several music states: a string
// either parses into well-formed queue items or stops with GameStop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "runtime/music_parser.h"
#include "runtime/stop.h"

using framberg::fuzz::check;

namespace {

// The highest note is a sharp B in octave 6 (C of octave 7), the lowest a flat C in octave 0
// (B of octave -1).
constexpr int kHighestHz = 4186 * 2;
constexpr int kLowestHz = (7902 + 64) >> 7;

bool in_range(const framberg::MusicState& state) {
  return state.tempo >= 32 && state.tempo <= 255 && state.length >= 1 && state.length <= 64 &&
         state.octave >= 0 && state.octave <= 6;
}

void check_parse(const std::string& music, const framberg::MusicState& start) {
  try {
    const framberg::ParsedMusic parsed = framberg::parse_music(music, start);
    check(in_range(parsed.state), "music state out of range", music);
    // Every item costs at least one character of the string.
    check(parsed.items.size() <= 2 * music.size(), "more items than the string holds", music);
    for (const framberg::MusicItem& item : parsed.items) {
      check(item.units > 0, "empty item queued", music);
      check(item.frequency == 0 || (item.frequency >= kLowestHz && item.frequency <= kHighestHz),
            "frequency outside the octaves", music);
    }
  } catch (const framberg::GameStop& stop) {
    check(std::string(stop.what()) == framberg::kIllegalFunctionCall, "unexpected stop message",
          music);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string music(reinterpret_cast<const char*>(data), size);
  using Articulation = framberg::MusicState::Articulation;
  // The state at start and the two ends of every range, since the state carries over.
  const framberg::MusicState starts[] = {
      {},
      {32, 64, 0, Articulation::staccato, false},
      {255, 1, 6, Articulation::legato, true},
  };
  for (const framberg::MusicState& start : starts) check_parse(music, start);
  return 0;
}
