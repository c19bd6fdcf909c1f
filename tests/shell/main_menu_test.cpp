/*
 * Plays scripted keys into the main menu and checks what the game printed and drew. Each test
 * queues its keys and checkpoints with their times first, then runs the program or menu to its
 * end, and then reads the records the headless host kept. The MainMenuTest cases go through the
 * whole program, so they need profile files on disk and two SPACEs to pass the start-up screens.
 * The game mode cases call main_menu and ask_game_mode directly and open the screen themselves.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_options.h"
#include "menu_stripes.h"
#include "runtime/stop.h"
#include "shell/game_mode.h"
#include "shell/profiles.h"
#include "shell/program.h"
#include "support/shell_support.h"
#include "support/test_game.h"
#include "support/test_services.h"

namespace framberg::test {
namespace {

// The start-up screens take their SPACEs at once; by then the main menu is up.
constexpr std::int64_t kMenuUp = 1'000'000'000;

// One string for each screen row, 25 cells wide, converted to code page 437 bytes so that it
// compares equal to the printed text. The array's size is also the number of prints
// expect_menu_box demands.
const std::array<std::string, 8> kMenuBox{
    cp437(u8"┌───────────────────────┐"), cp437(u8"│       MAIN MENU:      │"),
    cp437(u8"│                       │"), cp437(u8"│1 - START CUP          │"),
    cp437(u8"│2 - PLAYER ONE SETTINGS│"), cp437(u8"│3 - PLAYER TWO SETTINGS│"),
    cp437(u8"│4 - QUIT               │"), cp437(u8"└───────────────────────┘"),
};

// Everything printed after the title text.
std::vector<PrintRecord> prints_after_title(const HeadlessHost& host) {
  const auto& prints = host.prints();
  auto title = std::find_if(prints.begin(), prints.end(), [](const PrintRecord& print) {
    return print.text == " FRAMBERG LEAPERS ";
  });
  // This check does not end the function, so the return below must cope with a missing title: it
  // then gives an empty list instead of stepping past the end.
  EXPECT_NE(title, prints.end());
  return {title == prints.end() ? title : title + 1, prints.end()};
}

void expect_menu_box(const std::vector<PrintRecord>& prints) {
  // Must stop here on a mismatch, since the loop indexes kMenuBox by the number of prints. A menu
  // drawn twice fails here too, with 16 prints.
  ASSERT_EQ(prints.size(), kMenuBox.size());
  for (std::size_t i = 0; i < prints.size(); ++i) {
    EXPECT_EQ(prints[i].row, 11 + static_cast<int>(i));
    EXPECT_EQ(prints[i].column, 9);
    EXPECT_EQ(prints[i].colour, 11);
    EXPECT_EQ(prints[i].text, kMenuBox[i]);
  }
}

// Stripes everywhere except under the box's text cells (columns 9..33, rows 11..18).
void expect_stripes_around_box(const Screen& screen) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Cells are 8 pixels wide and columns count from 1: column 9 starts at x = (9 - 1) * 8 = 64,
      // and 25 cells end just before 64 + 200 = 264.
      const bool in_box = x >= 64 && x < 264 && y >= 80 && y < 152;
      if (!in_box) {
        // ASSERT leaves at the first wrong pixel, which keeps one shifted stripe from flooding the
        // log.
        ASSERT_EQ(screen.read_pixel(x, y), kMenuStripes[y % 8]) << x << "," << y;
      }
    }
  }
}

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    create_profiles_on_first_run(test::kWorkingFolderFiles);
    t.host.add_key(0, " ");  // ends the maker's mark after its first frame
    t.host.add_key(0, " ");  // leaves the title
  }

  // Declared before the game, so the temporary directory is entered first and left last.
  TemporaryWorkingDirectory directory_;
  TestGame t;
};

TEST_F(MainMenuTest, ShowsStripesAndBoxAndEndsOnFour) {
  bool looked = false;
  // One millisecond before "4" arrives, the menu is drawn and waiting.
  t.host.add_checkpoint(kMenuUp - ms(1), [&](const Screen& screen) {
    expect_stripes_around_box(screen);
    write_screen_shot_if_asked(screen, "menu");
    looked = true;
  });
  t.host.add_key(kMenuUp, "4");
  run_program(t.services, t.state);
  // Without this flag a checkpoint that did not run would pass unnoticed.
  EXPECT_TRUE(looked);
  EXPECT_TRUE(t.host.display_open());
  expect_menu_box(prints_after_title(t.host));
}

TEST_F(MainMenuTest, DropsKeysWithoutMeaning) {
  std::int64_t at = kMenuUp;
  // The keys come 10 ms apart, at 1010 to 1050 ms, and "4" follows at 1060 ms.
  for (const char* key : {"5", "a", "\x1b", " ", "0"}) t.host.add_key(at += ms(10), key);
  t.host.add_key(at += ms(10), "4");
  run_program(t.services, t.state);
  // The clock has reached the time of "4", so no earlier key ended the program.
  EXPECT_GE(t.host.now_ns(), at);
  // Only the one menu was drawn: no key in between led anywhere.
  expect_menu_box(prints_after_title(t.host));
  EXPECT_EQ(t.host.keys_pending(), 0u);
}

TEST_F(MainMenuTest, ManyTripsThroughTheMenuKeepTheStackFlat) {
  constexpr int kTrips = 1000;
  std::vector<std::uintptr_t> depths;
  for (int trip = 0; trip < kTrips; ++trip) {
    // A trip takes 2 ms: the key and the wrong password at its start, the checkpoint 1 ms later.
    // Trip 0 starts at 1000 ms, the last at 2998 ms, and "4" comes at 3000 ms.
    const std::int64_t at = kMenuUp + trip * ms(2);
    t.host.add_key(at, "\x03");
    type_line(t.host, at, "wrong");
    // By now the menu is back and polling: the same place on the stack every time.
    t.host.add_checkpoint(at + ms(1), [&depths](const Screen&) {
      // The callback's own frame address stands for the depth. If each return to the menu were a
      // nested call, the addresses would drift from trip to trip.
      depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    });
  }
  t.host.add_key(kMenuUp + kTrips * ms(2), "4");
  run_program(t.services, t.state);
  ASSERT_EQ(depths.size(), static_cast<std::size_t>(kTrips));
  EXPECT_EQ(std::count(depths.begin(), depths.end(), depths.front()), kTrips);
  const auto prompts =
      std::count_if(t.host.prints().begin(), t.host.prints().end(),
                    [](const PrintRecord& p) { return p.text == "ENTER PASSWORD: "; });
  // Shows that each trip really reached the password prompt; dropped keys would also have kept the
  // stack flat.
  EXPECT_EQ(prompts, kTrips);
}

TEST_F(MainMenuTest, MissingProfileStopsBeforeTheDisplayOpens) {
  std::filesystem::remove("player2/suit2.dat");
  EXPECT_THROW(
      {
        try {
          run_program(t.services, t.state);
        } catch (const GameStop& stop) {
          // EXPECT_THROW looks at the type alone, so the message is checked here and the stop
          // thrown on to it.
          EXPECT_STREQ(stop.what(), "File not found");
          throw;
        }
      },
      GameStop);
  EXPECT_FALSE(t.host.display_open());
}

class GameModeTest : public ::testing::TestWithParam<std::pair<const char*, float>> {};

TEST_P(GameModeTest, PrintsModeLinesOverTheBoxAndShowsTheNotice) {
  const auto [mode_key, one_player] = GetParam();
  TestServices t;
  GameOptions options;
  t.services.open_screen();
  // Neither 0 nor 1, so the value expected below must have been written by ask_game_mode.
  options.one_player = 7;
  // "1" leaves the menu; "3" and Escape must not answer the mode question; "a" and Return must not
  // dismiss the notice, which waits for the SPACE at 60 ms.
  t.host.add_key(0, "1");
  t.host.add_key(ms(10), "3");
  t.host.add_key(ms(20), "\x1b");
  t.host.add_key(ms(30), mode_key);
  t.host.add_key(ms(40), "a");
  t.host.add_key(ms(50), "\r");
  t.host.add_key(ms(60), " ");
  ASSERT_EQ(main_menu(t.services), MenuChoice::start_cup);
  ask_game_mode(t.services, options);
  EXPECT_GE(t.host.now_ns(), ms(60));
  EXPECT_EQ(options.one_player, one_player);

  const std::vector<PrintRecord>& prints = t.host.prints();
  // Eight box lines, six mode lines and the notice.
  ASSERT_EQ(prints.size(), 8u + 6u + 1u);
  const std::array<std::string, 6> mode_lines{"   SELECT GAME MODE:   ", std::string(23, ' '),
                                              "1 - ONE PLAYER         ", "2 - TWO PLAYERS        ",
                                              std::string(23, ' '),      std::string(23, ' ')};
  for (std::size_t i = 0; i < mode_lines.size(); ++i) {
    // The mode lines are 23 wide from column 10, so they fill rows 12 to 17 inside the frame and
    // leave its border standing.
    const PrintRecord& line = prints[8 + i];
    EXPECT_EQ(line.row, 12 + static_cast<int>(i));
    EXPECT_EQ(line.column, 10);
    EXPECT_EQ(line.colour, 11);
    EXPECT_EQ(line.text, mode_lines[i]);
    EXPECT_LT(line.at_ns, ms(10));
  }
  const PrintRecord& notice = prints.back();
  EXPECT_EQ(notice.text, "HILL 1 : POLAND");
  EXPECT_EQ(notice.row, 1);
  EXPECT_EQ(notice.column, 1);
  EXPECT_EQ(notice.colour, 15);
  // The notice appears after the mode key at 30 ms and before the next key at 40 ms.
  EXPECT_GE(notice.at_ns, ms(30));
  EXPECT_LT(notice.at_ns, ms(40));
}

INSTANTIATE_TEST_SUITE_P(BothModes, GameModeTest,
                         ::testing::Values(std::pair{"1", 1.0f}, std::pair{"2", 0.0f}));

}  // namespace
}  // namespace framberg::test
