#include <cstdint>
#include <span>

#include "runtime/fill_queue.h"
#include "runtime/screen.h"
#include "runtime/screen_arguments.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

constexpr std::size_t kLongestTile = 64;

// Paints runs of one fill and examines their neighbouring rows, queueing the runs that may
// carry the fill further.
class RunFiller {
 public:
  RunFiller(std::uint8_t* pixels, std::span<const std::uint8_t> row_colours, int border,
            bool zero_counts_changed, FillQueue& queue)
      : pixels_(pixels),
        row_colours_(row_colours),
        border_(border),
        zero_counts_changed_(zero_counts_changed),
        queue_(queue) {}

  void fill_from(int x, int y) {
    queue_.clear();
    if (!on_screen(x, y) || row(y)[x] == border_) {
      return;
    }
    bool changed = false;
    const int right = paint_rightwards(x, y, changed);
    const int left = paint_leftwards(x - 1, y, changed);
    examine({static_cast<std::int16_t>(left), static_cast<std::int16_t>(right),
             static_cast<std::int16_t>(y), -1});
    queue_.push(left, right, y, +1);
    while (!queue_.empty()) {
      examine(queue_.pop());
    }
  }

 private:
  std::uint8_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * kScreenWidth; }

  // Paints from column x (not a border pixel) to the right up to the pixel before the next
  // border pixel or the screen edge; returns the last column painted.
  int paint_rightwards(int x, int y, bool& changed) const {
    std::uint8_t* pixels = row(y);
    const std::uint8_t colour = colour_of_row(y);
    changed = changed || counts_changed(colour);
    for (; x < kScreenWidth && pixels[x] != border_; ++x) {
      changed = changed || pixels[x] != colour;
      pixels[x] = colour;
    }
    return x - 1;
  }

  // Paints from column x to the left in the same way; returns the first column painted
  // (x + 1 when none).
  int paint_leftwards(int x, int y, bool& changed) const {
    std::uint8_t* pixels = row(y);
    const std::uint8_t colour = colour_of_row(y);
    if (x >= 0 && pixels[x] != border_) {
      changed = changed || counts_changed(colour);
    }
    for (; x >= 0 && pixels[x] != border_; --x) {
      changed = changed || pixels[x] != colour;
      pixels[x] = colour;
    }
    return x + 1;
  }

  std::uint8_t colour_of_row(int y) const {
    return row_colours_[static_cast<std::size_t>(y) % row_colours_.size()];
  }
  bool counts_changed(std::uint8_t colour) const { return zero_counts_changed_ && colour == 0; }

  // First column from x to last that is not a border pixel, or last + 1.
  int skip_border(const std::uint8_t* pixels, int x, int last) const {
    while (x <= last && pixels[x] == border_) {
      ++x;
    }
    return x;
  }

  void examine(const FillRun& run) {
    const int y = run.row + run.direction;
    if (y < 0 || y >= kScreenHeight) {
      return;
    }
    const int direction = run.direction;
    const int last = run.right;
    const std::uint8_t* pixels = row(y);
    int x = skip_border(pixels, run.left, last);
    if (x > last) {
      return;
    }
    bool right_changed = false;
    bool left_changed = false;
    int end = paint_rightwards(x, y, right_changed);
    const int start = paint_leftwards(x - 1, y, left_changed);
    if (x - start >= 2 && left_changed) {
      queue_.push(start, x - 1, y, -direction);
    }
    if (left_changed || right_changed) {
      queue_.push(start, end, y, direction);
    }
    while (end < last) {
      x = skip_border(pixels, end + 1, last);
      if (x > last) {
        return;
      }
      bool changed = false;
      end = paint_rightwards(x, y, changed);
      if (changed) {
        queue_.push(x, end, y, direction);
      }
    }
    // A run reaching two or more columns past the examined one has a stretch whose other side
    // nobody has looked at yet.
    if (end >= last + 2) {
      queue_.push(last + 2, end, y, -direction);
    }
  }

  std::uint8_t* pixels_;
  std::span<const std::uint8_t> row_colours_;
  int border_;
  bool zero_counts_changed_;
  FillQueue& queue_;
};

}  // namespace

void Screen::fill_area(int x, int y, std::span<const std::uint8_t> row_colours, int border,
                       bool zero_counts_changed) {
  RunFiller(pixels_.data(), row_colours, border, zero_counts_changed, fill_queue_).fill_from(x, y);
}

void Screen::flood_fill(float x, float y, float fill_colour, float border_colour) {
  const std::uint8_t fill = drawing_colour(fill_colour);
  const int border = colour_argument(border_colour);
  fill_area(screen_coordinate(x), screen_coordinate(y), std::span<const std::uint8_t>(&fill, 1),
            border == -1 ? fill : border, false);
}

void Screen::tile_fill(float x, float y, std::span<const std::uint8_t> tile, float border_colour) {
  if (tile.empty() || tile.size() > kLongestTile) {
    stop(kIllegalFunctionCall);
  }
  const int border = colour_argument(border_colour);
  // Without a single fill colour, -1 has nothing to stand for.
  if (border == -1) {
    stop(kIllegalFunctionCall);
  }
  fill_area(screen_coordinate(x), screen_coordinate(y), tile, border, true);
}

}  // namespace framberg
