/*
 * Keeps the pixels and the palette and does the plain work on them: points, filled boxes,
 * rectangle copies and palette entries. Each service first turns its float arguments into whole
 * numbers, and a bad one stops the program before a pixel changes. Points and boxes are clipped to
 * the screen, while saved rectangles must lie wholly on it. Pixels are stored row by row, 320 to a
 * row.
 */
#include "runtime/screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/default_palette.h"
#include "runtime/screen_arguments.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

constexpr int kMaxIntensity = 63;

// Whole-number corners put in order and limited to the screen; false when nothing is left.
bool clip_box(int& left, int& top, int& right, int& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Needs the sorted corners: only then does one comparison per side show that the box misses the
  // screen.
  if (right < 0 || bottom < 0 || left >= kScreenWidth || top >= kScreenHeight) {
    return false;
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kScreenWidth - 1);
  bottom = std::min(bottom, kScreenHeight - 1);
  return true;
}

}  // namespace

Screen::Screen() : palette_(default_palette()) {}

// The text colour is left alone here; Services::open_screen resets it through Text::reset.
void Screen::reset() {
  clear();
  palette_ = default_palette();
}

void Screen::clear() { pixels_.fill(0); }

std::uint8_t Screen::drawing_colour(float colour) const {
  const int index = colour_argument(colour);
  // The cast keeps 8 bits, so the text colour must be 0..255, which Text::set_text_colour checks.
  return static_cast<std::uint8_t>(index == -1 ? text_colour_ : index);
}

void Screen::plot_pixel(float x, float y, float colour) {
  // Resolved before the position is tested, so a bad colour stops the program even for a point off
  // the screen.
  const std::uint8_t ink = drawing_colour(colour);
  const int px = screen_coordinate(x);
  const int py = screen_coordinate(y);
  if (on_screen(px, py)) {
    at(px, py) = ink;
  }
}

int Screen::read_pixel(float x, float y) const {
  const int px = screen_coordinate(x);
  const int py = screen_coordinate(y);
  if (!on_screen(px, py)) {
    return -1;
  }
  return pixels_[static_cast<std::size_t>(py) * kScreenWidth + px];
}

void Screen::fill_box(float x1, float y1, float x2, float y2, float colour) {
  const std::uint8_t ink = drawing_colour(colour);
  // Far corners are squeezed to -1 or 320, still off the screen, so x from 310 to 5000 becomes
  // 310..320 and is then cut to 310..319.
  int left = screen_coordinate(x1);
  int top = screen_coordinate(y1);
  int right = screen_coordinate(x2);
  int bottom = screen_coordinate(y2);
  if (!clip_box(left, top, right, bottom)) {
    return;
  }
  for (int y = top; y <= bottom; ++y) {
    std::memset(&at(left, y), ink, static_cast<std::size_t>(right - left + 1));
  }
}

void Screen::save_rect(float x1, float y1, float x2, float y2, SavedImage& image) const {
  // Not squeezed like the corners of fill_box: a corner off the screen has to stay off it, to be
  // refused below.
  int left = whole_coordinate(x1);
  int top = whole_coordinate(y1);
  int right = whole_coordinate(x2);
  int bottom = whole_coordinate(y2);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // There are no pixels to take beyond the screen.
  if (!on_screen(left, top) || !on_screen(right, bottom)) {
    stop(kIllegalFunctionCall);
  }
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Checked before the image is touched, so a refused save leaves its old contents whole.
  if (count > image.capacity) {
    stop(kIllegalFunctionCall);
  }
  image.width = width;
  image.height = height;
  image.pixels.resize(count);
  for (int row = 0; row < height; ++row) {
    const std::size_t from = static_cast<std::size_t>(top + row) * kScreenWidth + left;
    std::copy_n(&pixels_[from], width,
                &image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)]);
  }
}

void Screen::restore_rect(float x, float y, const SavedImage& image) {
  const int left = whole_coordinate(x);
  const int top = whole_coordinate(y);
  const std::size_t count =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // An image never saved holds no rectangle to put back.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() < count) {
    stop(kIllegalFunctionCall);
  }
  // An image 20 wide fits at left 300, ending at 319, and is refused at 301; nothing is clipped.
  if (!on_screen(left, top) || !on_screen(left + image.width - 1, top + image.height - 1)) {
    stop(kIllegalFunctionCall);
  }
  for (int row = 0; row < image.height; ++row) {
    std::copy_n(
        &image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width)],
        image.width, &at(left, top + row));
  }
}

void Screen::set_palette(float index, float packed) {
  const int entry = whole_in_range(index, 0, 255);
  // This is 4144959, below 2^24, so each whole packed value is exact in a float.
  constexpr int kLargestPacked = kMaxIntensity + 256 * kMaxIntensity + 65536 * kMaxIntensity;
  const auto value = static_cast<std::uint32_t>(whole_in_range(packed, 0, kLargestPacked));
  const auto red = static_cast<std::uint8_t>(value & 0xFF);
  const auto green = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  const auto blue = static_cast<std::uint8_t>(value >> 16);
  // The range check alone is not enough: a packed 64 lies within it but means red 64.
  if (red > kMaxIntensity || green > kMaxIntensity || blue > kMaxIntensity) {
    stop(kIllegalFunctionCall);
  }
  palette_[static_cast<std::size_t>(entry)] = {red, green, blue};
}

}  // namespace framberg
