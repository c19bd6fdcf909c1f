#include "hosts/common/paused_picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace framberg {
namespace {

// A dimmed colour keeps this share of its intensity.
constexpr int kDimNumerator = 2;
constexpr int kDimDenominator = 5;
constexpr float kNoticeRow = 13;
constexpr std::uint8_t kBrightest = 63;

float packed(int red, int green, int blue) {
  return static_cast<float>(red + 256 * green + 65536 * blue);
}

// A colour index the picture does not use, for the notice's letters; 15 if every one is used.
int unused_colour(const Screen& screen) {
  std::array<bool, 256> used{};
  for (const std::uint8_t pixel : screen.pixels()) used[pixel] = true;
  const auto free = std::find(used.begin() + 1, used.end(), false);
  return free == used.end() ? 15 : static_cast<int>(free - used.begin());
}

}  // namespace

Screen paused_picture(const Screen& screen) {
  Screen paused = screen;
  const Palette& palette = screen.palette();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto dim = [](std::uint8_t value) { return value * kDimNumerator / kDimDenominator; };
    paused.set_palette(static_cast<float>(i),
                       packed(dim(palette[i].red), dim(palette[i].green), dim(palette[i].blue)));
  }
  const int ink = unused_colour(screen);
  paused.set_palette(static_cast<float>(ink), packed(kBrightest, kBrightest, kBrightest));
  Text text(paused);
  const std::string_view notice = kPausedNotice;
  text.set_text_colour(static_cast<float>(ink));
  // A black strip the width of the screen, the notice in its middle.
  text.locate_text(kNoticeRow, 1);
  text.print_text(std::string(kTextColumns, ' '), false);
  text.locate_text(kNoticeRow, static_cast<float>((kTextColumns - notice.size()) / 2 + 1));
  text.print_text(notice, false);
  return paused;
}

}  // namespace framberg
