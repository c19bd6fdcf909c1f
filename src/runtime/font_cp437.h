#pragma once

#include <array>
#include <cstdint>

namespace framberg {

// One 8x8 glyph: its rows from top to bottom, bit 7 of each row the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// The standard IBM PC 8x8 glyphs of code page 437, indexed by character code.
extern const std::array<Glyph, 256> FontTable;

}  // namespace framberg
