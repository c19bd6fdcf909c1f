#pragma once

#include <string_view>

namespace framberg {

// Told of every print_text call, for those who keep a transcript of the game's text: where its
// first character went, in which colour, and its text. A host that keeps the game's clock also
// counts a print as the game asking something of it.
class PrintObserver {
 public:
  virtual ~PrintObserver() = default;
  virtual void on_print(int row, int column, int colour, std::string_view text) = 0;
};

}  // namespace framberg
