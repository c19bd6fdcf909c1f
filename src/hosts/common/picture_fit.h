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

namespace picture_fit_detail {
// The whole factor for the other direction whose pixel shape is nearest the wanted one, as a
// ratio: `over`/`under` is the factor wanted exactly, at most `limit`, at least 1.
constexpr int nearest_factor(long long over, long long under, int limit) {
  const long long below = over / under;
  // The factor above wins when below*above < (over/under)^2: it is nearer in ratio.
  long long factor = below + (below * (below + 1) * under * under < over * over ? 1 : 0);
  if (factor > limit) factor = limit;
  return factor < 1 ? 1 : static_cast<int>(factor);
}
}  // namespace picture_fit_detail

// The largest picture made of equal blocks of whole screen pixels: the tallest whole factor
// that fits, and the width factor that gives the pixel shape nearest 1.2 tall as wide; when the
// width cuts that short, the widest factor that fits and the height nearest it. Centred. A window
// smaller than 320x200 cannot show whole blocks and gets fit_picture's.
constexpr PictureRect fit_picture_integer(int window_width, int window_height) {
  const int most_across = window_width / 320;
  const int most_down = window_height / 200;
  if (window_width <= 0 || window_height <= 0 || most_across < 1 || most_down < 1) {
    return fit_picture(window_width, window_height);
  }
  int down = most_down;
  // Width factor wanted: down / 1.2 = 5 down / 6.
  int across = picture_fit_detail::nearest_factor(5LL * down, 6, most_across);
  if (across == most_across && 5LL * down > 6LL * most_across) {
    // Height factor wanted: 1.2 across = 6 across / 5.
    down = picture_fit_detail::nearest_factor(6LL * across, 5, most_down);
  }
  PictureRect rect{0, 0, 320 * across, 200 * down};
  rect.x = (window_width - rect.width) / 2;
  rect.y = (window_height - rect.height) / 2;
  return rect;
}

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The smallest window: the whole picture once over at 4:3.
inline constexpr WindowSize kSmallestWindow{320, 240};

// The window's first size: the largest whole multiple of 320x240 within 90% of the desktop's
// usable area, so it fits with room for the window's frame; at least 320x240.
constexpr WindowSize first_window_size(int desktop_width, int desktop_height) {
  const long long across = 9LL * desktop_width / (10 * 320);
  const long long down = 9LL * desktop_height / (10 * 240);
  long long multiple = across < down ? across : down;
  if (multiple < 1) multiple = 1;
  return {static_cast<int>(320 * multiple), static_cast<int>(240 * multiple)};
}

}  // namespace framberg
