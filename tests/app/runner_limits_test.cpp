// framberg-headless given scripts without end or without measure: each is refused, naming the line
// that passes a limit, while the memory it takes stays small.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

// A runner that read on without a limit would fail its allocations under this ceiling and abort
// rather than take the machine's memory; within the limits it needs a small part of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kMemoryCeiling = "";  // the sanitizer's own reservations pass any ceiling
#else
constexpr const char* kMemoryCeiling = "ulimit -v 400000; ";
#endif

TEST(RunnerLimitsTest, AScriptPastItsLimitsIsRefusedNamingTheLine) {
  test::TemporaryDirectory dir;
  const std::string bin = test::quoted(FRAMBERG_HEADLESS_BIN);
  test::put_file_bytes(dir.path() / "long_line.keys", "key 1\ntype " + std::string(70'000, 'a'));
  std::string many_keys;
  for (int line = 0; line < 101; ++line) many_keys += "type " + std::string(1'000, 'k') + "\n";
  test::put_file_bytes(dir.path() / "many_keys.keys", many_keys);
  struct Case {
    std::string command;
    std::string says;
  };
  const Case cases[] = {
      {bin + " --script /dev/zero", "/dev/zero, line 1: the line is longer than 65536 bytes"},
      {bin + " </dev/zero", "-, line 1: the line is longer than 65536 bytes"},
      {bin + " --script long_line.keys",
       "long_line.keys, line 2: the line is longer than 65536 bytes"},
      // 64 MiB of seven-byte lines end in the 9,586,981st.
      {"yes 'wait 1' | head -c 70000000 | " + bin,
       "-, line 9586981: the script is longer than 67108864 bytes"},
      {bin + " --script many_keys.keys",
       "many_keys.keys, line 101: a script may press at most 100000 keys"},
  };
  for (const Case& c : cases) {
    const test::ProgramRun result = test::run_in(dir.path(), kMemoryCeiling + c.command);
    EXPECT_EQ(result.status, 2) << c.command << "\n" << result.err;
    EXPECT_EQ(result.out, "") << c.command;
    EXPECT_EQ(result.err, "framberg-headless: " + c.says + "\n") << c.command;
  }
}

}  // namespace
}  // namespace framberg
