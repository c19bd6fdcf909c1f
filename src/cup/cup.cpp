/*
 * Runs a cup for two players as a loop of turns, with all progress kept in the GameState that is
 * passed along. Each turn starts by picking the jumper, and by closing the round when both have
 * jumped; then the scene is composed, the jump is run and its result settled into the cup. Closing
 * a round shows the standings, moves on to the next hill when due and ends the cup after the last
 * round. The results observer hears of the start and of either ending, finished or abandoned.
 */
#include "cup/cup.h"

#include <array>
#include <cstddef>

#include "cup/bib.h"
#include "cup/hill_table.h"
#include "cup/standings.h"
#include "cup/trophy.h"
#include "cup/wind.h"
#include "game/on_off.h"
#include "game/rounding.h"
#include "jump/jump.h"
#include "jump/outcome.h"
#include "runtime/key_wait.h"
#include "runtime/services.h"
#include "scene/scene.h"

namespace framberg {
namespace {

constexpr float kRoundsPerHill = 2;
// Fifteen hills of two rounds each; it has to change along with kHillCount or kRoundsPerHill.
constexpr float kLastRound = 30;

// The player is 1 or 2; a 0 would wrap round to an index far outside the array.
const PlayerProfile& profile_of(const std::array<PlayerProfile, 2>& players, float player) {
  return players[static_cast<std::size_t>(player) - 1];
}

// The scene of the turn, with the wind that blows for it and the jumper in the right bib.
void compose_turn_scene(Services& services, GameState& state) {
  CupState& cup = state.cup;
  step_wind(state.wind, services.random, state.options, cup);
  cup.bib_colour = bib_colour_for(cup.leader, cup.current_player, cup.bib_colour);
  compose_scene(services, cup, state.wind, state.jump, state.scene_images);
}

std::array<int, 2> whole_points(const CupState& cup) {
  return {whole_number(cup.points[0]), whole_number(cup.points[1])};
}

// Takes the names from the profiles, so it has to come after they are loaded.
void report_start(Services& services, const GameState& state, const TimeOfDay& seeded_at) {
  const GameOptions& options = state.options;
  services.results.cup_started({seeded_at,
                                options.one_player == 1,
                                options.wind_code == kOn,
                                options.opponent_code == kOn,
                                {state.players[0].name, state.players[1].name}});
}

}  // namespace

// The random numbers are seeded before seed_wind draws on them, and that time of day goes into the
// start report.
void start_cup(Services& services, GameState& state, ProfileLoader load_profiles) {
  const TimeOfDay seeded_at = services.seed_random();
  load_profiles(services.files, state.players);
  state.cup = CupState{};
  report_start(services, state, seeded_at);
  seed_wind(state.wind, services.random);
  for (;;) {
    // By the time this says over, the result has been reported and the winner screen shown.
    if (begin_turn(services, state) == CupProgress::over) return;
    compose_turn_scene(services, state);
    const JumpRun run{services,   state.jump,    state.poses,       state.cup,
                      state.wind, state.options, state.scene_images};
    switch (run_jump(run)) {
      case JumpEnd::abandoned:
        services.results.cup_ended(false, whole_points(state.cup));
        return;
      case JumpEnd::finished:
        settle_jump(services, state.jump, state.cup, state.wind, state.poses);
        break;
      case JumpEnd::disqualified:
        settle_disqualification(services, state.cup);
        break;
    }
  }
}

// For a replay the saved player and turn count come back first, since the name, the suit and the
// round's end all depend on them. With a saved count of 1 and a current one of 2, the round is not
// closed until the replay is done.
CupProgress begin_turn(Services& services, GameState& state) {
  CupState& cup = state.cup;
  reset_jump_state(state.jump);
  if (cup.replay == kOn) {
    cup.current_player = cup.saved_player;
    cup.turns_in_round = cup.saved_turns;
  }
  const PlayerProfile& jumper = profile_of(state.players, cup.current_player);
  cup.jumper_name = jumper.name;
  cup.jumper_suit_colour = jumper.suit_colour;
  if (cup.turns_in_round > 1) return end_round(services, state);
  return CupProgress::goes_on;
}

// Counts the round just jumped before testing it: after round 30 the number is 31, so no new hill
// is announced and the cup ends.
CupProgress end_round(Services& services, GameState& state) {
  CupState& cup = state.cup;
  cup.round_number = shifted(cup.round_number, 1);
  cup.turns_in_round = 0;
  cup.rounds_on_hill = shifted(cup.rounds_on_hill, 1);
  // The text colour stays 15, as the last jump's result left it.
  services.text.clear_screen();
  // Also settles the leader and may change the bib, which the next turn's scene uses.
  show_standings(services.text, cup, state.players);
  wait_for_space(services.keys);

  if (cup.rounds_on_hill == kRoundsPerHill) cup.hill_number = shifted(cup.hill_number, 1);
  // After hill 15 the number becomes 16, which is outside the table, so the last name is kept.
  if (cup.hill_number >= 2 && cup.hill_number <= kHillCount) {
    cup.hill_name = HillTable[static_cast<std::size_t>(cup.hill_number) - 1];
  }
  if (cup.rounds_on_hill == kRoundsPerHill && cup.round_number <= kLastRound) {
    cup.rounds_on_hill = 0;
    seed_wind(state.wind, services.random);
    announce_hill(services, cup);
  }
  if (cup.round_number > kLastRound) {
    // Reported before the winner screen, which waits for a key.
    services.results.cup_ended(true, whole_points(cup));
    finish_cup(services, cup, state.players);
    return CupProgress::over;
  }
  return CupProgress::goes_on;
}

// Expects the hill's number and name to be brought up to date already.
void announce_hill(Services& services, const CupState& cup) {
  Text& text = services.text;
  text.clear_screen();
  text.set_text_colour(15);
  text.print_text("HILL", false);
  text.print_text(cup.hill_number, false);
  text.print_text(": ", false);
  text.print_text(cup.hill_name, true);
  wait_for_space(services.keys);
}

void finish_cup(Services& services, const CupState& cup,
                const std::array<PlayerProfile, 2>& players) {
  Text& text = services.text;
  text.clear_screen();
  text.locate_text(2, 1);
  // On equal points there is no winner line, only the trophy.
  if (cup.points[0] != cup.points[1]) {
    const float winner = cup.points[0] > cup.points[1] ? 1 : 2;
    text.print_text("WINNER: ", false);
    text.print_text(profile_of(players, winner).name, true);
  }
  draw_trophy(services.screen);
  wait_for_space(services.keys);
}

}  // namespace framberg
