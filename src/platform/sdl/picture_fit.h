#pragma once

namespace framberg {

// Where the 320x200 picture goes in a window of the given size: as large as fits at the 4:3 of
// the screen it was drawn for (each pixel 1.2 times as tall as wide), centred, with black bars.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

constexpr PictureRect fit_picture(int window_width, int window_height) {
  if (window_width <= 0 || window_height <= 0) return {};
  PictureRect rect;
  // Compare width:height with 4:3 in whole numbers; round the other side to the nearest pixel.
  if (static_cast<long long>(window_width) * 3 <= static_cast<long long>(window_height) * 4) {
    rect.width = window_width;
    rect.height = static_cast<int>((static_cast<long long>(window_width) * 3 + 2) / 4);
  } else {
    rect.height = window_height;
    rect.width = static_cast<int>((static_cast<long long>(window_height) * 4 + 1) / 3);
  }
  rect.x = (window_width - rect.width) / 2;
  rect.y = (window_height - rect.height) / 2;
  return rect;
}

}  // namespace framberg
