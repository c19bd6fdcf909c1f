#pragma once

#include <string>
#include <string_view>

namespace framberg {

class Screen;
class PrintObserver;

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 40;

// The 40x25 grid of 8x8 text cells drawn into the screen, its cursor and its text colour.
// Characters are code page 437 bytes.
class Text {
 public:
  explicit Text(Screen& screen);

  // Every pixel 0, cursor to row 1, column 1; palette and text colour unchanged.
  void clear_screen();
  void set_text_colour(float colour);
  void locate_text(float row, float column);
  void print_text(std::string_view text, bool line_end);
  void print_text(float number, bool line_end);
  // Cursor back to row 1, column 1 and text colour 15 (open_screen).
  void reset();
  // From now on every print_text call is told to `observer` (none: to nobody).
  void observe_prints(PrintObserver* observer) { observer_ = observer; }

  int row() const { return row_; }
  int column() const { return column_; }
  int colour() const;

 private:
  void next_row();
  void draw_glyph(unsigned char code);

  Screen& screen_;
  PrintObserver* observer_ = nullptr;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace framberg
