/*
 * Turns the screen into the bytes of a BMP file and writes them out. The encoder appends to one
 * vector in file order, headers, colour table, then pixels, so the order of the calls is the
 * format itself. The sizes in the headers come from the constants and must agree with what the
 * loops append.
 */
#include "app/headless/bmp_writer.h"

#include "hosts/common/display_colour.h"
#include "runtime/screen.h"

namespace framberg {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourTableSize = 256 * 4;
// 14 + 40 + 1024 = 1078; with 320 x 240 = 76800 pixel bytes the file has 77878.
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
// 320 is a multiple of 4, so the rows need no padding.
constexpr std::uint32_t kPixelBytes = kScreenWidth * kScreenHeight;

// Low byte first on any machine, as BMP wants it: 1078, or 0x0436, becomes 36 04.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFU));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFFU);
  put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> encode_bmp(const Screen& screen) {
  std::vector<std::uint8_t> out;
  out.reserve(kPixelOffset + kPixelBytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, kPixelOffset + kPixelBytes);
  put32(out, 0);  // reserved
  put32(out, kPixelOffset);

  put32(out, kInfoHeaderSize);
  put32(out, kScreenWidth);
  put32(out, kScreenHeight);  // positive: rows bottom-up
  put16(out, 1);              // planes
  put16(out, 8);              // bits per pixel
  put32(out, 0);              // no compression
  put32(out, kPixelBytes);
  put32(out, 0);  // no preferred resolution
  put32(out, 0);
  put32(out, 256);  // colours used
  put32(out, 0);    // all of them important

  // Four bytes an entry, blue first; kColourTableSize counts on 256 entries.
  for (const PaletteEntry& entry : screen.palette()) {
    out.push_back(eight_bit_intensity(entry.blue));
    out.push_back(eight_bit_intensity(entry.green));
    out.push_back(eight_bit_intensity(entry.red));
    out.push_back(0);
  }
  const auto& pixels = screen.pixels();
  // The last screen row goes first, to match the positive height above.
  for (int y = kScreenHeight - 1; y >= 0; --y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    out.insert(out.end(), row, row + kScreenWidth);
  }
  return out;
}

WriteResult write_bmp(const std::string& path, const Screen& screen) {
  const std::vector<std::uint8_t> bytes = encode_bmp(screen);
  OutputFile file(path);
  file.write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  return file.finish();
}

}  // namespace framberg
