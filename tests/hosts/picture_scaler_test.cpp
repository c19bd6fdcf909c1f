#include "hosts/common/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace framberg {
namespace {

using Picture = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

// Colour i is 0x00iiiiii: mixes of two colours are easy to read back.
PictureColours grey_colours() {
  PictureColours colours;
  for (std::uint32_t i = 0; i < colours.size(); ++i) colours[i] = i << 16 | i << 8 | i;
  return colours;
}

// A window's worth of pixels, filled with a value the scaler never writes.
struct Canvas {
  static constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  Canvas(int width, int height)
      : width(width),
        height(height),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kUntouched) {}
  PixelTarget target() { return {pixels.data(), width, width, height}; }
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

Picture random_picture(std::mt19937& random) {
  Picture picture;
  std::uniform_int_distribution<int> colour(0, 255);
  for (std::uint8_t& pixel : picture) pixel = static_cast<std::uint8_t>(colour(random));
  return picture;
}

void draw_whole(const Picture& picture, PictureFilter filter, const PictureRect& fit,
                Canvas& canvas) {
  scale_picture(picture, grey_colours(), filter, fit, {0, 0, canvas.width, canvas.height},
                canvas.target());
}

// Integer fits are blocks: nearest and sharp alike give every picture pixel an equal block of
// its own colour, and nothing outside the fit is drawn.
TEST(PictureScalerTest, WholeMultiplesAreEqualBlocksWithNothingOutside) {
  std::mt19937 random(15);
  const Picture picture = random_picture(random);
  const PictureRect fit = fit_picture_integer(1920, 1080);  // 1280x1000 at (320, 40): 4 by 5
  for (const PictureFilter filter : {PictureFilter::nearest, PictureFilter::sharp}) {
    Canvas canvas(1920, 1080);
    draw_whole(picture, filter, fit, canvas);
    for (int y = 0; y < canvas.height; ++y) {
      for (int x = 0; x < canvas.width; ++x) {
        const bool inside =
            x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
        const std::uint32_t expected =
            inside ? grey_colours()[picture[static_cast<std::size_t>((y - fit.y) / 5) * 320 +
                                            static_cast<std::size_t>((x - fit.x) / 4)]]
                   : Canvas::kUntouched;
        ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
      }
    }
  }
}

// Nearest at 1440x1080 (4.5 columns and 5.4 rows a pixel): each target pixel shows the picture
// pixel under its centre, and a centre exactly between two shows the first, as the GL renderer
// shows it.
TEST(PictureScalerTest, NearestTakesThePixelUnderEachCentre) {
  Picture picture{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      picture[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(y % 2 == 0 ? x % 256 : 255 - x % 256);
    }
  }
  Canvas canvas(1440, 1080);
  draw_whole(picture, PictureFilter::nearest, {0, 0, 1440, 1080}, canvas);
  struct Case {
    int x, y;
    int column, row;
  };
  const Case cases[] = {
      {0, 0, 0, 0},      {4, 0, 0, 0},    {5, 0, 1, 0},  // 4.5 columns: centre 4.5 is the first
      {301, 0, 66, 0},   {302, 0, 67, 0},                // centre 301.5 = 67 x 4.5: column 66
      {1439, 0, 319, 0}, {0, 4, 0, 0},    {0, 5, 0, 1}, {0, 1079, 0, 199},
  };
  for (const Case& c : cases) {
    const std::size_t pixel =
        static_cast<std::size_t>(c.row) * kScreenWidth + static_cast<std::size_t>(c.column);
    EXPECT_EQ(canvas.at(c.x, c.y), grey_colours()[picture[pixel]]) << c.x << "," << c.y;
  }
}

// Sharp at 1440x1080 (whole 4 by 5, then 1.125 by 1.08): the middle of every picture pixel is its
// own colour, and where two meet the screen shows mixes that run from one to the other.
TEST(PictureScalerTest, SharpKeepsPixelMiddlesAndBlendsOnlyWhereTheyMeet) {
  Picture picture{};
  // Stripes of black and white columns, two wide, on every row.
  for (std::size_t i = 0; i < picture.size(); ++i) {
    picture[i] = (i % kScreenWidth) / 2 % 2 == 0 ? 0 : 255;
  }
  Canvas canvas(1440, 1080);
  draw_whole(picture, PictureFilter::sharp, {0, 0, 1440, 1080}, canvas);
  for (int column = 0; column < kScreenWidth; ++column) {
    const int middle = (2 * column + 1) * 1440 / 640;
    EXPECT_EQ(canvas.at(middle, 540), column / 2 % 2 == 0 ? 0x000000U : 0xFFFFFFU) << column;
  }
  // From black (column 1) to white (column 2): mixes rising, grey in all three bytes.
  int mixes = 0;
  std::uint32_t last = 0;
  for (int x = 1 * 1440 / 320; x < 3 * 1440 / 320; ++x) {
    const std::uint32_t pixel = canvas.at(x, 540);
    const std::uint32_t grey = pixel & 0xFF;
    EXPECT_EQ(pixel, grey << 16 | grey << 8 | grey) << x;
    EXPECT_GE(pixel, last) << x;
    if (grey != 0 && grey != 255) ++mixes;
    last = pixel;
  }
  EXPECT_GT(mixes, 0);
  // Rows of one colour stay that colour: nothing blends across equal pixels.
  EXPECT_EQ(canvas.at(0, 0), 0x000000U);
  EXPECT_EQ(canvas.at(1439, 1079), 0xFFFFFFU);
}

// Drawing only scaled_area of each changed block after a change gives exactly the whole drawing
// of the changed picture, in every filter and fit, wide, tall and smaller than a whole factor.
TEST(PictureScalerTest, RedrawingTheChangedAreasEqualsDrawingTheWhole) {
  struct Case {
    PictureFilter filter;
    int width, height;
    PictureRect fit;
  };
  const Case cases[] = {
      {PictureFilter::nearest, 1920, 1080, fit_picture(1920, 1080)},
      {PictureFilter::sharp, 1920, 1080, fit_picture(1920, 1080)},
      {PictureFilter::sharp, 1366, 768, fit_picture(1366, 768)},
      {PictureFilter::sharp, 1280, 1024, fit_picture(1280, 1024)},
      {PictureFilter::nearest, 1366, 768, fit_picture_integer(1366, 768)},
      {PictureFilter::sharp, 400, 300, fit_picture(400, 300)},    // whole factor 1
      {PictureFilter::nearest, 200, 150, fit_picture(200, 150)},  // smaller than the picture
  };
  std::mt19937 random(16);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height
                                    << (c.filter == PictureFilter::sharp ? " sharp" : " nearest"));
    Picture picture = random_picture(random);
    Canvas shown(c.width, c.height);
    draw_whole(picture, c.filter, c.fit, shown);
    // A few small changes, one at each edge and corner of the picture among them.
    std::vector<PictureRect> changes = {
        {0, 0, 3, 2}, {317, 198, 3, 2}, {0, 100, 1, 1}, {319, 50, 1, 7}};
    std::uniform_int_distribution<int> across(0, kScreenWidth - 20), down(0, kScreenHeight - 10),
        size(1, 9);
    for (int i = 0; i < 6; ++i)
      changes.push_back({across(random), down(random), size(random), size(random)});
    for (const PictureRect& change : changes) {
      for (int y = change.y; y < change.y + change.height; ++y) {
        for (int x = change.x; x < change.x + change.width; ++x) {
          std::uint8_t& pixel =
              picture[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
          pixel = static_cast<std::uint8_t>(pixel ^ 0x80);
        }
      }
      scale_picture(picture, grey_colours(), c.filter, c.fit, scaled_area(c.filter, c.fit, change),
                    shown.target());
    }
    Canvas whole(c.width, c.height);
    draw_whole(picture, c.filter, c.fit, whole);
    ASSERT_TRUE(shown.pixels == whole.pixels);
  }
}

}  // namespace
}  // namespace framberg
