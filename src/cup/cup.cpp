#include "cup/cup.h"

#include <cstddef>

#include "cup/hill_table.h"
#include "cup/trophy.h"
#include "cup/wind.h"
#include "jump/jump.h"
#include "jump/outcome.h"
#include "jump/shifted.h"
#include "platform/on_off.h"
#include "scene/scene.h"
#include "shell/game.h"
#include "shell/key_wait.h"
#include "shell/profiles.h"

namespace framberg {
namespace {

constexpr float kRoundsPerHill = 2;
constexpr float kLastRound = 30;

const PlayerProfile& profile_of(const Game& game, float player) {
  return game.players[static_cast<std::size_t>(player) - 1];
}

}  // namespace

void start_cup(Game& game) {
  game.platform.seed_random();
  // The settings screens may have changed the files since the last cup.
  load_profiles(game);
  game.cup = CupState{};
  seed_wind(game.wind, game.platform.random);
  for (;;) {
    if (begin_turn(game) == CupProgress::over) return;
    compose_scene(game);
    switch (run_jump(game)) {
      case JumpEnd::abandoned:
        return;
      case JumpEnd::finished:
        settle_jump(game);
        break;
      case JumpEnd::disqualified:
        settle_disqualification(game);
        break;
    }
  }
}

CupProgress begin_turn(Game& game) {
  CupState& cup = game.cup;
  reset_jump_state(game.jump);
  if (cup.replay == kOn) {
    cup.current_player = cup.saved_player;
    cup.turns_in_round = cup.saved_turns;
  }
  const PlayerProfile& jumper = profile_of(game, cup.current_player);
  cup.jumper_name = jumper.name;
  cup.jumper_suit_colour = jumper.suit_colour;
  if (cup.turns_in_round > 1) return end_round(game);
  return CupProgress::goes_on;
}

CupProgress end_round(Game& game) {
  CupState& cup = game.cup;
  cup.round_number = shifted(cup.round_number, 1);
  cup.turns_in_round = 0;
  cup.rounds_on_hill = shifted(cup.rounds_on_hill, 1);
  // The text colour stays 15, as the last jump's result left it.
  game.platform.text.clear_screen();
  show_standings(game);
  wait_for_space(game.platform.keys);

  if (cup.rounds_on_hill == kRoundsPerHill) cup.hill_number = shifted(cup.hill_number, 1);
  if (cup.hill_number >= 2 && cup.hill_number <= kHillCount) {
    cup.hill_name = HillTable[static_cast<std::size_t>(cup.hill_number) - 1];
  }
  if (cup.rounds_on_hill == kRoundsPerHill && cup.round_number <= kLastRound) {
    cup.rounds_on_hill = 0;
    seed_wind(game.wind, game.platform.random);
    announce_hill(game);
  }
  if (cup.round_number > kLastRound) {
    finish_cup(game);
    return CupProgress::over;
  }
  return CupProgress::goes_on;
}

void announce_hill(Game& game) {
  Text& text = game.platform.text;
  text.clear_screen();
  text.set_text_colour(15);
  text.print_text("HILL", false);
  text.print_text(game.cup.hill_number, false);
  text.print_text(": ", false);
  text.print_text(game.cup.hill_name, true);
  wait_for_space(game.platform.keys);
}

void finish_cup(Game& game) {
  const CupState& cup = game.cup;
  Text& text = game.platform.text;
  text.clear_screen();
  text.locate_text(2, 1);
  // On equal points there is no winner line, only the trophy.
  if (cup.points[0] != cup.points[1]) {
    const float winner = cup.points[0] > cup.points[1] ? 1 : 2;
    text.print_text("WINNER: ", false);
    text.print_text(profile_of(game, winner).name, true);
  }
  draw_trophy(game.platform.screen);
  wait_for_space(game.platform.keys);
}

}  // namespace framberg
