#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/fill_queue.h"

namespace framberg {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

// One palette entry: red, green and blue intensities of 6 bits (0..63).
struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using Palette = std::array<PaletteEntry, 256>;

// A rectangle of screen pixels kept by save_rect for restore_rect. The caller owns it and
// fixes its capacity (in pixels) when it is made.
struct SavedImage {
  explicit SavedImage(std::size_t capacity_pixels = 0) : capacity(capacity_pixels) {}
  static SavedImage for_box(int width, int height) {
    return SavedImage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
  std::size_t capacity;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, width * height of them
  friend bool operator==(const SavedImage&, const SavedImage&) = default;
};

struct EllipseOptions {
  std::optional<float> start_angle;  // radians; the arc runs anticlockwise to 2*pi
  std::optional<float> aspect;       // absent: 213/256, vertical offsets shrunk
};

// The 320x200 screen of 8-bit colour indices and its palette. Coordinates, radii and colours are
// taken as reals and rounded half to even. Colour -1 as a drawing colour is the text colour;
// as the border of flood_fill it is the fill colour itself.
class Screen {
 public:
  Screen();

  // Every pixel 0 and the default palette (open_screen).
  void reset();
  // Every pixel 0; the palette is kept (clear_screen).
  void clear();

  void plot_pixel(float x, float y, float colour);
  int read_pixel(float x, float y) const;  // -1 off the screen
  void draw_line(float x1, float y1, float x2, float y2, float colour);
  void draw_box(float x1, float y1, float x2, float y2, float colour);
  void fill_box(float x1, float y1, float x2, float y2, float colour);
  void draw_ellipse(float cx, float cy, float radius, float colour, EllipseOptions options = {});
  void flood_fill(float x, float y, float fill_colour, float border_colour);
  void tile_fill(float x, float y, std::span<const std::uint8_t> tile, float border_colour);
  void save_rect(float x1, float y1, float x2, float y2, SavedImage& image) const;
  void restore_rect(float x, float y, const SavedImage& image);
  // packed = red + 256 * green + 65536 * blue, each 0..63.
  void set_palette(float index, float packed);

  // The colour that -1 stands for; kept by the text services.
  int text_colour() const { return text_colour_; }
  void set_text_colour_value(int colour) { text_colour_ = colour; }

  const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& pixels() const { return pixels_; }
  const Palette& palette() const { return palette_; }
  // Direct pixel access for the text services, which draw whole glyph cells.
  std::uint8_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * kScreenWidth + x]; }

 private:
  // A drawing colour 0..255, with -1 resolved to the text colour.
  std::uint8_t drawing_colour(float colour) const;
  // Draws a line whose whole-number end points are already known.
  void draw_whole_line(int x1, int y1, int x2, int y2, std::uint8_t colour);
  // The fill shared by flood_fill and tile_fill: row y is painted in row_colours[y mod count].
  void fill_area(int x, int y, std::span<const std::uint8_t> row_colours, int border,
                 bool zero_counts_changed);

  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  Palette palette_;
  int text_colour_ = 15;
  FillQueue fill_queue_;
};

}  // namespace framberg
