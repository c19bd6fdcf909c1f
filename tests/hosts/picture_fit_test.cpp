#include "hosts/common/picture_fit.h"

#include <gtest/gtest.h>

namespace framberg {
namespace {

TEST(PictureFitTest, FourToThreeCentredWithBlackBars) {
  struct Case {
    int width, height;
    PictureRect rect;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},        // the first window: exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {1280, 1024, {0, 32, 1280, 960}},    // tall: bars above and below
      {320, 200, {26, 0, 267, 200}},       // a 320x200 window still shows tall pixels
      {801, 600, {0, 0, 800, 600}},        // odd spare column goes to the right
      {1000, 751, {0, 0, 1000, 750}},
      {0, 720, {0, 0, 0, 0}},  // minimised windows report no size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fit_picture(c.width, c.height), c.rect) << c.width << "x" << c.height;
  }
}

// --scale integer: whole blocks only, the pixel shape as near 1.2 tall as wide as whole factors
// allow (5 down by 4 across is 1.25; 3 by 3 is nearer 1.2 than 3 by 2).
TEST(PictureFitTest, IntegerFitUsesWholeBlocksNearestFourToThree) {
  struct Case {
    int width, height;
    PictureRect rect;
  };
  const Case cases[] = {
      {1920, 1080, {320, 40, 1280, 1000}},  // 4 across, 5 down
      {1366, 768, {203, 84, 960, 600}},     // 3 by 3: square pixels beat 2 by 3
      {1280, 1024, {0, 12, 1280, 1000}},    // 4 by 5
      {960, 720, {0, 60, 960, 600}},        // 3 by 3
      {640, 480, {0, 40, 640, 400}},        // 2 by 2
      {320, 200, {0, 0, 320, 200}},         // 1 by 1
      {3840, 2160, {640, 80, 2560, 2000}},  // 8 by 10
      {640, 1024, {0, 312, 640, 400}},      // the width cuts it to 2 across, so 2 down
      {200, 150, {0, 0, 200, 150}},         // too small for whole blocks: as fit_picture
      {0, 720, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PictureRect rect = fit_picture_integer(c.width, c.height);
    EXPECT_EQ(rect, c.rect) << c.width << "x" << c.height;
    if (c.width >= 320 && c.height >= 200) {
      EXPECT_EQ(rect.width % 320, 0) << c.width << "x" << c.height;
      EXPECT_EQ(rect.height % 200, 0) << c.width << "x" << c.height;
    }
  }
}

TEST(PictureFitTest, FirstWindowIsTheLargestWholeMultipleWithinNinetyPercent) {
  struct Case {
    int width, height;
    WindowSize size;
  };
  const Case cases[] = {
      {1920, 1080, {1280, 960}},  // 90% is 972 rows: 4 x 240 fits, 5 does not
      {1366, 768, {640, 480}},    // 691 rows
      {1280, 1024, {960, 720}},   {1920, 1050, {960, 720}},  // a panel takes 30 rows: 945 < 960
      {3840, 2160, {2560, 1920}}, {300, 200, {320, 240}},    // never below one multiple
      {0, 0, {320, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_window_size(c.width, c.height), c.size) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace framberg
