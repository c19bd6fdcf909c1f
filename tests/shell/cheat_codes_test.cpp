/*
 * Checks entry of the two passwords, first by calling enter_code directly and then through the
 * whole program. Keys are queued on the test host with times before the code under test runs, so
 * the host's clock afterwards shows how far the run had to wait. The parameterised cases compare
 * the options and the recorded prints. The menu test runs the program over one key timeline and
 * looks at the pixels part way through.
 */
#include "shell/cheat_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_options.h"
#include "menu_stripes.h"
#include "shell/profiles.h"
#include "shell/program.h"
#include "support/shell_support.h"
#include "support/test_game.h"
#include "support/test_services.h"

namespace framberg::test {
namespace {

// Holds one typed line and the option values expected after it; 0 in both means the line is
// refused.
struct CodeCase {
  std::string typed;
  float wind_code;
  float opponent_code;
};

class CodeEntryTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodeEntryTest, OnlyTheExactCodesAreAccepted) {
  const CodeCase& c = GetParam();
  TestServices t;
  GameOptions options;
  t.services.open_screen();
  // An unusual colour set by the caller, so the check on the prompt shows that entry prints in the
  // colour already in force.
  t.services.text.set_text_colour(11);
  type_line(t.host, ms(1), c.typed);
  // SPACE comes 1 ms after the typed line, so a clock at 2 ms or later means that entry waited for
  // it.
  t.host.add_key(ms(2), " ");
  enter_code(t.services, options);
  EXPECT_EQ(options.wind_code, c.wind_code);
  EXPECT_EQ(options.opponent_code, c.opponent_code);
  EXPECT_EQ(options.code_accepted, 0);

  const std::vector<PrintRecord>& prints = t.host.prints();
  ASSERT_FALSE(prints.empty());
  EXPECT_EQ(prints.front().text, "ENTER PASSWORD: ");
  EXPECT_EQ(prints.front().row, 1);
  EXPECT_EQ(prints.front().colour, 11);
  const bool accepted = c.wind_code + c.opponent_code > 0;
  if (accepted) {
    // The notice waits for its SPACE; a wrong code comes back at once.
    EXPECT_GE(t.host.now_ns(), ms(2));
    ASSERT_GE(prints.size(), 2u);
    const PrintRecord& notice = prints.back();
    EXPECT_EQ(notice.text, "PASSWORD CORRECT");
    EXPECT_EQ(notice.row, 2);
    EXPECT_EQ(notice.column, 1);
    EXPECT_EQ(prints[prints.size() - 2].text, "");
    EXPECT_EQ(prints[prints.size() - 2].row, 1);
  } else {
    EXPECT_LT(t.host.now_ns(), ms(2));
    EXPECT_TRUE(std::none_of(prints.begin(), prints.end(), [](const PrintRecord& print) {
      return print.text == "PASSWORD CORRECT";
    }));
  }
}

// Outer spaces and enclosing quotes are dropped before the comparison, while a change of case, a
// missing or extra letter or an inner space is refused.
INSTANTIATE_TEST_SUITE_P(Entries, CodeEntryTest,
                         ::testing::Values(CodeCase{"LeTtHeGaLeBlOwStRoNg", 2, 0},
                                           CodeCase{"PuTmYrIvAlSoUnDaSlEePnOw", 0, 2},
                                           CodeCase{"  LeTtHeGaLeBlOwStRoNg   ", 2, 0},
                                           CodeCase{"\"PuTmYrIvAlSoUnDaSlEePnOw\"", 0, 2},
                                           CodeCase{"letthegaleblowstrong", 0, 0},
                                           CodeCase{"LETTHEGALEBLOWSTRONG", 0, 0},
                                           CodeCase{"LeTtHeGaLeBlOwStRoN", 0, 0},
                                           CodeCase{"LeTtHeGaLeBlOwStRoNgX", 0, 0},
                                           CodeCase{"LeTtHeGaLe BlOwStRoNg", 0, 0},
                                           CodeCase{"", 0, 0}));

class CodesInTheMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    create_profiles_on_first_run(test::kWorkingFolderFiles);
    t.host.add_key(0, " ");
    t.host.add_key(0, " ");
  }

  // Declared before the game, so the game is built inside the temporary folder and destroyed
  // before the folder object.
  TemporaryWorkingDirectory directory_;
  TestGame t;
};

TEST_F(CodesInTheMenuTest, BothCodesStayInForceAndTheMenuReturnsOverTheNotice) {
  const std::int64_t start = ms(1000);
  t.host.add_key(start, "\x03");
  type_line(t.host, start, "LeTtHeGaLeBlOwStRoNg");
  // Lost: the notice takes only SPACE.
  t.host.add_key(start + ms(10), "4");
  t.host.add_key(start + ms(10), "a");
  t.host.add_key(start + ms(20), " ");
  t.host.add_key(start + ms(30), "\x03");
  type_line(t.host, start + ms(30), "PuTmYrIvAlSoUnDaSlEePnOw");
  t.host.add_key(start + ms(40), " ");
  t.host.add_key(start + ms(50), "\x03");
  // The first code again: wind_code must still be 2, neither added up to 4 nor switched off.
  type_line(t.host, start + ms(50), "LeTtHeGaLeBlOwStRoNg");
  t.host.add_key(start + ms(60), " ");
  bool looked = false;
  // 25 ms lies between the SPACE at 20 and the next entry at 30, when the menu is back.
  t.host.add_checkpoint(start + ms(25), [&](const Screen& screen) {
    // "PASSWORD CORRECT" stood on row 2; the stripes now cover it.
    for (int y = 8; y < 16; ++y) {
      // The notice's 16 characters, 8 pixels wide each, span x 0 to 127.
      for (int x = 0; x < 128; ++x) ASSERT_EQ(screen.read_pixel(x, y), kMenuStripes[y % 8]);
    }
    // A failed ASSERT leaves only the lambda, so this stays false then, as it does if the
    // checkpoint never runs.
    looked = true;
  });
  t.host.add_key(start + ms(70), "4");
  run_program(t.services, t.state);
  EXPECT_TRUE(looked);
  EXPECT_EQ(t.state.options.wind_code, 2);
  EXPECT_EQ(t.state.options.opponent_code, 2);
  EXPECT_EQ(t.state.options.code_accepted, 0);
  EXPECT_GE(t.host.now_ns(), start + ms(70));
}

}  // namespace
}  // namespace framberg::test
