#include "hosts/common/picture_scaler.h"

#include <algorithm>
#include <vector>

namespace framberg {
namespace {

// Where one target column (or row) samples the picture: the two picture pixels it lies between
// and the weight of the second, 0..255.
struct Sample {
  int first = 0;
  int second = 0;
  int weight = 0;
};

// The picture pixel under the centre of target pixel `at` of `size`, for `count` picture pixels.
// A centre exactly on the line between two takes the first, as GL's sampling has always shown it.
int nearest_source(int at, int size, int count) {
  return static_cast<int>(((2LL * at + 1) * count - 1) / (2LL * size));
}

// As a linear filter samples a picture first enlarged `count * factor` times whole: at the
// target pixel's centre, between the two enlarged pixels around it, in 1/256ths.
Sample sharp_source(int at, int size, int count) {
  const long long factor = std::max(1, size / count);
  const long long enlarged = factor * count;
  // ((at + 0.5) * enlarged / size - 0.5) * 256, rounded down.
  const long long scaled = (2LL * at + 1) * enlarged * 256 - 256LL * size;
  const long long position = scaled < 0 ? 0 : scaled / (2LL * size);
  const long long lower = std::min(position >> 8, enlarged - 1);
  const long long upper = std::min(lower + 1, enlarged - 1);
  const int first = static_cast<int>(lower / factor);
  const int second = static_cast<int>(upper / factor);
  // Between two copies of one picture pixel there is nothing to blend.
  return {first, second, first == second ? 0 : static_cast<int>(position & 255)};
}

Sample source_of(PictureFilter filter, int at, int size, int count) {
  if (filter == PictureFilter::sharp) return sharp_source(at, size, count);
  const int source = nearest_source(at, size, count);
  return {source, source, 0};
}

// Each byte of a and b mixed, b's share weight/256, rounded to nearest.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t keep = 256 - w;
  const std::uint32_t odd =
      (((a & 0x00FF00FFU) * keep + (b & 0x00FF00FFU) * w + 0x00800080U) >> 8) & 0x00FF00FFU;
  const std::uint32_t even =
      ((((a >> 8) & 0x00FF00FFU) * keep + ((b >> 8) & 0x00FF00FFU) * w + 0x00800080U) >> 8) &
      0x00FF00FFU;
  return odd | even << 8;
}

PictureRect intersection(const PictureRect& a, const PictureRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

// The target pixels [first, last) along one direction of `size` whose samples can touch picture
// pixels [from, to) of `count`.
void span_of(PictureFilter filter, int size, int count, int from, int to, int& first, int& last) {
  if (filter == PictureFilter::sharp) {
    // A blended pixel mixes a picture pixel with its neighbour on either side.
    from = std::max(0, from - 1);
    to = std::min(count, to + 1);
  }
  first = static_cast<int>(static_cast<long long>(from) * size / count);
  last = static_cast<int>((static_cast<long long>(to) * size + count - 1) / count);
}

}  // namespace

void scale_picture(const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& picture,
                   const PictureColours& colours, PictureFilter filter, const PictureRect& fit,
                   const PictureRect& area, const PixelTarget& target) {
  const PictureRect drawn =
      intersection(intersection(area, fit), {0, 0, target.width, target.height});
  if (drawn.width == 0) return;
  std::vector<Sample> columns(static_cast<std::size_t>(drawn.width));
  for (int x = 0; x < drawn.width; ++x) {
    columns[static_cast<std::size_t>(x)] =
        source_of(filter, drawn.x - fit.x + x, fit.width, kScreenWidth);
  }
  const std::uint32_t* previous = nullptr;
  Sample previous_row{-1, -1, -1};
  for (int y = drawn.y; y < drawn.y + drawn.height; ++y) {
    const Sample row = source_of(filter, y - fit.y, fit.height, kScreenHeight);
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + drawn.x;
    // Rows that sample the picture alike are alike: most of them, as each picture row covers
    // several.
    if (previous != nullptr && row.first == previous_row.first &&
        row.second == previous_row.second && row.weight == previous_row.weight) {
      std::copy(previous, previous + drawn.width, out);
      previous = out;
      continue;
    }
    previous = out;
    previous_row = row;
    const std::uint8_t* upper =
        picture.data() + static_cast<std::ptrdiff_t>(row.first) * kScreenWidth;
    const std::uint8_t* lower =
        picture.data() + static_cast<std::ptrdiff_t>(row.second) * kScreenWidth;
    for (const Sample& column : columns) {
      const std::uint32_t top =
          mix(colours[upper[column.first]], colours[upper[column.second]], column.weight);
      const std::uint32_t bottom =
          row.weight == 0
              ? top
              : mix(colours[lower[column.first]], colours[lower[column.second]], column.weight);
      *out++ = mix(top, bottom, row.weight);
    }
  }
}

PictureRect scaled_area(PictureFilter filter, const PictureRect& fit, const PictureRect& changed) {
  const PictureRect within = intersection(changed, {0, 0, kScreenWidth, kScreenHeight});
  if (within.width == 0 || fit.width <= 0 || fit.height <= 0) return {};
  int left = 0, right = 0, top = 0, bottom = 0;
  span_of(filter, fit.width, kScreenWidth, within.x, within.x + within.width, left, right);
  span_of(filter, fit.height, kScreenHeight, within.y, within.y + within.height, top, bottom);
  return {fit.x + left, fit.y + top, right - left, bottom - top};
}

}  // namespace framberg
