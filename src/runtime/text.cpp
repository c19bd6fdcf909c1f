/*
 * Keeps a cursor counted from 1 over the text grid and draws glyphs straight into the Screen's
 * pixels. Printing picks the row, tells the observer, then draws and advances cell by cell. The
 * cursor must stay inside the grid, because Screen::at checks no bounds. The text colour is kept
 * in Screen, where drawing colour -1 uses it too.
 */
#include "runtime/text.h"

#include <cstddef>
#include <cstdint>

#include "runtime/font_cp437.h"
#include "runtime/number_format.h"
#include "runtime/print_observer.h"
#include "runtime/screen.h"
#include "runtime/screen_arguments.h"

namespace framberg {
namespace {

constexpr int kCellSize = 8;

}  // namespace

Text::Text(Screen& screen) : screen_(screen) {}

void Text::clear_screen() {
  screen_.clear();
  row_ = 1;
  column_ = 1;
}

void Text::set_text_colour(float colour) {
  screen_.set_text_colour_value(whole_in_range(colour, 0, 255));
}

void Text::locate_text(float row, float column) {
  // Both are checked before either is stored, so a refused position leaves the cursor where it
  // was.
  const int new_row = whole_in_range(row, 1, kTextRows);
  const int new_column = whole_in_range(column, 1, kTextColumns);
  row_ = new_row;
  column_ = new_column;
}

void Text::print_text(std::string_view text, bool line_end) {
  const auto cells_left = static_cast<std::size_t>(kTextColumns - column_ + 1);
  // At column 38 three cells are left, so four characters start on the next row; from column 1 a
  // long text simply runs on.
  if (text.size() > cells_left && column_ != 1) {
    next_row();
  }
  if (observer_ != nullptr) observer_->on_print(row_, column_, colour(), text);
  for (const char character : text) {
    draw_glyph(static_cast<unsigned char>(character));
    // The wrap comes right after column 40, so 40 characters printed from row 1 with a line end
    // leave the cursor on row 3.
    if (++column_ > kTextColumns) {
      next_row();
    }
  }
  if (line_end) {
    next_row();
  }
}

void Text::print_text(float number, bool line_end) { print_text(format_number(number), line_end); }

void Text::reset() {
  row_ = 1;
  column_ = 1;
  screen_.set_text_colour_value(15);
}

int Text::colour() const { return screen_.text_colour(); }

void Text::next_row() {
  column_ = 1;
  // The game never goes below the last row; should it try, the cursor stays there instead of
  // scrolling the picture away.
  if (row_ < kTextRows) {
    ++row_;
  }
}

void Text::draw_glyph(unsigned char code) {
  const Glyph& glyph = FontTable[code];
  const auto ink = static_cast<std::uint8_t>(colour());
  const int left = kCellSize * (column_ - 1);
  const int top = kCellSize * (row_ - 1);
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      // Bit 7 is the leftmost pixel; clear bits paint colour 0, so a glyph replaces what its cell
      // held.
      const bool set = (glyph[y] & (0x80U >> x)) != 0;
      screen_.at(left + x, top + y) = set ? ink : std::uint8_t{0};
    }
  }
}

}  // namespace framberg
