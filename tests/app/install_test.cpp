// What the install adds around the programs: the icon drawn at build time, the desktop entry that
// starts the game, and the manual pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/display_colour.h"
#include "program_run.h"
#include "runtime/default_palette.h"
#include "runtime/screen.h"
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

// tools/play.sh builds the game alone, with the game's packages only, and starts it, with its
// arguments, where it was started: the game finds its data folder itself (data_folder_test.cpp).
// A stand-in for the setup it sources, which notes what it is asked to install and build, and for
// the game, which reports where it was started and with what.
TEST(PlayScript, StartsTheBuiltGameWithItsArgumentsAndMakesNoFolder) {
  TemporaryDirectory dir;
  const fs::path tools = dir.path() / "tools";
  const fs::path start = dir.path() / "start dir";
  for (const fs::path& folder : {tools, start, dir.path() / "build"}) {
    fs::create_directories(folder);
  }
  fs::copy_file(fs::path(FRAMBERG_SOURCE_DIR) / "tools/play.sh", tools / "play.sh");
  const fs::path asked = dir.path() / "asked";
  put_file_bytes(tools / "setup.sh",
                 "repo_root=" + quoted(dir.path().string()) +
                     "\ngame_packages=(game-dev)\nbuild_packages=(game-dev test-dev)\n"
                     "install_packages() { echo \"install $*\" >>" +
                     quoted(asked.string()) +
                     "; }\n"
                     "build_quietly() { echo \"build $2\" >>" +
                     quoted(asked.string()) + "; }\n");
  const fs::path game = dir.path() / "build/framberg";
  put_file_bytes(game, "#!/bin/sh\npwd\nprintf '[%s]' \"$@\"\n");
  fs::permissions(game, fs::perms::owner_exec, fs::perm_options::add);
  const fs::path home = dir.path() / "home";
  const ProgramRun run =
      run_in(start, "env HOME=" + quoted(home.string()) + " bash " +
                        quoted((tools / "play.sh").string()) + " --data-dir 'a b'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, start.string() + "\n[--data-dir][a b]");
  EXPECT_EQ(file_bytes(asked), "install game-dev\nbuild framberg\n");
  EXPECT_TRUE(fs::is_empty(start));
  EXPECT_FALSE(fs::exists(home));
}

// The arguments of a desktop entry's Exec value as a desktop reads them: the string escapes
// first, then the quoting, where " ` $ and \ need a backslash; nothing if the value breaks a
// rule. This entry uses no field codes, so a % must be doubled.
std::optional<std::vector<std::string>> exec_arguments(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      if (++i == value.size()) return std::nullopt;
      const std::map<char, char> escapes = {
          {'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'\\', '\\'}};
      const auto found = escapes.find(value[i]);
      if (found == escapes.end()) return std::nullopt;
      text += found->second;
    } else if (value[i] == '%') {
      if (++i == value.size() || value[i] != '%') return std::nullopt;
      text += '%';
    } else {
      text += value[i];
    }
  }
  const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::vector<std::string> arguments;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i == text.size()) return std::nullopt;
        if (text[i] == '"') break;
        if (text[i] == '`' || text[i] == '$') return std::nullopt;
        if (text[i] == '\\') {
          if (++i == text.size() || std::string("\"`$\\").find(text[i]) == std::string::npos) {
            return std::nullopt;
          }
        }
        argument += text[i];
      }
      ++i;
      if (i < text.size() && text[i] != ' ') return std::nullopt;
    } else {
      for (; i < text.size() && text[i] != ' '; ++i) {
        if (reserved.find(text[i]) != std::string::npos) return std::nullopt;
        argument += text[i];
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> desktop_keys(const std::string& entry) {
  std::istringstream text(entry);
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "[Desktop Entry]");
  std::map<std::string, std::string> keys;
  while (std::getline(text, line)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

TEST(DesktopEntry, NamesTheGameAndItsIcon) {
  std::map<std::string, std::string> keys =
      desktop_keys(file_bytes(fs::path(FRAMBERG_SOURCE_DIR) / "tools/framberg-leapers.desktop.in"));
  const std::map<std::string, std::string> expected = {
      {"Type", "Application"},
      {"Name", "FRAMBERG LEAPERS"},
      {"Icon", "framberg-leapers"},
      {"Terminal", "false"},
      {"Categories", "Game;SportsGame;"},
      {"Exec", "@FRAMBERG_EXEC@"},
      // The class SDL gives the window (xprop WM_CLASS): the program's name.
      {"StartupWMClass", "framberg"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(keys[key], value) << key;
  EXPECT_FALSE(keys["Comment"].empty());
}

// Installed into a prefix with the characters that mean something in an Exec value, the entry
// still starts the game itself: its Exec reads back as the game's path alone. (A backslash is
// escaped too, but CMake cannot install into a prefix that has one; one with a % is refused,
// below.) The manual pages and the
// metainfo go with it; the Debian package's own layout (usr/games, gzipped pages) does not.
TEST(DesktopEntry, ExecNamesTheGameInAnyPrefix) {
  if (!fs::exists(fs::path(FRAMBERG_HEADLESS_BIN).parent_path() / "framberg")) {
    GTEST_SKIP() << "framberg is not built (FRAMBERG_BUILD_SDL=OFF): no desktop entry";
  }
  TemporaryDirectory dir;
  const fs::path prefix = dir.path() / "odd $HOME ${x} `id` \"q\" 'a';&|<>~*?#() \ts";
  const ProgramRun install =
      run_in(dir.path(), "env -u DESTDIR " + quoted(FRAMBERG_CMAKE_COMMAND) + " --install " +
                             quoted(FRAMBERG_BINARY_DIR) + " --prefix " + quoted(prefix.string()));
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const std::string app_id = FRAMBERG_APP_ID;
  const fs::path entry = prefix / "share/applications" / (app_id + ".desktop");
  const std::string exec = desktop_keys(file_bytes(entry))["Exec"];
  const fs::path game = prefix / "bin/framberg";
  EXPECT_EQ(exec_arguments(exec), std::vector<std::string>{game.string()}) << exec;
  EXPECT_TRUE(fs::exists(game));
  EXPECT_FALSE(fs::exists(prefix / "bin/framberg-leapers")) << "no launcher any more";
  for (const char* page : {"framberg.6", "framberg-headless.6"}) {
    EXPECT_EQ(file_bytes(prefix / "share/man/man6" / page),
              file_bytes(fs::path(FRAMBERG_SOURCE_DIR) / "docs" / page))
        << page;
  }
  EXPECT_TRUE(fs::exists(prefix / "share/metainfo" / (app_id + ".metainfo.xml")));
  EXPECT_FALSE(fs::exists(prefix / "games"));
  EXPECT_FALSE(fs::exists(prefix / "share/man/man6/framberg.6.gz"));
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    const ProgramRun check = run_in(dir.path(), "desktop-file-validate " + quoted(entry.string()));
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out + check.err, "") << exec;
  }
  // GLib's launcher reads the entry as a desktop does, and looks for the program before it
  // starts it; a stand-in takes the game's place, which needs a display.
  if (std::system("command -v gio >/dev/null 2>&1") == 0) {
    put_file_bytes(game, "#!/bin/sh\n");
    fs::permissions(game, fs::perms::owner_all);
    const ProgramRun launch = run_in(dir.path(), "gio launch " + quoted(entry.string()));
    EXPECT_EQ(launch.status, 0) << launch.out << launch.err;
  }
}

// A desktop launcher looks for Exec's program before it undoes %%, so no entry starts a game
// whose path has a %: such a prefix is refused by name, whether set when configuring or given to
// cmake --install, and nothing is installed.
TEST(DesktopEntry, APrefixWithAPercentSignIsRefused) {
  if (!fs::exists(fs::path(FRAMBERG_HEADLESS_BIN).parent_path() / "framberg")) {
    GTEST_SKIP() << "framberg is not built (FRAMBERG_BUILD_SDL=OFF): no desktop entry";
  }
  TemporaryDirectory dir;
  const fs::path prefix = dir.path() / "100%f";
  const std::string cmake = "env -u DESTDIR " + quoted(FRAMBERG_CMAKE_COMMAND);
  const std::pair<const char*, std::string> kWays[] = {
      {"configure", cmake + " -S " + quoted(FRAMBERG_SOURCE_DIR) + " -B scratch-build" +
                        " -DCMAKE_INSTALL_PREFIX=" + quoted(prefix.string())},
      {"install", cmake + " --install " + quoted(FRAMBERG_BINARY_DIR) + " --prefix " +
                      quoted(prefix.string())},
  };
  for (const auto& [way, command] : kWays) {
    SCOPED_TRACE(way);
    const ProgramRun run = run_in(dir.path(), command);
    EXPECT_NE(run.status, 0);
    // CMake wraps a long message at its spaces.
    std::string message;
    std::istringstream words(run.err);
    for (std::string word; words >> word;) message += word + ' ';
    // Appended, not added to a literal: GCC 12 warns falsely about that form (-Wrestrict).
    const std::string said = std::string("\"").append(prefix.string()).append("\" has a %");
    EXPECT_NE(message.find(said), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(prefix));
  }
}

}  // namespace
}  // namespace framberg::test
