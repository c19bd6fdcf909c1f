// One replay's limits, each met by a runner that breaks it: the replay ends at the limit and says
// which, and the server's scratch folder is left empty.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "server/replay.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;

TEST(ReplayLimitsTest, ARunnerThatBreaksALimitIsStoppedThereAndNamed) {
  const struct {
    const char* what;
    const char* script;  // the runner's body; its arguments end with --results FILE
    const char* said;
  } cases[] = {
      {"spins", "while :; do :; done", "more than 1 s of processor time"},
      {"sleeps", "exec sleep 30", "took longer than 2 s"},
      {"fills the disk",
       "while [ \"$1\" != --results ]; do shift; done; exec cat /dev/zero > \"$2\"",
       "wrote too much"},
      {"crashes", "kill -SEGV $$", "ended with signal 11"},
      {"writes nothing", "echo 'framberg-headless: line 3: unknown key: X' >&2; exit 2",
       "line 3: unknown key: X"},
  };
  server::ReplayLimits limits;
  limits.cpu_seconds = 1;
  limits.wall_seconds = 2;
  limits.output_bytes = 1 << 20;
  limits.memory_bytes = 256LL << 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TemporaryDirectory dir;
    const fs::path runner = dir.path() / "runner";
    test::put_file_bytes(runner, std::string("#!/bin/sh\n") + c.script + "\n");
    fs::permissions(runner, fs::perms::owner_all);
    const fs::path scratch = dir.path() / "scratch";
    fs::create_directory(scratch);
    const server::ReplayOutcome outcome =
        server::replay_session(runner.string(), scratch.string(), "wait 10\n", limits);
    EXPECT_FALSE(outcome.ran);
    EXPECT_NE(outcome.problem.find(c.said), std::string::npos) << outcome.problem;
    EXPECT_TRUE(fs::is_empty(scratch));
  }
}

}  // namespace
}  // namespace framberg
