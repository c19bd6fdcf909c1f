// framberg-submit against a real server: a daily session verified, the handle's token kept for
// the next submission (readable by the user alone), a refusal said with its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "hall_server.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

struct Outcome {
  // Stays -1 unless the program exits by itself, so a client killed by a signal can't pass for
  // status 0 or 1.
  int status = -1;
  std::string out;
};

// Each call overwrites daily.keys but shares one data folder, so a token written by one run
// reaches the next.
Outcome submit(const test::HallServer& server, const test::TemporaryDirectory& dir,
               const std::string& session, const std::string& handle) {
  test::put_file_bytes(dir.path() / "daily.keys", session);
  const std::string command = std::string(FRAMBERG_SUBMIT_BIN) + " " + dir.file("daily.keys") +
                              " --server " + server.url() + " --handle '" + handle +
                              "' --data-dir " + dir.file("data") + " 2>&1";
  Outcome run;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  // Drained before pclose, since a client still writing to a closed pipe would be ended by
  // SIGPIPE.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.out.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  // pclose gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256 and is
  // unpacked to 1 here.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(SubmitTest, ADailySessionIsVerifiedAndTheHandlesTokenKeptForTheNext) {
  test::TemporaryDirectory dir;
  const test::HallServer server(dir.path() / "server", "");
  ASSERT_TRUE(server.started()) << server.log();
  const CivilDate today = test::utc_today();

  const Outcome first = submit(server, dir, test::daily_session("one_player_cup", today), "Ann");
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("verified by replaying it"), std::string::npos) << first.out;
  struct stat kept {};
  ASSERT_EQ(::stat(dir.file("data/hall-tokens.tsv").c_str(), &kept), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(kept.st_mode & 0777, 0600U);

  const Outcome second =
      submit(server, dir, test::daily_session("one_player_cup", today, "2"), "Ann");
  EXPECT_EQ(second.status, 0) << second.out;

  // Cut short after its first lines: a cup begun, never finished.
  const std::string whole = test::daily_session("one_player_cup", today, "3");
  // rfind looks back from index 400 to a line end, and the + 1 keeps it, so the cut leaves only
  // whole lines.
  const Outcome refused = submit(server, dir, whole.substr(0, whole.rfind('\n', 400) + 1), "Ann");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("refused: its cup was not finished"), std::string::npos)
      << refused.out;

  // The server still knows Ann from the first run, but the client has lost the proof that the
  // handle is its own.
  std::filesystem::remove(dir.path() / "data/hall-tokens.tsv");
  const Outcome unknown =
      submit(server, dir, test::daily_session("one_player_cup", today, "4"), "Ann");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.out.find("its token is wrong"), std::string::npos) << unknown.out;
}

}  // namespace
}  // namespace framberg
