#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/screen.h"
#include "scene/scene.h"
#include "shell/game.h"
#include "support/test_game.h"

namespace framberg {
namespace {

// A binary PPM of the screen with the palette applied, 6-bit intensities widened to 8 bits.
void write_ppm(const Screen& screen, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kScreenWidth << ' ' << kScreenHeight << "\n255\n";
  auto widen = [](std::uint8_t c) { return static_cast<char>(c * 4 + c / 16); };
  for (const std::uint8_t index : screen.pixels()) {
    const PaletteEntry& colour = screen.palette()[index];
    out << widen(colour.red) << widen(colour.green) << widen(colour.blue);
  }
  ASSERT_TRUE(out.good()) << path;
}

// Composes the scene of hill 1 for a leading jumper in a given wind; with FRAMBERG_SCENE_SHOT
// naming a file, the picture is written there to be looked at.
TEST(SceneShot, HillOne) {
  testing::TestGame test;
  test.platform.open_screen();
  Game& game = test.game;
  game.cup.hill_number = 1;
  game.cup.jumper_name = "ANNA";
  game.cup.jumper_suit_colour = 4;
  game.cup.leader = 1;
  game.cup.current_player = 1;
  game.cup.replay = 2;  // the replay's saved wind: up, strength 3
  game.wind.saved_direction = 3;
  game.wind.saved_strength = 3;
  compose_scene(game);
  EXPECT_EQ(test.platform.screen.read_pixel(4, 66), 140);
  if (const char* path = std::getenv("FRAMBERG_SCENE_SHOT")) write_ppm(test.platform.screen, path);
}

}  // namespace
}  // namespace framberg
