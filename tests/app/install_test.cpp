// What the install adds around the programs: the icon drawn at build time, the launcher that the
// desktop entry starts, and the entry itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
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

// The two ways to start the game in the player's data folder: the installed launcher, next to a
// stand-in game that reports where it was started, and tools/play.sh, with a stand-in for the
// setup it sources. Both find the folder alike.
struct Starter {
  const char* name;
  const char* shell;
};

void PrintTo(const Starter& starter, std::ostream* out) { *out << starter.name; }

class LauncherTest : public ::testing::TestWithParam<Starter> {
 protected:
  void SetUp() override {
    fs::create_directories(bin);
    fs::create_directories(tools);
    fs::create_directories(dir.path() / "build");
    fs::create_directories(database);
    fs::copy_file(fs::path(FRAMBERG_SOURCE_DIR) / "tools/framberg-leapers.sh",
                  bin / "framberg-leapers");
    fs::copy_file(fs::path(FRAMBERG_SOURCE_DIR) / "tools/play.sh", tools / "play.sh");
    put_file_bytes(tools / "setup.sh", "repo_root=" + quoted(dir.path().string()) +
                                           "\nbuild_packages=()\n"
                                           "install_packages() { :; }\n"
                                           "configure_and_build() { :; }\n");
    for (const fs::path& game : {bin / "framberg", dir.path() / "build/framberg"}) {
      executable(game, "#!/bin/sh\npwd\n");
    }
    // The user database as getent shows it: this account's entry, or none when asked so.
    executable(database / "getent",
               "#!/bin/sh\n"
               "[ -z \"$NO_ACCOUNT\" ] && [ \"$1\" = passwd ] &&\n"
               "  { [ \"$2\" = \"$(id -u)\" ] || [ \"$2\" = \"$(id -un)\" ]; } || exit 2\n"
               "echo \"player:x:$(id -u):$(id -g):Player:" +
                   account_home.string() + ":/bin/sh\"\n");
  }
  static void executable(const fs::path& file, const std::string& text) {
    put_file_bytes(file, text);
    fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
  }
  // Starts it with the variables that `environment` assigns, and HOME set to `home` unless
  // told to leave it unset.
  ProgramRun launch(const std::string& environment, bool with_home = true) {
    const fs::path script =
        std::string(GetParam().name) == "launcher" ? bin / "framberg-leapers" : tools / "play.sh";
    return run_in(dir.path(), "env -u XDG_DATA_HOME -u NO_ACCOUNT " +
                                  (with_home ? "HOME=" + quoted(home.string()) : "-u HOME") +
                                  " PATH=" + quoted(database.string()) + ":\"$PATH\" " +
                                  environment + " " + GetParam().shell + " " +
                                  quoted(script.string()));
  }

  TemporaryDirectory dir;
  // Blanks in the paths must survive the scripts' quoting.
  fs::path bin = dir.path() / "install prefix/bin";
  fs::path tools = dir.path() / "tools";
  fs::path database = dir.path() / "user database";
  fs::path home = dir.path() / "home dir";
  fs::path account_home = dir.path() / "account home";
};

TEST_P(LauncherTest, StartsTheGameInTheDataFolderAndCreatesIt) {
  struct Case {
    std::string environment;
    bool with_home;
    fs::path data_folder;
  };
  const fs::path data_home = dir.path() / "data home";
  const std::string absolute = "XDG_DATA_HOME=" + quoted(data_home.string());
  const std::vector<Case> cases = {
      {absolute, true, data_home / "framberg-leapers"},
      {"", true, home / ".local/share/framberg-leapers"},
      {"XDG_DATA_HOME=", true, home / ".local/share/framberg-leapers"},
      {"XDG_DATA_HOME=relative", true, home / ".local/share/framberg-leapers"},
      // Without HOME, as a service or `env -i` starts it: the account's home folder.
      {"", false, account_home / ".local/share/framberg-leapers"},
      {"HOME=", true, account_home / ".local/share/framberg-leapers"},
      {"XDG_DATA_HOME=relative", false, account_home / ".local/share/framberg-leapers"},
      {absolute, false, data_home / "framberg-leapers"},
  };
  for (const Case& c : cases) {
    const std::string label = c.environment + (c.with_home ? "" : " without HOME");
    const ProgramRun run = launch(c.environment, c.with_home);
    EXPECT_EQ(run.status, 0) << label << run.err;
    EXPECT_EQ(run.out, c.data_folder.string() + "\n") << label;
    EXPECT_TRUE(fs::is_directory(c.data_folder)) << label;
  }
}

TEST_P(LauncherTest, WithoutHomeOrAccountSaysSoAndStartsNothing) {
  const ProgramRun run = launch("NO_ACCOUNT=1", false);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "") << "the game was started";
  EXPECT_NE(run.err.find("HOME is not set"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(BothStarters, LauncherTest,
                         ::testing::Values(Starter{"launcher", "sh"}, Starter{"play", "bash"}),
                         [](const ::testing::TestParamInfo<Starter>& info) {
                           return std::string(info.param.name);
                         });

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

TEST(DesktopEntry, NamesTheGameItsIconAndTheLauncher) {
  std::map<std::string, std::string> keys =
      desktop_keys(file_bytes(fs::path(FRAMBERG_SOURCE_DIR) / "tools/framberg-leapers.desktop.in"));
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

// Installed into a prefix with the characters that mean something in an Exec value, the entry
// still starts the launcher: its Exec reads back as the launcher's path alone. (A backslash is
// escaped too, but CMake cannot install into a prefix that has one.)
TEST(DesktopEntry, ExecNamesTheLauncherInAnyPrefix) {
  if (!fs::exists(fs::path(FRAMBERG_HEADLESS_BIN).parent_path() / "framberg")) {
    GTEST_SKIP() << "framberg is not built (FRAMBERG_BUILD_SDL=OFF): no desktop entry";
  }
  TemporaryDirectory dir;
  const fs::path prefix = dir.path() / "odd %f 100%% $HOME ${x} `id` \"q\" 'a';&|<>~*?#() \ts";
  const ProgramRun install =
      run_in(dir.path(), "env -u DESTDIR " + quoted(FRAMBERG_CMAKE_COMMAND) + " --install " +
                             quoted(FRAMBERG_BINARY_DIR) + " --prefix " + quoted(prefix.string()));
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path entry = prefix / "share/applications/framberg-leapers.desktop";
  const std::string exec = desktop_keys(file_bytes(entry))["Exec"];
  const fs::path launcher = prefix / "bin/framberg-leapers";
  EXPECT_EQ(exec_arguments(exec), std::vector<std::string>{launcher.string()}) << exec;
  EXPECT_TRUE(fs::exists(launcher));
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    const ProgramRun check = run_in(dir.path(), "desktop-file-validate " + quoted(entry.string()));
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out + check.err, "") << exec;
  }
}

}  // namespace
}  // namespace framberg::test
