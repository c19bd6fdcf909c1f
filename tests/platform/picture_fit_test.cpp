#include "platform/sdl/picture_fit.h"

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

}  // namespace
}  // namespace framberg
