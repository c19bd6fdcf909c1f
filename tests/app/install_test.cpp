// What the install adds around the programs: the icon drawn at build time, the launcher that the
// desktop entry starts, and the entry itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/default_palette.h"
#include "platform/display_colour.h"
#include "platform/screen.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace framberg::test {
namespace {

namespace fs = std::filesystem;

std::uint32_t big_endian(const std::string& bytes, std::size_t pos) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[pos + i]);
  return value;
}

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1u ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
  }
  return ~crc;
}

std::uint32_t adler32(const std::string& bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : bytes) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// The pixels of an 8-bit RGB PNG whose image data is stored uncompressed, as the render tool
// writes it; every checksum is verified on the way.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string rgb;  // row by row, three bytes a pixel
  std::string pixel(std::uint32_t x, std::uint32_t y) const {
    return rgb.substr((static_cast<std::size_t>(y) * width + x) * 3, 3);
  }
};

Picture decode_stored_png(const std::string& png) {
  Picture picture;
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::string zlib;
  for (std::size_t pos = 8; pos + 12 <= png.size();) {
    const std::uint32_t length = big_endian(png, pos);
    const std::string type = png.substr(pos + 4, 4);
    const std::string data = png.substr(pos + 8, length);
    EXPECT_EQ(big_endian(png, pos + 8 + length), crc32(type + data)) << type;
    if (type == "IHDR") {
      picture.width = big_endian(data, 0);
      picture.height = big_endian(data, 4);
      EXPECT_EQ(data.substr(8), std::string("\x08\x02\x00\x00\x00", 5));  // 8-bit RGB
    }
    if (type == "IDAT") zlib += data;
    pos += 12 + length;
  }
  std::string filtered;
  bool last = false;
  std::size_t pos = 2;
  while (!last && pos + 5 <= zlib.size()) {
    last = (zlib[pos] & 1) != 0;
    EXPECT_EQ(zlib[pos] & 6, 0) << "a stored block";
    const std::size_t length = static_cast<std::uint8_t>(zlib[pos + 1]) |
                               static_cast<std::size_t>(static_cast<std::uint8_t>(zlib[pos + 2]))
                                   << 8;
    filtered += zlib.substr(pos + 5, length);
    pos += 5 + length;
  }
  EXPECT_TRUE(last);
  EXPECT_EQ(big_endian(zlib, pos), adler32(filtered));
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  EXPECT_EQ(filtered.size(), (row + 1) * picture.height);
  for (std::size_t at = 0; at + row < filtered.size(); at += row + 1) {
    EXPECT_EQ(filtered[at], 0) << "no filter";
    picture.rgb += filtered.substr(at + 1, row);
  }
  return picture;
}

// The display colour of a palette index, as the icon shows it.
std::string display_rgb(int colour) {
  const PaletteEntry& entry = default_palette()[static_cast<std::size_t>(colour)];
  std::string rgb;
  for (const std::uint8_t c : {entry.red, entry.green, entry.blue}) {
    rgb += static_cast<char>(eight_bit_intensity(c));
  }
  return rgb;
}

class RenderIconTest : public ::testing::TestWithParam<int> {};

// The icon shows the start figure from screen (1,54), one screen pixel to a size/16 square.
TEST_P(RenderIconTest, DrawsTheStartFigureScaledUp) {
  const int size = GetParam();
  const std::uint32_t scale = static_cast<std::uint32_t>(size) / 16;
  TemporaryDirectory dir;
  const ProgramRun run =
      run_in(dir.path(), quoted(FRAMBERG_RENDER_ICON_BIN) + " icon.png " + std::to_string(size));
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture icon = decode_stored_png(file_bytes(dir.path() / "icon.png"));
  ASSERT_EQ(icon.width, static_cast<std::uint32_t>(size));
  ASSERT_EQ(icon.height, static_cast<std::uint32_t>(size));

  struct Spot {
    std::uint32_t screen_x, screen_y;
    int colour;
  };
  // Sky, the middle of the head (suit), the torso (bib), the skis.
  for (const Spot spot : {Spot{1, 54, 53}, Spot{11, 56, 40}, Spot{9, 60, 44}, Spot{5, 65, 24}}) {
    const std::uint32_t x = (spot.screen_x - 1) * scale;
    const std::uint32_t y = (spot.screen_y - 54) * scale;
    EXPECT_EQ(icon.pixel(x, y), display_rgb(spot.colour)) << spot.screen_x << "," << spot.screen_y;
    EXPECT_EQ(icon.pixel(x + scale - 1, y + scale - 1), display_rgb(spot.colour));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderIconTest, ::testing::Values(16, 256));

TEST(RenderIcon, RefusesASizeThatIsNotAWholeMultipleOfTheFigure) {
  TemporaryDirectory dir;
  const ProgramRun run = run_in(dir.path(), quoted(FRAMBERG_RENDER_ICON_BIN) + " icon.png 50");
  EXPECT_NE(run.status, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "icon.png"));
}

// The launcher, installed next to a stand-in game that reports where it was started.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin);
    fs::copy_file(fs::path(FRAMBERG_SOURCE_DIR) / "tools/framberg-leapers.sh",
                  bin / "framberg-leapers");
    put_file_bytes(bin / "framberg", "#!/bin/sh\npwd\n");
    fs::permissions(bin / "framberg", fs::perms::owner_exec, fs::perm_options::add);
  }
  ProgramRun launch(const std::string& environment) {
    return run_in(dir.path(), "env -u XDG_DATA_HOME HOME=" + quoted(home.string()) + " " +
                                  environment + " sh " +
                                  quoted((bin / "framberg-leapers").string()));
  }

  TemporaryDirectory dir;
  // Blanks in the paths must survive the script's quoting.
  fs::path bin = dir.path() / "install prefix/bin";
  fs::path home = dir.path() / "home dir";
};

TEST_F(LauncherTest, StartsTheGameInTheDataFolderAndCreatesIt) {
  struct Case {
    std::string environment;
    fs::path data_folder;
  };
  const fs::path data_home = dir.path() / "data home";
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME=" + quoted(data_home.string()), data_home / "framberg-leapers"},
      {"", home / ".local/share/framberg-leapers"},
      {"XDG_DATA_HOME=", home / ".local/share/framberg-leapers"},
      {"XDG_DATA_HOME=relative", home / ".local/share/framberg-leapers"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = launch(c.environment);
    EXPECT_EQ(run.status, 0) << c.environment << run.err;
    EXPECT_EQ(run.out, c.data_folder.string() + "\n") << c.environment;
    EXPECT_TRUE(fs::is_directory(c.data_folder)) << c.environment;
  }
}

TEST(DesktopEntry, NamesTheGameItsIconAndTheLauncher) {
  std::istringstream text(
      file_bytes(fs::path(FRAMBERG_SOURCE_DIR) / "tools/framberg-leapers.desktop.in"));
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "[Desktop Entry]");
  std::map<std::string, std::string> keys;
  while (std::getline(text, line)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  const std::map<std::string, std::string> expected = {
      {"Type", "Application"},
      {"Name", "FRAMBERG LEAPERS"},
      {"Icon", "framberg-leapers"},
      {"Terminal", "false"},
      {"Categories", "Game;SportsGame;"},
      {"Exec", "\"@FRAMBERG_LAUNCHER@\""},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(keys[key], value) << key;
  EXPECT_FALSE(keys["Comment"].empty());
}

}  // namespace
}  // namespace framberg::test
