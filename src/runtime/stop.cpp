/*
 * Raises failures as GameStop exceptions and words a caught one for standard error or the screen.
 */
#include "runtime/stop.h"

#include <algorithm>

#include "runtime/text.h"

namespace framberg {

void stop(const std::string& message) { throw GameStop(message); }

void stop(const std::string& message, const std::string& subject) {
  throw GameStop(message, subject);
}

std::string stop_report(const GameStop& stop) {
  return stop.subject().empty() ? stop.what() : stop.subject() + ": " + stop.what();
}

void show_stop_message(Text& text, const std::string& message) {
  text.set_text_colour(15);
  // A cursor in mid-row moves down one row; on row 25 it returns to column 1 and the message
  // overwrites that row.
  if (text.column() != 1)
    text.locate_text(static_cast<float>(std::min(text.row() + 1, kTextRows)), 1);
  text.print_text(message, true);
}

}  // namespace framberg
