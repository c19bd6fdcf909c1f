// settings.cfg with the real window under a virtual X server: what the player changes by the host
// keys and by resizing is kept and used at the next start; a line the game cannot use is named on
// standard error and the game still starts; an option wins for its run and is not kept.
#include "hosts/common/window_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/window_settings.h"
#include "window_session.h"

#ifdef FRAMBERG_HAVE_XLIB
namespace framberg::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WindowSettingsTest : public WindowTest {
 protected:
  fs::path settings_file() const { return config_home() / "framberg-leapers/settings.cfg"; }
  std::string settings() const { return file_bytes(settings_file()); }

  // The game's window by its process, whatever its title says.
  std::string any_window() const {
    const std::string found = output_of(xdotool("search --name '^FRAMBERG LEAPERS'"));
    return found.substr(0, found.find('\n'));
  }
  std::string title() const { return output_of(xdotool("getwindowname " + any_window())); }
  // "WxH" of the game's window.
  std::string size() const {
    const std::string geometry = output_of(xdotool("getwindowgeometry " + any_window()));
    const std::size_t at = geometry.find("Geometry: ");
    return at == std::string::npos ? geometry : geometry.substr(at + 10);
  }
  // Polls until `done` holds, for at most 20 s; whether it came to hold.
  template <typename Done>
  static bool eventually(Done done) {
    for (const auto until = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms)) {
      if (done()) return true;
    }
    return done();
  }
  bool settings_end_with(const std::string& lines) const { return settings().ends_with(lines); }
  // Closes the window once the title shows no notice, and waits for the game to end.
  void end_game() {
    ASSERT_TRUE(eventually([&] { return !window().empty(); })) << title();
    ASSERT_TRUE(close_window().has_value());
    ASSERT_FALSE(game_->running()) << game_log();
  }
};

TEST_F(WindowSettingsTest, WhatThePlayerChangesIsKeptForTheNextRun) {
  start_game();
  ASSERT_EQ(size(), std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight));
  press("F11");
  ASSERT_TRUE(eventually([&] { return size() == "960x720"; })) << size();
  ASSERT_EQ(std::system(xdotool("windowsize " + any_window() + " 800 600").c_str()), 0);
  ASSERT_TRUE(eventually([&] { return size() == "800x600"; })) << size();
  // Down twice, the next scale, mute: the title says each, then goes back.
  press("F9 F9");
  ASSERT_TRUE(eventually([&] { return title() == "FRAMBERG LEAPERS - volume 80"; })) << title();
  press("F7");
  const std::string scale(scale_name(next_scale(kDefaultScale)));
  ASSERT_TRUE(eventually([&] { return title() == "FRAMBERG LEAPERS - scale " + scale; }))
      << title();
  press("F8");
  ASSERT_TRUE(eventually([&] { return title() == "FRAMBERG LEAPERS - volume 80, muted"; }))
      << title();
  const std::string kept =
      "display = window\nwindow_size = 800x600\nscale = " + scale + "\nvolume = 80\nmute = on\n";
  EXPECT_TRUE(eventually([&] { return settings_end_with(kept); })) << settings();
  EXPECT_TRUE(settings().starts_with("# ")) << "it says what it is";
  ASSERT_TRUE(eventually([&] { return title() == "FRAMBERG LEAPERS"; })) << title();
  end_game();
  EXPECT_TRUE(settings_end_with(kept)) << settings();
  // Only the file itself stands in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(settings_file().parent_path()),
                          fs::directory_iterator()),
            1);

  start_game();
  EXPECT_EQ(size(), "800x600") << "a window at the size it was left";
  EXPECT_EQ(game_log().find("settings.cfg:"), std::string::npos) << game_log();
  end_game();
  EXPECT_TRUE(settings_end_with(kept)) << "nothing changed, nothing written: " << settings();
}

// A window made smaller than a whole 320x240 (a window manager keeps it from that; without one
// nothing does) is kept at 320x240: a size the next start takes back.
TEST_F(WindowSettingsTest, TheWindowIsNeverSmallerThanTheWholePicture) {
  start_game();
  press("F11");
  ASSERT_TRUE(eventually([&] { return size() == "960x720"; })) << size();
  ASSERT_EQ(std::system(xdotool("windowsize " + any_window() + " 200 100").c_str()), 0);
  EXPECT_TRUE(eventually([&] {
    return settings().find("window_size = 320x240\n") != std::string::npos;
  })) << settings();
  end_game();
  start_game();
  EXPECT_EQ(size(), "320x240");
  EXPECT_EQ(game_log().find("settings.cfg:"), std::string::npos) << game_log();
  end_game();
}

TEST_F(WindowSettingsTest, ABadLineIsNamedAndAnOptionWinsOnlyForItsRun) {
  fs::create_directories(settings_file().parent_path());
  put_file_bytes(settings_file(),
                 "display = window\nwindow_size = 640x480\nvolme = 3\nvolume = 50\n"
                 "scale = \x1b[2J\nno equals sign\n");
  start_game({"--fullscreen", "--volume", "20"});
  const std::string path = settings_file().string();
  for (const std::string& warning :
       {"framberg: " + path + ":3: unknown key, line left out: volme = 3\n",
        "framberg: " + path + ":5: bad value, line left out: scale = \\x1B[2J\n",
        "framberg: " + path + ":6: no \"=\" in the line, line left out: no equals sign\n"}) {
    EXPECT_NE(game_log().find(warning), std::string::npos) << warning << game_log();
  }
  EXPECT_EQ(size(), std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight))
      << "--fullscreen wins over display = window";
  // The volume goes up from the option's 20; full screen, not changed, is not kept; the lines the
  // game could not use stay as the player wrote them.
  press("F10");
  EXPECT_TRUE(eventually([&] {
    return settings() ==
           "display = window\nwindow_size = 640x480\nvolme = 3\nvolume = 30\n"
           "scale = \x1b[2J\nno equals sign\n";
  })) << settings();
  end_game();

  // The file's window again, at its size.
  start_game();
  EXPECT_EQ(size(), "640x480");
  end_game();
}

}  // namespace
}  // namespace framberg::test
#endif
