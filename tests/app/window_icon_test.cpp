// The window's own icon, as a desktop reads it from the window (_NET_WM_ICON): the package's
// icon of that size, pixel for pixel, so that the task bar shows the same jumper as the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "window_reference.h"
#include "window_session.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;

// One icon of the property: its side and its pixels, 0xAARRGGBB row by row.
struct Icon {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// The property holds icons one after another, each its width, its height and its pixels.
std::vector<Icon> icons_of(const std::vector<std::uint32_t>& property) {
  std::vector<Icon> icons;
  std::size_t at = 0;
  while (at + 2 <= property.size()) {
    Icon icon{property[at], property[at + 1], {}};
    const std::size_t count = std::size_t{icon.width} * icon.height;
    at += 2;
    if (property.size() - at < count) break;
    icon.pixels.assign(property.begin() + static_cast<std::ptrdiff_t>(at),
                       property.begin() + static_cast<std::ptrdiff_t>(at + count));
    at += count;
    icons.push_back(std::move(icon));
  }
  return icons;
}

// The package's icon of that side as opaque 0xAARRGGBB, read by ImageMagick; empty if there is
// none.
std::vector<std::uint32_t> package_icon(std::uint32_t side, const fs::path& work) {
  const fs::path png = fs::path(FRAMBERG_BINARY_DIR) / "icons" /
                       (std::to_string(side) + "x" + std::to_string(side)) / "framberg-leapers.png";
  const fs::path raw = work / "icon.rgb";
  if (!fs::exists(png) ||
      std::system(("convert " + png.string() + " -depth 8 rgb:" + raw.string()).c_str()) != 0) {
    return {};
  }
  const std::string bytes = test::file_bytes(raw);
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const auto byte = [&bytes](std::size_t at) {
      return std::uint32_t{static_cast<unsigned char>(bytes[at])};
    };
    pixels.push_back(0xFF000000U | byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2));
  }
  return pixels;
}

class WindowIconTest : public test::WindowTest {
 protected:
  // _NET_WM_ICON of the game's window as its numbers; empty if it has none.
  std::vector<std::uint32_t> icon_property() const {
    std::istringstream said(test::output_of("DISPLAY=" + display_->name() + " xprop -id " +
                                            window() + " -notype -f _NET_WM_ICON 32c '=$0+' " +
                                            "_NET_WM_ICON 2>/dev/null"));
    std::vector<std::uint32_t> numbers;
    std::string word;
    if (!std::getline(said, word, '=') || word != "_NET_WM_ICON") return numbers;
    for (unsigned long number = 0; said >> number;) {
      numbers.push_back(static_cast<std::uint32_t>(number));
      said.ignore(1);  // the comma
    }
    return numbers;
  }
};

TEST_F(WindowIconTest, TheWindowShowsThePackagesIcon) {
  test::write_default_profiles(dir_.path());
  ASSERT_NO_FATAL_FAILURE(start_game());
  // The icon comes a moment after the window: once the picture's way of drawing is set up.
  std::vector<Icon> icons;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       icons.empty() && game_->running() && std::chrono::steady_clock::now() < until;) {
    icons = icons_of(icon_property());
    if (icons.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(icons.empty()) << "the window has no _NET_WM_ICON";
  for (const Icon& icon : icons) {
    SCOPED_TRACE(std::to_string(icon.width) + "x" + std::to_string(icon.height));
    EXPECT_EQ(icon.width, icon.height);
    const std::vector<std::uint32_t> expected = package_icon(icon.width, dir_.path());
    ASSERT_FALSE(expected.empty()) << "the package has no icon of this size";
    EXPECT_TRUE(icon.pixels == expected) << "the window's icon is not the package's";
  }
}

}  // namespace
}  // namespace framberg
