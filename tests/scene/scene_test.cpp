/*
 * Composes the whole jump scene and reads the outcome back: screen pixels, saved images, palette,
 * text state and jump offsets. The ComposeSceneTest fixture opens the screen and fills in a
 * playable cup and wind; a test then changes the cup if it needs to, calls compose() and inspects
 * what is left. The expected positions depend on each other, since tree boxes, trunk feet, start
 * figure and status panel all describe one picture. The gradient copy and the sky painting are
 * also tested alone, on a screen without a scene.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "runtime/font_cp437.h"
#include "runtime/screen.h"
#include "support/test_game.h"

namespace framberg {
namespace {

constexpr int kSky = 53;
// Indexed by pixel row within a line of text: row 0 is shown in colour 40 at screen row 192, row 7
// in colour 45 at row 199.
constexpr std::array<int, 8> kGradient = {40, 40, 41, 42, 43, 44, 44, 45};

void compose_scene_of(test::TestGame& t) {
  compose_scene(t.services, t.state.cup, t.state.wind, t.state.jump, t.state.scene_images);
}

class ComposeSceneTest : public ::testing::Test {
 protected:
  // The constructor stops short of composing, so that each test can still alter the cup, wind or
  // offsets before it calls compose().
  ComposeSceneTest() {
    t.services.open_screen();
    cup().jumper_name = "ANNA";
    cup().jumper_suit_colour = 4;
    cup().hill_number = 1;
    // The wind as the cup stepped it for this turn; the scene only shows it.
    t.state.wind.direction = 3;
    t.state.wind.strength = 2;
  }
  CupState& cup() { return t.state.cup; }
  Screen& screen() { return t.services.screen; }
  int pixel(int x, int y) { return screen().read_pixel(x, y); }
  void compose() { compose_scene_of(t); }

  test::TestGame t;
};

TEST_F(ComposeSceneTest, ReturnState) {
  // The offsets start away from zero so that the checks below can pass only if composing resets
  // them.
  t.state.jump.offset_x = 7;
  t.state.jump.offset_y = 3;
  compose();
  EXPECT_EQ(screen().text_colour(), 16);
  EXPECT_EQ(t.services.text.row(), 2);
  EXPECT_EQ(t.state.jump.offset_x, 0);
  EXPECT_EQ(t.state.jump.offset_y, 0);
}

TEST_F(ComposeSceneTest, BackdropsHoldTheFinishedSceneInTheirBoxes) {
  compose();
  struct Backdrop {
    const SavedImage& image;
    // Corners are inclusive, so the first box is 110 - 90 + 1 = 21 pixels wide and 34 high.
    int x1, y1, x2, y2;
  };
  const SceneImages& images = t.state.scene_images;
  const Backdrop backdrops[] = {{images.tree_backdrop1, 90, 83, 110, 116},
                                {images.tree_backdrop2, 120, 102, 137, 122},
                                {images.tree_backdrop3, 160, 98, 180, 133},
                                {images.tree_backdrop4, 200, 125, 217, 145},
                                {images.tree_backdrop5, 240, 127, 260, 165}};
  for (const Backdrop& b : backdrops) {
    // The sizes are asserted first because the index below relies on them; with another width
    // every row after the first would be read from the wrong place.
    ASSERT_EQ(b.image.width, b.x2 - b.x1 + 1);
    ASSERT_EQ(b.image.height, b.y2 - b.y1 + 1);
    bool holds_hill_line = false;
    for (int y = b.y1; y <= b.y2; ++y) {
      for (int x = b.x1; x <= b.x2; ++x) {
        // Saved pixels lie row after row. In the first backdrop, screen pixel (91,84) is at index
        // 1 * 21 + 1 = 22.
        const int saved =
            b.image.pixels[static_cast<std::size_t>((y - b.y1) * b.image.width + (x - b.x1))];
        ASSERT_EQ(saved, pixel(x, y)) << x << "," << y;
        // Equality with the screen alone would also hold for a box of plain sky. Finding the
        // line's colour 30 shows that the box reaches the hill.
        holds_hill_line = holds_hill_line || saved == 30;
      }
    }
    EXPECT_TRUE(holds_hill_line) << "backdrop at " << b.x1;
  }
}

TEST_F(ComposeSceneTest, TreeImagesHoldTheFirsOnSky) {
  compose();
  const SavedImage& large = t.state.scene_images.tree_large;
  const SavedImage& small = t.state.scene_images.tree_small;
  ASSERT_EQ(large.width, 21);
  ASSERT_EQ(large.height, 33);
  ASSERT_EQ(small.width, 15);
  ASSERT_EQ(small.height, 19);
  // Coordinates here are relative to the image, not the screen, and aren't checked against its
  // bounds; the size assertions above keep the ones used below within range.
  auto at = [](const SavedImage& image, int x, int y) {
    return static_cast<int>(image.pixels[static_cast<std::size_t>(y * image.width + x)]);
  };
  // Apex, corners of sky, the trunk's three browns in the bottom rows.
  EXPECT_EQ(at(large, 10, 0), 119);
  EXPECT_EQ(at(large, 0, 0), kSky);
  EXPECT_EQ(at(large, 20, 0), kSky);
  EXPECT_EQ(at(small, 7, 0), 114);  // the last layer dot sits on the small fir's apex
  EXPECT_EQ(at(small, 0, 0), kSky);
  // The trunk is centred under the apex: columns 9 to 11 around column 10 in the large tree,
  // columns 6 to 8 around column 7 in the small one.
  for (int y = 30; y <= 32; ++y) {
    EXPECT_EQ(at(large, 9, y), 186);
    EXPECT_EQ(at(large, 10, y), 114);
    EXPECT_EQ(at(large, 11, y), 6);
  }
  for (int y = 16; y <= 18; ++y) {
    EXPECT_EQ(at(small, 6, y), 186);
    EXPECT_EQ(at(small, 7, y), 114);
    EXPECT_EQ(at(small, 8, y), 6);
  }
  // The filling is striped by screen row where the tree was drawn: row y takes 191 + y mod 3.
  struct Image {
    const SavedImage& image;
    int top;
  };
  // The tops are the screen rows where the trees were drawn before being saved. Since 80 mod 3 is
  // 2, row 0 of the large image would be striped with 193; 87 mod 3 is 0, so the small one starts
  // with 191.
  for (const Image& tree : {Image{large, 80}, Image{small, 87}}) {
    int greens = 0;
    for (int y = 0; y < tree.image.height; ++y) {
      for (int x = 0; x < tree.image.width; ++x) {
        const int colour = at(tree.image, x, y);
        // Outline, trunk and sky colours are passed over. The count of greens afterwards keeps the
        // test from succeeding on an image without any filling.
        if (colour < 191 || colour > 193) continue;
        ++greens;
        EXPECT_EQ(colour, 191 + (tree.top + y) % 3) << x << "," << y;
      }
    }
    EXPECT_GT(greens, 20);
  }
  const Palette& palette = screen().palette();
  EXPECT_EQ(palette[191], (PaletteEntry{0, 20, 0}));
  EXPECT_EQ(palette[192], (PaletteEntry{0, 27, 0}));
  EXPECT_EQ(palette[193], (PaletteEntry{0, 35, 0}));
}

// Each trunk runs on unbroken from the image down to the row just above the hill line.
TEST_F(ComposeSceneTest, TrunkFeetReachDownToOneRowAboveTheLine) {
  compose();
  struct Site {
    int trunk_x;  // the left (darkest) trunk column
    int trunk_top;
    // Last trunk row of each column, inclusive. The three can differ because the hill slopes: at
    // the second site the right column runs one row further than the other two.
    std::array<int, 3> foot_bottom;
  };
  // Positions follow from the tree boxes. A large tree's trunk starts 9 columns and 30 rows into
  // its box, so the box at (90,83) gives (99,113); a small tree's starts 6 columns and 16 rows in,
  // so (120,102) gives (126,118).
  const Site sites[] = {{99, 113, {116, 116, 116}},
                        {126, 118, {121, 121, 122}},
                        {169, 128, {132, 133, 133}},
                        {206, 141, {145, 145, 145}},
                        {249, 157, {163, 164, 165}}};
  const int colours[] = {186, 114, 6};
  for (const Site& site : sites) {
    for (int column = 0; column < 3; ++column) {
      const int x = site.trunk_x + column;
      for (int y = site.trunk_top; y <= site.foot_bottom[column]; ++y) {
        EXPECT_EQ(pixel(x, y), colours[column]) << x << "," << y;
      }
      // The very next pixel must be the hill line, so a foot that ends too early or runs through
      // the line fails.
      EXPECT_EQ(pixel(x, site.foot_bottom[column] + 1), 30) << "x = " << x;
    }
  }
}

TEST_F(ComposeSceneTest, NoLayerDotLeftBelowTheSmallTreesWipeBox) {
  compose();
  EXPECT_EQ(pixel(90, 111), kSky);
  EXPECT_EQ(pixel(90, 114), kSky);
  EXPECT_EQ(pixel(90, 117), 15);
  EXPECT_EQ(pixel(90, 120), 15);
  // Colour 114 also belongs to the trunks, but none of them stands in column 90, so any such pixel
  // would be a leftover dot. The status bar begins at row 187, where the search ends.
  for (int y = 0; y < 187; ++y) EXPECT_NE(pixel(90, y), 114) << "y = " << y;
}

// Beyond the in-run, everything above the hill line is sky but the five trees with their trunk
// feet and the wind indicator: nothing of the trees' preparation is left behind.
TEST_F(ComposeSceneTest, SkyAboveTheHillIsClearButForTreesAndWind) {
  compose();
  struct Box {
    int x1, y1, x2, y2;
  };
  // The small trees take only the 15 columns of their image, although their backdrops are 18 wide.
  // The last box joins the wind frame, which starts at x = 287, with the strength text below it,
  // whose first cell starts at x = 280.
  const Box objects[] = {{90, 83, 110, 116},   {120, 102, 134, 122}, {160, 98, 180, 133},
                         {200, 125, 214, 145}, {240, 127, 260, 165}, {280, 7, 303, 31}};
  auto in_object = [&](int x, int y) {
    for (const Box& b : objects) {
      if (x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2) return true;
    }
    return false;
  };
  for (int x = 51; x < kScreenWidth; ++x) {
    // Each column is followed down to its first pixel of the hill line. In a column without a line
    // the walk would go on to the bottom and fail at the first thing that isn't sky.
    for (int y = 0; y < kScreenHeight && pixel(x, y) != 30; ++y) {
      if (!in_object(x, y)) {
        ASSERT_EQ(pixel(x, y), kSky) << x << "," << y;
      }
    }
  }
}

TEST_F(ComposeSceneTest, StatusBarIsABevelledFrameOpenAtTheBottom) {
  compose();
  const int frame[] = {15, 30, 7, 8};
  // Ring k is inset by k pixels at the left, top and right. The sides run to the last screen row
  // and no lower edge is expected, so the black inside starts at (4,191).
  for (int k = 0; k < 4; ++k) {
    for (int x = k; x <= 319 - k; ++x) EXPECT_EQ(pixel(x, 187 + k), frame[k]) << "x = " << x;
    for (int y = 187 + k; y <= 199; ++y) {
      EXPECT_EQ(pixel(k, y), frame[k]) << "y = " << y;
      EXPECT_EQ(pixel(319 - k, y), frame[k]) << "y = " << y;
    }
  }
  EXPECT_EQ(pixel(4, 199), 0);
  EXPECT_EQ(pixel(315, 191), 0);
  EXPECT_EQ(pixel(200, 199), 0);
  EXPECT_EQ(pixel(0, 186), 15) << "snow right above the bar";
}

TEST_F(ComposeSceneTest, StartFigureStandsJustAboveTheSensingPoint) {
  cup().bib_colour = 44;
  compose();
  // These are points of the crouch figure ten rows lower: its head top at (11,45) appears at
  // (11,55), and its ski tip at (15,54) appears at (15,64).
  EXPECT_EQ(pixel(11, 55), 4);   // head top
  EXPECT_EQ(pixel(10, 58), 44);  // bib
  EXPECT_EQ(pixel(8, 64), 4);    // legs
  for (int x = 5; x <= 14; ++x) EXPECT_EQ(pixel(x, 65), 24) << "ski at x = " << x;
  EXPECT_EQ(pixel(15, 64), 24);
  EXPECT_EQ(pixel(4, 66), 140);
  EXPECT_EQ(pixel(4, 65), 140);
}

// The cup settles the bib before the scene: the figure wears it whoever leads.
TEST_F(ComposeSceneTest, StartFigureWearsTheBibTheCupSettled) {
  struct Case {
    float leader;
    float current_player;
    float bib;
  };
  // The second and third cases differ only in the bib, so a colour worked out from leader and
  // player could not satisfy both.
  const Case cases[] = {{0, 1, 15}, {1, 1, 15}, {1, 1, 44}, {2, 1, 44}, {0, 2, 44}};
  for (const Case& c : cases) {
    cup().leader = c.leader;
    cup().current_player = c.current_player;
    cup().bib_colour = c.bib;
    compose();
    EXPECT_EQ(pixel(10, 58), c.bib) << "leader " << c.leader << ", player " << c.current_player;
  }
}

TEST_F(ComposeSceneTest, ComposedAgainFromNothing) {
  // Forty-five letters overflow the first text row, so the first scene leaves marks on the second
  // row that the next one has to clear away.
  cup().jumper_name = std::string(45, 'W');
  compose();
  cup().jumper_name = "ANNA";
  compose();
  // The reference game has composed only once. It gets the same cup and wind, so any difference in
  // pixels must come from the earlier scene.
  test::TestGame composed_once;
  composed_once.services.open_screen();
  composed_once.state.cup = cup();
  composed_once.state.wind = t.state.wind;
  compose_scene_of(composed_once);
  EXPECT_EQ(screen().pixels(), composed_once.services.screen.pixels());
}

// The pixels a text printed at row 1, column 1 sets in pixel row r (0..7) at column x.
bool text_pixel(const std::string& text, int x, int r) {
  // Column 11 falls in cell 1 at offset 3, which is bit 4 of the glyph row, because the highest
  // bit is the leftmost pixel. Columns before the text or past its end count as unlit, as do cells
  // from 40 on, which don't fit in the row.
  const std::size_t cell = static_cast<std::size_t>(x / 8);
  if (x < 0 || cell >= text.size() || cell >= 40) return false;
  const Glyph& glyph = FontTable[static_cast<unsigned char>(text[cell])];
  return (glyph[static_cast<std::size_t>(r)] >> (7 - x % 8)) & 1;
}

struct PanelCase {
  std::string name;
  float rounds_on_hill;
};

class StatusTextTest : public ComposeSceneTest, public ::testing::WithParamInterface<PanelCase> {};

// The panel shows the name from x = 10 (only its columns 0..250) and "JUMP:" with the digit
// from x = 245, each pixel row in its gradient colour; nothing else.
TEST_P(StatusTextTest, PanelHoldsTheCopiedText) {
  const PanelCase& c = GetParam();
  cup().jumper_name = c.name;
  cup().rounds_on_hill = c.rounds_on_hill;
  compose();
  const std::string jump = c.rounds_on_hill == 0 ? "JUMP: 1 " : "JUMP: 2 ";
  for (int r = 0; r < 8; ++r) {
    for (int x = 4; x <= 315; ++x) {
      const int source = x - 10;
      // Between x = 245 and 260 a long name and the jump text overlap. A pixel lit by either must
      // show, so neither copy may blank out the other.
      const bool lit =
          (source <= 250 && text_pixel(c.name, source, r)) || text_pixel(jump, x - 245, r);
      ASSERT_EQ(pixel(x, 192 + r), lit ? kGradient[static_cast<std::size_t>(r)] : 0)
          << x << "," << 192 + r;
    }
  }
}

// Row 1 goes back to the sky up to x = 250; the cells of a long name beyond stay black.
TEST_P(StatusTextTest, TopRowWipedUpToColumn250) {
  const PanelCase& c = GetParam();
  cup().jumper_name = c.name;
  compose();
  for (int y = 0; y < 8; ++y) {
    // The check stops before x = 287, where the wind indicator's frame begins and already occupies
    // row 7.
    for (int x = 0; x < 287; ++x) {
      // Column 251 lies inside cell 31, which spans 248 to 255, so a name needs at least 32
      // characters to leave anything here. The 31-character name ends at column 247 and is wiped
      // completely.
      const bool name_cell = x > 250 && static_cast<std::size_t>(x / 8) < c.name.size();
      const int expected = !name_cell ? kSky : text_pixel(c.name, x, y) ? 16 : 0;
      ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
    }
  }
}

// The lengths straddle the limits: nothing, a short name, 31 characters that fit within the copied
// columns, 36 that run past them, and 45 that overflow the row.
INSTANTIATE_TEST_SUITE_P(Names, StatusTextTest,
                         ::testing::Values(PanelCase{"", 0}, PanelCase{"ANNA", 1},
                                           PanelCase{"THE QUICK BROWN FOX JUMPS OVER!",
                                                     0},  // 31 characters
                                           PanelCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1},
                                           PanelCase{std::string(45, 'M'), 0}));

TEST_F(ComposeSceneTest, NameBeyondFortyCharactersContinuesUnwipedOnRowTwo) {
  // The forty M's fill the first row exactly, so the tail starts at the left edge of the second
  // row and covers x = 0 to 39.
  cup().jumper_name = std::string(40, 'M') + "QRSTU";
  compose();
  const std::string rest = "QRSTU";
  for (int y = 8; y < 16; ++y) {
    for (int x = 0; x < 40; ++x) {
      EXPECT_EQ(pixel(x, y), text_pixel(rest, x, y - 8) ? 16 : 0) << x << "," << y;
    }
  }
}

TEST(GradientCopy, CopiesColumnsZeroTo250RowByRowInGradientColours) {
  test::TestServices t;
  Screen& screen = t.services.screen;
  screen.fill_box(0, 0, 319, 10, 16);
  gradient_copy(screen, 10);
  for (int r = 0; r < 8; ++r) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Source columns 0 to 250 are moved right by the given 10, giving 10 to 260. The rest must
      // keep the untouched screen's 0, although the source is filled across its full width.
      const bool copied = x >= 10 && x <= 260;
      EXPECT_EQ(screen.read_pixel(x, 192 + r), copied ? kGradient[static_cast<std::size_t>(r)] : 0)
          << x << "," << 192 + r;
    }
  }
}

TEST(GradientCopy, CopiesOnlyColour16) {
  test::TestServices t;
  Screen& screen = t.services.screen;
  screen.plot_pixel(0, 3, 16);
  // The neighbours 15 and 17 show that the colour is matched exactly. Columns 250 and 251 probe
  // the right edge: the first arrives at x = 260, the second must not appear at x = 261.
  screen.plot_pixel(1, 3, 15);
  screen.plot_pixel(2, 3, 17);
  screen.plot_pixel(250, 7, 16);
  screen.plot_pixel(251, 0, 16);
  gradient_copy(screen, 10);
  EXPECT_EQ(screen.read_pixel(10, 195), 42);
  EXPECT_EQ(screen.read_pixel(11, 195), 0);
  EXPECT_EQ(screen.read_pixel(12, 195), 0);
  EXPECT_EQ(screen.read_pixel(260, 199), 45);
  EXPECT_EQ(screen.read_pixel(261, 192), 0);
}

TEST(PaintSky, ColoursTheWholeClearedScreen) {
  test::TestServices t;
  Screen& screen = t.services.screen;
  paint_sky(screen);
  for (const std::uint8_t colour : screen.pixels()) ASSERT_EQ(colour, kSky);
}

}  // namespace
}  // namespace framberg
