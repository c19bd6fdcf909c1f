#pragma once

// The game's 320x200 picture as the window shows it and as the headless runner saves it, in the
// same form, so that the two can be compared pixel by pixel.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/picture_fit.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace framberg::test {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;

// A rectangle of game pixels, both corners included.
struct Box {
  int left = 0, top = 0, right = kPictureWidth - 1, bottom = kPictureHeight - 1;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline constexpr Box kWholePicture{};
// The wind's arrow, its frame and the strength figure below it: the only part of a turn's scene
// that the random numbers decide.
inline constexpr Box kWindIndicator{280, 8, 303, 31};
// The first text row, where a run's result is printed.
inline constexpr Box kResultRow{0, 0, 319, 7};
// The menu box, text rows 11 to 18 from column 9: printed on top of whatever the menu's stripes
// are painted over.
inline constexpr Box kMenuBox{64, 80, 263, 143};

// 8-bit red, green and blue of every game pixel, row by row.
class Picture {
 public:
  Picture() : pixels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {}
  std::uint32_t at(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * kPictureWidth + x];
  }
  void set(int x, int y, std::uint32_t rgb) {
    pixels_[static_cast<std::size_t>(y) * kPictureWidth + x] = rgb;
  }
  // Equal pictures have equal fingerprints; different ones almost never do.
  std::uint64_t fingerprint() const {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::uint32_t rgb : pixels_) hash = (hash ^ rgb) * 1099511628211ULL;
    return hash;
  }
  friend bool operator==(const Picture&, const Picture&) = default;

 private:
  std::vector<std::uint32_t> pixels_;
};

inline std::uint32_t packed(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(blue);
}

// A headless shot: an indexed BMP, bottom row first, each pixel shown in its palette colour.
inline std::optional<Picture> read_bmp_picture(const std::filesystem::path& file) {
  constexpr std::size_t kPaletteAt = 54;
  constexpr std::size_t kPixelsAt = kPaletteAt + 256 * 4;
  const std::string bytes = file_bytes(file);
  if (bytes.size() != kPixelsAt + static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    return std::nullopt;
  }
  const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  Picture picture;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::size_t entry =
          kPaletteAt +
          4 * byte(kPixelsAt + static_cast<std::size_t>(kPictureHeight - 1 - y) * kPictureWidth +
                   static_cast<std::size_t>(x));
      picture.set(x, y, packed(byte(entry + 2), byte(entry + 1), byte(entry)));
    }
  }
  return picture;
}

// The window's picture, read at the centre of each game pixel as the full-screen window scales
// it: as large as fits at 4:3, centred.
inline std::optional<Picture> window_picture(const DisplayShot& shot) {
  if (!shot.valid()) return std::nullopt;
  const PictureRect fit = fit_picture(shot.width(), shot.height());
  Picture picture;
  for (int y = 0; y < kPictureHeight; ++y) {
    const int display_y = fit.y + (2 * y + 1) * fit.height / (2 * kPictureHeight);
    for (int x = 0; x < kPictureWidth; ++x) {
      const int display_x = fit.x + (2 * x + 1) * fit.width / (2 * kPictureWidth);
      const Rgb colour = shot.at(display_x, display_y);
      picture.set(x, y, packed(colour.red, colour.green, colour.blue));
    }
  }
  return picture;
}

// Game pixels inside `area` and outside `left_out` where the two pictures differ.
inline int differences(const Picture& a, const Picture& b, const Box& area = kWholePicture,
                       const std::optional<Box>& left_out = std::nullopt) {
  int count = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (left_out && left_out->contains(x, y)) continue;
      if (a.at(x, y) != b.at(x, y)) ++count;
    }
  }
  return count;
}

// Where two pictures differ, for a failure message: the count and the box around them.
inline std::string describe_differences(const Picture& a, const Picture& b) {
  int count = 0;
  Box box{kPictureWidth, kPictureHeight, -1, -1};
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (a.at(x, y) == b.at(x, y)) continue;
      ++count;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  if (count == 0) return "the same";
  return std::to_string(count) + " pixels differ in (" + std::to_string(box.left) + "," +
         std::to_string(box.top) + ")-(" + std::to_string(box.right) + "," +
         std::to_string(box.bottom) + ")";
}

}  // namespace framberg::test
