/*
 * Runs small game programs, written as lambdas or functions over Services, through the headless
 * runner and compares what it leaves behind: exit status, standard output and error, screenshots,
 * transcript and sound log. The fixture's run() puts the output into a temporary folder and hands
 * over a key script, whose waits add up to the times of its keys and shots. Time is the host's own
 * and moves on as the program waits or polls, so the expected times are exact. Status 0 means an
 * end or the time limit, 1 a stop of the program, and 2 a refusal before it starts.
 */
#include "app/headless/headless_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "program_run.h"
#include "runner_call.h"
#include "runtime/services.h"
#include "runtime/stop.h"
#include "session/key_script.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::ms;
using test::TemporaryDirectory;

using Result = test::ProgramRun;

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  // Runs the program with the script on standard input and the output in the run folder.
  Result run(const std::string& script, const GameProgram& program,
             std::vector<std::string> extra = {}) {
    // The output folder comes first and a test's own options follow, so tests that need another
    // --out, or none, call run_args instead.
    std::vector<std::string> args = {"--out", dir.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_args(args, script, program);
  }
  static Result run_args(const std::vector<std::string>& args, const std::string& script,
                         const GameProgram& program) {
    return test::call_runner(args, script, program);
  }
  std::string out_file(const std::string& name) const { return file_bytes(dir.path() / name); }

  TemporaryDirectory dir;
};

// Returns without waiting or polling, so the host's time stays at 0 and no scripted event falls
// due.
void ends_at_once(Services&) {}

// Waits for ever in steps of one second, printing the time of each step.
void ticks_for_ever(Services& services) {
  // It has no way out of its own: the runner has to end it at its time limit, from within a host
  // call.
  services.open_screen();
  for (int second = 1;; ++second) {
    // Counted from the start and not from the last step, so tick n prints at exactly n * 1000 ms.
    services.host.wait_until(ms(1000.0 * second));
    services.text.locate_text(1, 1);
    services.text.print_text(static_cast<float>(second), false);
  }
}

// Starts at the highest byte, at + 3, and shifts down to the lowest: 36 FE 00 00 gives 0xFE36 =
// 65078. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
// others.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST_F(HeadlessRunnerTest, ShotsAreIndexedBmpsOfTheScreenAndPaletteAtTheirTime) {
  // The shots fall at 5 and 15 ms. The program draws at 0, waits past the first, changes pixel and
  // palette at 10, then waits past the second, so each picture must show the state between two
  // waits.
  const Result result = run("wait 5\nshot first\nwait 10\nshot second\n", [](Services& services) {
    services.open_screen();
    services.screen.plot_pixel(0, 0, 7);
    services.screen.plot_pixel(319, 199, 200);
    services.screen.plot_pixel(1, 0, 200);
    // Packs three 6-bit parts, red lowest: red 63, green 32, blue 1.
    services.screen.set_palette(200, 63 + 256 * 32 + 65536 * 1);
    services.host.wait_until(ms(10));
    services.screen.plot_pixel(0, 0, 8);
    services.screen.set_palette(200, 0);
    services.host.wait_until(ms(20));
  });
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.last_line(), "ended");

  const std::string first = out_file("first.bmp");
  // 14 bytes of file header, 40 of info header, 256 * 4 of palette and 320 * 200 of pixels: 14 +
  // 40 + 1024 + 64000 = 65078.
  ASSERT_EQ(first.size(), 65078U);
  EXPECT_EQ(first.substr(0, 2), "BM");
  EXPECT_EQ(le32(first, 2), 65078U);            // file size
  EXPECT_EQ(le32(first, 10), 1078U);            // pixels after the headers and 256 colours
  EXPECT_EQ(le32(first, 14), 40U);              // info header size
  EXPECT_EQ(le32(first, 18), 320U);             // width
  EXPECT_EQ(le32(first, 22), 200U);             // height, positive: bottom-up
  EXPECT_EQ(le32(first, 26), 1U | (8U << 16));  // one plane, 8 bits per pixel
  EXPECT_EQ(le32(first, 30), 0U);               // uncompressed
  EXPECT_EQ(le32(first, 46), 256U);             // colours used
  // Colour 200 as set (6-bit 63, 32, 1), stored blue, green, red, 0.
  EXPECT_EQ(first.substr(54 + 200 * 4, 4), std::string("\x04\x82\xFF\x00", 4));
  // Colour 7 of the default palette, grey 42 of 63.
  EXPECT_EQ(first.substr(54 + 7 * 4, 4), std::string("\xAA\xAA\xAA\x00", 4));
  // The top row is the last in the file.
  const std::size_t top_row = 1078 + 199 * 320;
  // Rows are 320 bytes, already a multiple of four, so there is no padding and row y starts at
  // 1078 + (199 - y) * 320.
  EXPECT_EQ(static_cast<unsigned char>(first[top_row + 0]), 7);
  EXPECT_EQ(static_cast<unsigned char>(first[top_row + 1]), 200);
  // Screen pixel (319, 199): the bottom row is stored first, and this is its last byte.
  EXPECT_EQ(static_cast<unsigned char>(first[1078 + 319]), 200);

  const std::string second = out_file("second.bmp");
  ASSERT_EQ(second.size(), 65078U);
  EXPECT_EQ(static_cast<unsigned char>(second[top_row]), 8);
  EXPECT_EQ(second.substr(54 + 200 * 4, 4), std::string(4, '\0'));
}

TEST_F(HeadlessRunnerTest, TranscriptHasOneEscapedRowPerPrint) {
  const Result result = run("", [](Services& services) {
    Text& text = services.text;
    services.open_screen();
    text.print_text("PLAIN  ", true);
    // Host times are in nanoseconds and the transcript shows milliseconds, so 1.5004 ms is written
    // as 1.500.
    services.host.wait_until(1'500'400);
    text.set_text_colour(11);
    text.locate_text(11, 9);
    // Eight characters from column 9 leave the cursor at column 17, where the number follows. The
    // escapes lengthen the row in the file but not the place on the screen.
    text.print_text("\xDA\xC4 a\\b\t~", false);
    text.print_text(-3.0F, false);
  });
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(out_file("transcript.tsv"),
            "0.000\t1\t1\t15\tPLAIN  \n"
            "1.500\t11\t9\t11\t\\xDA\\xC4 a\\\\b\\t~\n"
            "1.500\t11\t17\t11\t-3 \n");
}

TEST_F(HeadlessRunnerTest, SoundLogHasOneRowPerQueuedItem) {
  const Result result = run("", [](Services& services) {
    Host& host = services.host;
    // Start, end and frequency. The log rounds to the nearest microsecond: 10.2997 ms becomes
    // 10.300.
    host.queue_sound({0, 10'299'700, 65});
    host.queue_sound({10'299'700, 20'600'000, 0});
    // Its row starts at 0.000 although the items above reach 20.6 ms: music does not line up
    // behind sounds queued directly at the host, and the rows stand in the order of queueing, not
    // of time.
    services.sound.play_music("mft180p64");
  });
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(out_file("sound.tsv"),
            "0.000\t10.300\t65\n"
            "10.300\t20.600\t0\n"
            "0.000\t20.597\t0\n");
}

TEST_F(HeadlessRunnerTest, KeysArriveAtTheScriptsTimes) {
  // Waits are relative, so the second comes due at 10 + 5 = 15 ms. The type line sends one key per
  // character, both at that time.
  const Result result = run("wait 10\nkey a\nwait 5\ntype bc\n", [](Services& services) {
    // Counts keys, not polls: poll_key returns an empty string while none is due. The loop has no
    // wait, so polling itself has to move the time on.
    for (int typed = 0; typed < 3;) {
      const std::string key = services.keys.poll_key();
      if (key.empty()) continue;
      services.text.print_text(key, false);
      ++typed;
    }
  });
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(out_file("transcript.tsv"),
            "10.000\t1\t1\t15\ta\n"
            "15.000\t1\t2\t15\tb\n"
            "15.000\t1\t3\t15\tc\n");
}

TEST_F(HeadlessRunnerTest, AStopEndsTheRunWithItsMessageOnAScreenLineOfItsOwn) {
  const Result result = run("", [](Services& services) {
    services.open_screen();
    // A colour other than 15 shows that the stop message goes back to 15 and does not take over
    // the program's.
    services.text.set_text_colour(16);
    // Leaves the cursor behind AB in row 1, so the message has to move to row 2 by itself.
    services.text.print_text("AB", false);
    // Ends at 5 ms, after the stop at 0; the log must still hold it at full length.
    services.host.queue_sound({0, ms(5), 440});
    stop(kIllegalFunctionCall);
  });
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.last_line(), "stopped: Illegal function call");
  EXPECT_EQ(out_file("transcript.tsv"),
            "0.000\t1\t1\t16\tAB\n"
            "0.000\t2\t1\t15\tIllegal function call\n");
  EXPECT_EQ(out_file("sound.tsv"), "0.000\t5.000\t440\n");
}

TEST_F(HeadlessRunnerTest, AStopBeforeTheDisplayOpensIsNotPrinted) {
  // Without open_screen there is no screen to print on, so the message shows in the last output
  // line alone.
  const Result result = run("", [](Services&) { stop("File not found"); });
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.last_line(), "stopped: File not found");
  EXPECT_EQ(out_file("transcript.tsv"), "");
}

TEST_F(HeadlessRunnerTest, TheTimeLimitEndsTheRunAfterTheShotsDueThen) {
  // The limit is inclusive: the shot and the tick at 2000 ms both come through, while the shot at
  // 2001 does not.
  const Result result =
      run("wait 2000\nshot limit\nwait 1\nshot late\n", ticks_for_ever, {"--until", "2000"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.last_line(), "time limit");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "limit.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "late.bmp"));
  EXPECT_EQ(out_file("transcript.tsv"),
            "1000.000\t1\t1\t15\t 1 \n"
            "2000.000\t1\t1\t15\t 2 \n");
}

TEST_F(HeadlessRunnerTest, WithoutUntilTheRunGoesOnAMinuteAfterTheScript) {
  // The limit is 1500 + 60000 = 61500 ms, so the tick at 61000 is the last one printed.
  const Result result = run("wait 1500\n", ticks_for_ever);
  EXPECT_EQ(result.last_line(), "time limit");
  const std::string transcript = out_file("transcript.tsv");
  EXPECT_NE(transcript.find("61000.000\t1\t1\t15\t 61 \n"), std::string::npos);
  EXPECT_EQ(transcript.find("62000.000"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, TheClockOptionSetsTheTimeOfDay) {
  // Printed without leading zeros, so 07 hundredths appear as 7.
  const GameProgram print_clock = [](Services& services) {
    const TimeOfDay clock = services.host.time_of_day();
    services.text.print_text(std::to_string(clock.hours) + ":" + std::to_string(clock.minutes) +
                                 ":" + std::to_string(clock.seconds) + "." +
                                 std::to_string(clock.hundredths),
                             false);
  };
  ASSERT_EQ(run("", print_clock, {"--clock", "23:59:58.07"}).status, 0);
  EXPECT_EQ(out_file("transcript.tsv"), "0.000\t1\t1\t15\t23:59:58.7\n");
  // Without the option the clock starts at midnight. The second run replaces the transcript of the
  // first in the same folder.
  ASSERT_EQ(run("", print_clock).status, 0);
  EXPECT_EQ(out_file("transcript.tsv"), "0.000\t1\t1\t15\t0:0:0.0\n");
}

TEST_F(HeadlessRunnerTest, ScriptFromAFileAndOutputIntoAFolderMadeForIt) {
  test::put_file_bytes(dir.path() / "menu.keys", "shot start\n");
  const std::string out = (dir.path() / "made" / "for" / "it").string();
  const std::string wav = dir.file("run.wav");
  // Calls run_args because run() would add an --out of its own; it also covers both spellings,
  // --out=X and --wav X.
  const Result result =
      run_args({"--script", dir.file("menu.keys"), "--out=" + out, "--wav", wav}, "", ends_at_once);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "ended\n");
  // The program never looked at the clock, so the shot at 0 was never due.
  EXPECT_FALSE(std::filesystem::exists(out + "/start.bmp"));
  EXPECT_TRUE(std::filesystem::exists(out + "/transcript.tsv"));
  EXPECT_TRUE(std::filesystem::exists(out + "/sound.tsv"));
  EXPECT_EQ(file_bytes(wav).substr(0, 4), "RIFF");
}

TEST_F(HeadlessRunnerTest, ABadScriptLineIsRefusedBeforeTheRun) {
  bool ran = false;
  // Two good lines stand before the bad one, so ran staying false shows that the whole script is
  // read before the program starts.
  const Result result = run("wait 10\nkey SPACE\npress 4\n", [&](Services&) { ran = true; });
  EXPECT_EQ(result.status, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("line 3"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "transcript.tsv"));
}

TEST_F(HeadlessRunnerTest, BadOptionsAreRefused) {
  // Unknown options, missing or empty values, values out of range or in the wrong form, a script
  // file that does not exist, and a value for an option that takes none. The last row shows that
  // --version does not excuse a stray argument.
  const std::vector<std::vector<std::string>> cases = {
      {"--speed", "2"},
      {"extra"},
      {"--out"},
      {"--until", "soon"},
      {"--until", "-5"},
      {"--clock", "25:00:00.00"},
      {"--clock", "12:00"},
      {"--clock=12:60:00.00"},
      {"--script", dir.file("missing.keys")},
      {"--wav="},
      {"--help=yes"},
      {"--version", "extra"},
  };
  for (const auto& args : cases) {
    bool ran = false;
    const Result result = run_args(args, "", [&](Services&) { ran = true; });
    EXPECT_EQ(result.status, 2) << args[0];
    EXPECT_FALSE(ran) << args[0];
    EXPECT_FALSE(result.err.empty()) << args[0];
  }
}

// Wherever they stand among the other options; the version is the one project() declares
// (options_test.cpp runs the program itself).
TEST_F(HeadlessRunnerTest, HelpAndVersionPrintAndRunNothing) {
  // When both are given, the first one decides: the last row must print the usage, not the
  // version.
  const std::vector<std::vector<std::string>> cases = {
      {"--help"}, {"--version"}, {"--out", dir.path().string(), "--help"}, {"--help", "--version"}};
  for (const auto& args : cases) {
    bool ran = false;
    const Result result = run_args(args, "wait 10\n", [&](Services&) { ran = true; });
    EXPECT_EQ(result.status, 0) << args.back();
    EXPECT_FALSE(ran) << args.back();
    EXPECT_EQ(result.err, "") << args.back();
    EXPECT_TRUE(result.out.starts_with(args.front() == "--version"
                                           ? "framberg-headless "
                                           : "usage: framberg-headless [--script FILE]"))
        << result.out;
  }
  // Speaks for the row that names this folder with --out; the other rows name no output folder.
  EXPECT_FALSE(fs::exists(dir.path() / "transcript.tsv"));
}

TEST_F(HeadlessRunnerTest, MessagesEscapeTheControlBytesTheyQuote) {
  const std::vector<std::vector<std::string>> cases = {
      {"--\x1b[2J"},
      {"--clock", "\x1b]0;title\x07"},
      {"--script", dir.file("\x1b[31m.keys")},
      {"--out", dir.file("plain") + "/\x1b[31m"},
  };
  // With a plain file of this name, the folder below it in the last case cannot be made, and the
  // error has to quote its path.
  test::put_file_bytes(dir.path() / "plain", "a file, not a folder\n");
  for (const auto& args : cases) {
    const Result result = run_args(args, "", ends_at_once);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(test::printable_lines(result.err)) << result.err;
    EXPECT_NE(result.err.find("\\x1B"), std::string::npos) << result.err;
  }
  // The literal is split after \x9b because a hex escape takes in all the hex digits that follow,
  // and 31 would become part of it.
  const Result script =
      run("wait 10\nkey \x1b[2J\x9b"
          "31m\n",
          ends_at_once);
  EXPECT_EQ(script.status, 2);
  EXPECT_TRUE(test::printable_lines(script.err)) << script.err;
  EXPECT_NE(script.err.find("line 2: unknown key: \\x1B[2J\\x9B31m"), std::string::npos)
      << script.err;
}

TEST_F(HeadlessRunnerTest, TheGameSavesInTheDataFolderAndTheWorkingFolderNeverChanges) {
  const fs::path before = fs::current_path();
  fs::path during;
  const Result result = run("wait 10\nshot during\n",
                            [&](Services& services) {
                              during = fs::current_path();
                              services.files.write_text_file("saved.dat", "X");
                              // Takes the time past 10 ms, so that the shot falls due while the
                              // program is still running.
                              services.host.wait_until(ms(20));
                            },
                            {"--data-dir", dir.file("data")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(during, before);
  EXPECT_EQ(fs::current_path(), before);
  // write_text_file ends the line with CR LF, so the one character comes back as three bytes.
  EXPECT_EQ(file_bytes(dir.path() / "data" / "saved.dat"), "X\r\n");
  EXPECT_FALSE(fs::exists(before / "saved.dat"));
  // The outputs went where they were named, not into the data folder.
  EXPECT_TRUE(fs::exists(dir.path() / "during.bmp"));
  EXPECT_TRUE(fs::exists(dir.path() / "transcript.tsv"));
}

TEST(TimeOfDayOptionTest, Forms) {
  const auto clock = parse_time_of_day("07:05:09.99");
  ASSERT_TRUE(clock.has_value());
  EXPECT_EQ(clock->hours, 7);
  EXPECT_EQ(clock->minutes, 5);
  EXPECT_EQ(clock->seconds, 9);
  EXPECT_EQ(clock->hundredths, 99);
  EXPECT_EQ(parse_time_of_day("23:59:59")->hundredths, 0);
  // Two digits in each field, colons between them and values in range: 24 hours and 60 seconds are
  // already too many. The hundredths may be left out, but a single digit is refused.
  for (const char* bad : {"", "7:05:09.99", "07:05:09.9", "07-05-09.99", "24:00:00", "07:05:60"}) {
    EXPECT_FALSE(parse_time_of_day(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace framberg
