#include "runtime/music_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "runtime/stop.h"

namespace framberg {

namespace {

// Octave 6, from C to B.
constexpr std::array<int, 12> TopOctaveHzTable = {4186, 4435, 4699, 4978, 5274, 5588,
                                                  5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kTopOctave = 6;
// One whole note at tempo 1 lasts this many units.
constexpr std::int64_t kWholeNoteUnits = 96000;
// Later dots no longer change the whole-number duration.
constexpr int kMaxCountedDots = 30;
// Larger values are out of every range; saturating keeps long digit strings from overflowing.
constexpr int kNumberCeiling = 1'000'000;

void check_range(int value, int low, int high) {
  if (value < low || value > high) stop(kIllegalFunctionCall);
}

// Walks the string upper-cased, with spaces left out.
class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  bool at_end() {
    skip_spaces();
    return pos_ == text_.size();
  }
  // The next character, '\0' at the end.
  char peek() {
    if (at_end()) return '\0';
    const char c = text_[pos_];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  char next() {
    const char c = peek();
    if (!at_end()) ++pos_;
    return c;
  }
  std::optional<int> number() {
    if (!is_digit(peek())) return std::nullopt;
    int value = 0;
    while (is_digit(peek())) value = std::min(value * 10 + (next() - '0'), kNumberCeiling);
    return value;
  }
  int required_number() {
    const auto value = number();
    if (!value) stop(kIllegalFunctionCall);
    return *value;
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  void skip_spaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Units of a note or pause of length 1/n with the given number of dots: each dot adds half of
// the previous addition, so the length is (2 - 2^-dots) / n, divided once as a whole number.
int duration_units(int tempo, int n, int dots) {
  const int counted = std::min(dots, kMaxCountedDots);
  const std::int64_t scale = std::int64_t{1} << counted;
  return static_cast<int>(kWholeNoteUnits * (2 * scale - 1) / (tempo * n * scale));
}

void add_item(std::vector<MusicItem>& items, int units, int frequency) {
  if (units > 0) items.push_back({units, frequency});
}

// The tone and the silence after it; they need not add up to the whole note.
void add_note(std::vector<MusicItem>& items, int units, int frequency,
              MusicState::Articulation articulation) {
  int tone = units;
  int silence = 0;
  switch (articulation) {
    case MusicState::Articulation::normal:
      tone = 7 * units / 8;
      silence = units / 8;
      break;
    case MusicState::Articulation::staccato:
      tone = 3 * units / 4;
      silence = units / 4;
      break;
    case MusicState::Articulation::legato:
      break;
  }
  add_item(items, std::max(1, tone), frequency);
  add_item(items, silence, 0);
}

int semitone_of(char letter) {
  constexpr std::array<int, 7> kFromA = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return kFromA[static_cast<std::size_t>(letter - 'A')];
}

void read_mode(MusicReader& reader, MusicState& state) {
  switch (reader.next()) {
    case 'F':
      state.foreground = true;
      break;
    case 'B':
      state.foreground = false;
      break;
    case 'N':
      state.articulation = MusicState::Articulation::normal;
      break;
    case 'L':
      state.articulation = MusicState::Articulation::legato;
      break;
    case 'S':
      state.articulation = MusicState::Articulation::staccato;
      break;
    default:
      stop(kIllegalFunctionCall);
  }
}

void read_note(char letter, MusicReader& reader, const MusicState& state,
               std::vector<MusicItem>& items) {
  int semitone = semitone_of(letter);
  if (reader.peek() == '#' || reader.peek() == '+') {
    reader.next();
    ++semitone;
  } else if (reader.peek() == '-') {
    reader.next();
    --semitone;
  }
  int n = state.length;
  if (const auto own_length = reader.number()) {
    check_range(*own_length, 1, 64);
    n = *own_length;
  }
  int dots = 0;
  while (reader.peek() == '.') {
    reader.next();
    ++dots;
  }
  const int octave_shift = semitone < 0 ? -1 : (semitone > 11 ? 1 : 0);
  const int frequency = note_frequency(semitone - 12 * octave_shift, state.octave + octave_shift);
  add_note(items, duration_units(state.tempo, n, dots), frequency, state.articulation);
}

}  // namespace

int note_frequency(int semitone, int octave) {
  const int top = TopOctaveHzTable[static_cast<std::size_t>(semitone)];
  const int halvings = kTopOctave - octave;
  if (halvings <= 0) return top << -halvings;
  // Halves round up.
  return (top + (1 << (halvings - 1))) >> halvings;
}

ParsedMusic parse_music(std::string_view music, const MusicState& start) {
  ParsedMusic parsed{{}, start};
  MusicState& state = parsed.state;
  MusicReader reader(music);
  while (!reader.at_end()) {
    const char command = reader.next();
    switch (command) {
      case 'M':
        read_mode(reader, state);
        break;
      case 'T':
        state.tempo = reader.required_number();
        check_range(state.tempo, 32, 255);
        break;
      case 'O':
        state.octave = reader.required_number();
        check_range(state.octave, 0, 6);
        break;
      case 'L':
        state.length = reader.required_number();
        check_range(state.length, 1, 64);
        break;
      case 'P': {
        const int n = reader.required_number();
        check_range(n, 0, 64);
        if (n > 0) add_item(parsed.items, duration_units(state.tempo, n, 0), 0);
        break;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        read_note(command, reader, state, parsed.items);
        break;
      default:
        stop(kIllegalFunctionCall);
    }
  }
  return parsed;
}

}  // namespace framberg
