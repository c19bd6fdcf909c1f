// Keyboard layouts in the real window: the menus take the key labelled with a digit on the
// number row and on the keypad (NumLock on or off) whatever the layout types with it, while a
// name gets exactly the letters the layout types.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "window_session.h"

namespace framberg::test {
namespace {

using namespace std::chrono_literals;

// X key codes of a PC keyboard, the same on every layout.
constexpr const char* kRow1 = "10";  // & on French, 1 on German
constexpr const char* kRow2 = "11";  // é on French
constexpr const char* kRow3 = "12";
constexpr const char* kRow4 = "13";      // ' on French, $ with Shift on German
constexpr const char* kKeyU = "34";      // ü on German
constexpr const char* kKeyMinus = "20";  // ß on German
constexpr const char* kKeyY = "29";      // z on German
constexpr const char* kPad1 = "87";
constexpr const char* kPad3 = "89";
constexpr const char* kPad4 = "83";

struct LayoutCase {
  const char* layout;
  // xdotool key commands, one screen each, from the maker's mark on.
  std::vector<std::string> keys;
  const char* name_file;
  std::string name;  // as the file holds it, in code page 437
};

class WindowLayoutsTest : public WindowTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    if (!on_path("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed (x11-xkb-utils)";
  }

  // The game in a data folder of its own. The layout is set once the game is connected: the
  // server goes back to its own keymap whenever its last client leaves.
  void start_with_layout(const std::string& layout) {
    data_ = dir_.path() / "data";
    std::filesystem::create_directories(data_);
    ChildProcess::Options options;
    options.folder = data_.string();
    options.environment = {{"DISPLAY", display_->name()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", dir_.file("config")},
                           {"ASAN_OPTIONS", without_leak_checks()}};
    options.output = dir_.file("framberg.log");
    game_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{framberg_binary(), "--data-dir", data_.string()}, options);
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (window().empty() && game_->running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window().empty()) << "no window; the game said: " << game_log();
    const std::string set = "setxkbmap -display " + display_->name() + " ";
    ASSERT_EQ(std::system((set + layout + " 2>/dev/null").c_str()), 0);
    ASSERT_NE(output_of(set + "-query").find("layout:     " + layout), std::string::npos);
  }

  std::filesystem::path data_;
};

TEST_P(WindowLayoutsTest, MenusTakeTheDigitKeysAndNamesTheLayoutsLetters) {
  const LayoutCase& c = GetParam();
  start_with_layout(c.layout);
  if (HasFatalFailure()) return;
  // The maker's mark and the title wait for SPACE once they are drawn.
  std::this_thread::sleep_for(1s);
  press("space");
  std::this_thread::sleep_for(1500ms);
  press("space");
  for (const std::string& keys : c.keys) {
    std::this_thread::sleep_for(400ms);
    press(keys);
  }
  // The last key is "4" in the main menu.
  EXPECT_EQ(game_->wait_for_exit(10s), 0) << game_log();
  EXPECT_EQ(file_bytes(data_ / c.name_file), c.name + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowLayoutsTest,
    ::testing::Values(
        // The number row types & é " ': é is 2 in the main menu, the keypad's End is 1 in the
        // settings, & and é are the name, the keypad's 3 with NumLock on goes back, ' quits.
        LayoutCase{"fr",
                   {kRow2, kPad1, std::string(kRow1) + " " + kRow2 + " Return",
                    std::string("Num_Lock ") + kPad3, kRow4},
                   "player1/name1.dat",
                   "&\x82"},
        // The number row types digits as it always did, and with Shift none: $ does not quit.
        LayoutCase{"de",
                   {std::string("shift+") + kRow4, kRow3, kPad1,
                    std::string(kKeyU) + " " + kKeyMinus + " " + kKeyY + " " + kRow1 + " Return",
                    std::string("Num_Lock ") + kPad3, std::string("Num_Lock ") + kPad4},
                   "player2/name2.dat",
                   "\x81\xE1z1"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      return std::string(info.param.layout);
    });

}  // namespace
}  // namespace framberg::test
