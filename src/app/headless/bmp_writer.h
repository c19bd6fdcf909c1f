#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/headless/output_file.h"

namespace framberg {

class Screen;

// The screen as an uncompressed 8-bit indexed BMP: the colour table is the palette as it is
// now, the pixel values are the screen's colour indices.
std::vector<std::uint8_t> encode_bmp(const Screen& screen);

// Written whole or not at all (OutputFile).
[[nodiscard]] WriteResult write_bmp(const std::string& path, const Screen& screen);

}  // namespace framberg
