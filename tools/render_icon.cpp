// framberg-render-icon: writes the game's icon (app/game_icon.h, the picture the window shows
// too) at one size, as the desktop icon.
//
//   framberg-render-icon OUTPUT.png SIZE    (SIZE a multiple of 16, at most 1024)
//
// The PNG is written by hand, uncompressed, so the build needs no image library.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/game_icon.h"

namespace {

constexpr int kLargestSize = 1024;

using Bytes = std::vector<std::uint8_t>;

std::uint32_t crc32(const Bytes& bytes, std::size_t begin) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = begin; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

std::uint32_t adler32(const Bytes& bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void put_u32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(Bytes& png, std::string_view type, const Bytes& data) {
  put_u32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t crc_begin = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  put_u32(png, crc32(png, crc_begin));
}

// A zlib stream of "stored" deflate blocks: no compression, at most 65535 bytes a block.
Bytes zlib_stored(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  std::size_t pos = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - pos, 65535);
    const bool last = pos + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
               raw.begin() + static_cast<std::ptrdiff_t>(pos + length));
    pos += length;
  } while (pos < raw.size());
  put_u32(out, adler32(raw));
  return out;
}

// An 8-bit RGB PNG of the icon; its pixels are opaque.
Bytes encode_png(const framberg::WindowIcon& icon) {
  const int side = icon.side;
  Bytes raw;
  for (int y = 0; y < side; ++y) {
    raw.push_back(0);  // filter type: none
    for (int x = 0; x < side; ++x) {
      const std::uint32_t argb = icon.pixels[static_cast<std::size_t>(y * side + x)];
      raw.insert(raw.end(),
                 {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                  static_cast<std::uint8_t>(argb)});
    }
  }
  Bytes header;
  put_u32(header, static_cast<std::uint32_t>(side));
  put_u32(header, static_cast<std::uint32_t>(side));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  put_chunk(png, "IHDR", header);
  put_chunk(png, "IDAT", zlib_stored(raw));
  put_chunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[2]) : 0;
  if (size <= 0 || size > kLargestSize || size % framberg::kIconScreenSide != 0) {
    std::cerr << "usage: framberg-render-icon OUTPUT.png SIZE (a multiple of "
              << framberg::kIconScreenSide << ", at most " << kLargestSize << ")\n";
    return 2;
  }
  const Bytes png = encode_png(framberg::game_icon(size));
  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) {
    std::cerr << "framberg-render-icon: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
