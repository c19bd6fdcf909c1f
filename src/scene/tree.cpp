/*
 * Draws two firs once on a patch of sky and from then on works with saved rectangles: the images
 * are stamped at their sites, and the finished surroundings are saved so that they can be put back
 * later. The order is fixed: sky painted, images prepared, trees planted, backdrops saved,
 * backdrops restored. The steps share SceneImages, whose members the tables pick by member
 * pointer.
 */
#include "scene/tree.h"

#include <cstdint>

#include "runtime/palette_rgb.h"
#include "runtime/screen.h"
#include "scene/colour_roles.h"

namespace framberg {
namespace {

struct Segment {
  int x1;
  int y1;
  int x2;
  int y2;
};

struct Box {
  int x1;
  int y1;
  int x2;
  int y2;
};

// How one fir is drawn on the sky, saved and wiped again.
struct Fir {
  // Must form a closed line, since the fill starts inside it and is held by the outline colour.
  std::array<Segment, 11> outline;
  // Palette entries persist, so the small fir leaves this off and relies on the large one having
  // been drawn first.
  bool sets_greens;
  int fill_x;
  int fill_y;
  // Tips climb from row 120: 14 cuts end at 120 - 39 = 81, just under the large fir's top at 80,
  // and 12 end at 87, the small fir's top row.
  int layer_cuts;
  int trunk_top;
  Box saved;
  Box wiped;
  SavedImage SceneImages::*image;
};

constexpr Fir kLargeFir = {
    .outline = {{{80, 110, 85, 100},
                 {82, 100, 85, 100},
                 {82, 100, 87, 90},
                 {84, 90, 87, 90},
                 {84, 90, 90, 80},
                 {90, 80, 96, 90},
                 {96, 90, 93, 90},
                 {93, 90, 98, 100},
                 {98, 100, 95, 100},
                 {95, 100, 100, 110},
                 {80, 110, 100, 110}}},
    .sets_greens = true,
    .fill_x = 90,
    .fill_y = 100,
    .layer_cuts = 14,
    .trunk_top = 110,
    .saved = {80, 80, 100, 112},
    .wiped = {80, 80, 100, 115},
    .image = &SceneImages::tree_large,
};

constexpr Fir kSmallFir = {
    .outline = {{{83, 103, 86, 97},
                 {86, 97, 84, 97},
                 {84, 97, 87, 92},
                 {87, 92, 85, 92},
                 {85, 92, 90, 87},
                 {90, 87, 95, 92},
                 {95, 92, 93, 92},
                 {93, 92, 96, 97},
                 {96, 97, 94, 97},
                 {94, 97, 97, 103},
                 {83, 103, 97, 103}}},
    .sets_greens = false,
    .fill_x = 90,
    .fill_y = 95,
    .layer_cuts = 12,
    .trunk_top = 103,
    .saved = {83, 87, 97, 105},
    .wiped = {83, 87, 97, 110},
    .image = &SceneImages::tree_small,
};

constexpr float kOutlineColour = 119;
constexpr std::array<std::uint8_t, 3> FirGreenTile = {191, 192, 193};

void set_tree_greens(Screen& screen) {
  set_palette_rgb(screen, 191, 0, 20, 0);
  set_palette_rgb(screen, 192, 0, 27, 0);
  set_palette_rgb(screen, 193, 0, 35, 0);
}

// Sky-coloured V cuts three rows apart split the filling into bands, each with a brown dot at
// its tip. Both firs use the same cuts; the arms that miss the tree fall on sky.
void cut_layers(Screen& screen, int count) {
  for (int k = 0; k < count; ++k) {
    const float tip = static_cast<float>(120 - 3 * k);
    screen.draw_line(90, tip, 80, tip - 5, kSkyColour);
    screen.draw_line(90, tip, 100, tip - 5, kSkyColour);
    screen.plot_pixel(90, tip, 114);
  }
}

void draw_trunk(Screen& screen, int top) {
  screen.draw_line(89, top, 89, top + 2, 186);
  screen.draw_line(90, top, 90, top + 2, 114);
  screen.draw_line(91, top, 91, top + 2, 6);
}

void draw_save_and_wipe(Screen& screen, const Fir& fir, SceneImages& images) {
  for (const Segment& s : fir.outline) screen.draw_line(s.x1, s.y1, s.x2, s.y2, kOutlineColour);
  if (fir.sets_greens) set_tree_greens(screen);
  screen.tile_fill(fir.fill_x, fir.fill_y, FirGreenTile, kOutlineColour);
  // After the fill, which would otherwise paint over the sky-coloured cuts.
  cut_layers(screen, fir.layer_cuts);
  // After the cuts, whose arms pass through the trunk's rows.
  draw_trunk(screen, fir.trunk_top);
  // Taken before the wipe, as both firs are drawn on the same patch of sky.
  screen.save_rect(fir.saved.x1, fir.saved.y1, fir.saved.x2, fir.saved.y2, images.*fir.image);
  screen.fill_box(fir.wiped.x1, fir.wiped.y1, fir.wiped.x2, fir.wiped.y2, kSkyColour);
}

}  // namespace

void prepare_tree_images(Screen& screen, SceneImages& images) {
  draw_save_and_wipe(screen, kLargeFir, images);
  draw_save_and_wipe(screen, kSmallFir, images);
}

void plant_trees(Screen& screen, const SceneImages& images) {
  for (const TreeSite& site : TreeSiteTable)
    screen.restore_rect(site.left, site.top, images.*site.image);
  // At the first site the large image, 33 rows tall, goes from row 83 to 115 and the foot carries
  // on at 116. The image's trunk sits 9 to 11 columns from its left edge, so at left 90 it meets
  // the foot's columns 99 to 101.
  for (const TreeSite& site : TreeSiteTable) {
    for (const TrunkFootRun& run : site.foot) {
      screen.draw_line(run.x, run.top, run.x, run.bottom, run.colour);
    }
  }
}

void save_tree_backdrops(const Screen& screen, SceneImages& images) {
  for (const TreeBackdrop& backdrop : TreeBackdropTable) {
    screen.save_rect(backdrop.x1, backdrop.y1, backdrop.x2, backdrop.y2, images.*backdrop.image);
  }
}

void restore_tree_backdrops(Screen& screen, const SceneImages& images) {
  for (const TreeBackdrop& backdrop : TreeBackdropTable) {
    screen.restore_rect(backdrop.x1, backdrop.y1, images.*backdrop.image);
  }
}

}  // namespace framberg
