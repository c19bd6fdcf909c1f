#pragma once

#include <array>

#include "game/saved_images.h"

namespace framberg {

class Screen;

// One one-pixel-wide column of a trunk foot, from the top row down to the bottom row.
struct TrunkFootRun {
  int x;
  int top;
  int bottom;
  int colour;
};

// A place on the landing hill where a tree image stands; its trunk foot continues the image's
// trunk down to the row just above the hill line, darkest column on the left.
struct TreeSite {
  SavedImage SceneImages::*image;
  int left;
  int top;
  std::array<TrunkFootRun, 3> foot;
};

inline constexpr std::array<TreeSite, 5> TreeSiteTable = {{
    {&SceneImages::tree_large,
     90,
     83,
     {{{99, 116, 116, 186}, {100, 116, 116, 114}, {101, 116, 116, 6}}}},
    {&SceneImages::tree_small,
     120,
     102,
     {{{126, 120, 121, 186}, {127, 120, 121, 114}, {128, 120, 122, 6}}}},
    {&SceneImages::tree_large,
     160,
     98,
     {{{169, 130, 132, 186}, {170, 130, 133, 114}, {171, 130, 133, 6}}}},
    {&SceneImages::tree_small,
     200,
     125,
     {{{206, 144, 145, 186}, {207, 144, 145, 114}, {208, 144, 145, 6}}}},
    {&SceneImages::tree_large,
     240,
     127,
     {{{249, 160, 163, 186}, {250, 160, 164, 114}, {251, 160, 165, 6}}}},
}};

// The finished scene around each tree site, saved for the jump to repair its background from;
// each is put back at its box's top-left corner.
struct TreeBackdrop {
  SavedImage SceneImages::*image;
  int x1;
  int y1;
  int x2;
  int y2;
};

inline constexpr std::array<TreeBackdrop, 5> TreeBackdropTable = {{
    {&SceneImages::tree_backdrop1, 90, 83, 110, 116},
    {&SceneImages::tree_backdrop2, 120, 102, 137, 122},
    {&SceneImages::tree_backdrop3, 160, 98, 180, 133},
    {&SceneImages::tree_backdrop4, 200, 125, 217, 145},
    {&SceneImages::tree_backdrop5, 240, 127, 260, 165},
}};

// Draws the large and then the small fir on the sky, saving each into its image and wiping it.
// Sets the three greens of the tree filling (palette entries 191 to 193).
void prepare_tree_images(Screen& screen, SceneImages& images);
// Puts the tree images at their sites and draws the trunk feet down to the slope.
void plant_trees(Screen& screen, const SceneImages& images);
// The jump puts the backdrops back every frame, wiping the jumper's last image where it crossed
// the trees.
void save_tree_backdrops(const Screen& screen, SceneImages& images);
void restore_tree_backdrops(Screen& screen, const SceneImages& images);

}  // namespace framberg
