#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_runner.h"
#include "program_run.h"

namespace framberg::test {

// The runner called in this process with the words of its command line and `script` on its
// standard input: its exit status and what it wrote.
inline ProgramRun call_runner(const std::vector<std::string>& args, const std::string& script,
                              const GameProgram& program) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  ProgramRun run;
  run.status = headless_main(views, program, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace framberg::test
