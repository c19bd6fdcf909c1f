/*
 * Checks parse_music, which turns a music string and a starting state into a list of tones and
 * silences and the state left at the end. Feeding that state into the next call carries tempo,
 * octave, length and articulation from one string to the next. note_frequency is checked on its
 * own for pitch and rounding, and strings that are malformed or out of range must end in a
 * GameStop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/music_parser.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

MusicState at_tempo(int tempo) {
  MusicState state;
  state.tempo = tempo;
  return state;
}

// An item is a duration in units and a frequency, where 0 means silence.
struct DurationCase {
  int tempo;  // of the state the string starts from
  std::string music;
  std::vector<MusicItem> items;
};

class MusicDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(MusicDurationTest, QueuesItsUnits) {
  const DurationCase& c = GetParam();
  EXPECT_EQ(parse_music(c.music, at_tempo(c.tempo)).items, c.items);
}

// The unit counts follow 96000 / (tempo x length), rounded down: p5 at tempo 120 is 96000 / 600 =
// 160, and p64 at tempo 180 is 8.33, so 8. Foreground or background mode makes no difference to
// the items.
INSTANTIATE_TEST_SUITE_P(
    TheGamesStrings, MusicDurationTest,
    ::testing::Values(DurationCase{120, "p5", {{160, 0}}}, DurationCase{120, "p64", {{12, 0}}},
                      DurationCase{120, "p32", {{25, 0}}}, DurationCase{120, "mft180p64", {{8, 0}}},
                      DurationCase{120, "mft180p32", {{16, 0}}},
                      DurationCase{120, "mft255p64", {{5, 0}}},
                      DurationCase{120, "mfp2", {{400, 0}}}, DurationCase{180, "mfp2", {{266, 0}}},
                      DurationCase{255, "mfp2", {{188, 0}}},
                      // u = 5: a tone of 4 units, and 5 div 8 leaves no silence after it.
                      DurationCase{120, "t255o0l64cb", {{4, 65}, {4, 123}}},
                      DurationCase{120, "mbt255o0l64cb", {{4, 65}, {4, 123}}}));

// Tone and silence are rounded down separately. A part that comes to nothing gets no item, as with
// the silence in legato or the whole of p0.
INSTANTIATE_TEST_SUITE_P(
    NotesAndPauses, MusicDurationTest,
    ::testing::Values(
        // A quarter at tempo 120 is 200 units: 7/8 tone and 1/8 silence.
        DurationCase{120, "o4c", {{175, 1047}, {25, 0}}},
        DurationCase{120, "o4msc", {{150, 1047}, {50, 0}}},
        DurationCase{120, "o4mlc", {{200, 1047}}},
        DurationCase{120, "o4msmnc", {{175, 1047}, {25, 0}}},
        // Its own length; dots adding 1/2 and then 1/4 make 300 and 350 units, each split as a
        // whole (262 + 37 of 300: the parts need not add up).
        DurationCase{120, "o4c8", {{87, 1047}, {12, 0}}},
        DurationCase{120, "o4c.", {{262, 1047}, {37, 0}}},
        DurationCase{120, "o4c#4..", {{306, 1109}, {43, 0}}},
        // A sixty-fourth note in staccato at tempo 255: 5 units, 3 of tone and 1 of silence.
        DurationCase{255, "msl64c", {{3, 1047}, {1, 0}}}, DurationCase{120, "p0", {}},
        DurationCase{120, "", {}}));

TEST(MusicTest, DotsAfterAPauseAreNotPartOfTheLanguage) {
  EXPECT_THROW(parse_music("p64.", {}), GameStop);
}

TEST(MusicTest, KeepsAndChangesOnlyWhatTheStringNames) {
  const MusicState after_takeoff = parse_music("mbt255o0l64cb", {}).state;
  EXPECT_FALSE(after_takeoff.foreground);
  EXPECT_EQ(after_takeoff.tempo, 255);
  EXPECT_EQ(after_takeoff.octave, 0);
  EXPECT_EQ(after_takeoff.length, 64);
  EXPECT_EQ(after_takeoff.articulation, MusicState::Articulation::normal);

  // This string names mode and tempo but neither octave nor length, so those two must come through
  // from after_takeoff.
  const MusicState after_frame = parse_music("mft180p64", after_takeoff).state;
  EXPECT_TRUE(after_frame.foreground);
  EXPECT_EQ(after_frame.tempo, 180);
  EXPECT_EQ(after_frame.octave, 0);
  EXPECT_EQ(after_frame.length, 64);
  // The default length carries over: "c" is now a sixty-fourth.
  EXPECT_EQ(parse_music("c", after_frame).items, (std::vector<MusicItem>{{7, 65}, {1, 0}}));
}

// Spaces may even split a number: "t2 55" is tempo 255 and "l6 4" is length 64.
TEST(MusicTest, ReadsEitherCaseAndIgnoresSpaces) {
  const auto expected = parse_music("mbt255o0l64cb", {});
  for (const char* music : {"MBT255O0L64CB", "Mb T 255 o0 L64 c B", "m b t2 55o0l6 4cb "}) {
    const auto parsed = parse_music(music, {});
    EXPECT_EQ(parsed.items, expected.items) << music;
    EXPECT_EQ(parsed.state.tempo, 255) << music;
    EXPECT_FALSE(parsed.state.foreground) << music;
  }
}

TEST(MusicTest, FrequenciesOfTheTopOctaveAndTheirRounding) {
  const int top[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  for (int semitone = 0; semitone < 12; ++semitone) {
    EXPECT_EQ(note_frequency(semitone, 6), top[semitone]);
  }
  // Lower octaves halve the whole numbers of the top row: semitone 0 in octave 0 is 4186 / 64 =
  // 65.4, and semitone 4 in octave 4 is 5274 / 4 = 1318.5.
  EXPECT_EQ(note_frequency(0, 0), 65);    // 65.41
  EXPECT_EQ(note_frequency(11, 0), 123);  // 123.47
  EXPECT_EQ(note_frequency(4, 4), 1319);  // 1318.5: halves go up, not to the even neighbour
  EXPECT_EQ(note_frequency(0, 5), 2093);  // 2093 exactly
  EXPECT_EQ(note_frequency(9, 3), 880);
}

TEST(MusicTest, SharpsAndFlatsMoveBySemitonesAcrossOctaves) {
  const MusicState legato = parse_music("ml", {}).state;
  auto frequency = [&](const char* music) {
    return parse_music(music, legato).items.at(0).frequency;
  };
  EXPECT_EQ(frequency("o4c#"), 1109);
  EXPECT_EQ(frequency("o4c+"), 1109);
  EXPECT_EQ(frequency("o4d-"), 1109);
  EXPECT_EQ(frequency("o0c-"), 62);    // B below octave 0: 7902 / 128 = 61.7
  // A sharp may lead beyond the highest octave that a string can name: "o7" is refused, yet this
  // gives 2 x 4186.
  EXPECT_EQ(frequency("o6b#"), 8372);  // C above octave 6
}

class MusicErrorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicErrorTest, StopsWithIllegalFunctionCall) {
  try {
    parse_music(GetParam(), {});
    FAIL() << "no stop for " << GetParam();
  } catch (const GameStop& stop) {
    EXPECT_STREQ(stop.what(), "Illegal function call");
  }
}

// Mostly the first values past a limit, as 255, o6, l64 and p64 are accepted above. A note refuses
// length 0 although p0 is accepted, and the long digit run must not overflow into a valid tempo.
INSTANTIATE_TEST_SUITE_P(OutOfRange, MusicErrorTest,
                         ::testing::Values("t31", "t256", "t99999999999999999999", "o7", "l0",
                                           "l65", "p65", "c0", "c65"));
// A command without its number or mode letter stops, as does a character with no meaning in this
// place. A minus sign flattens a note but does not make a negative number.
INSTANTIATE_TEST_SUITE_P(Malformed, MusicErrorTest,
                         ::testing::Values("t", "o", "l", "p", "m", "mx", "x", "n12", "o>", "<",
                                           "c;", "p-1", ".", "v10"));

}  // namespace
}  // namespace framberg
