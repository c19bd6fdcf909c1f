#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace framberg::test {

// A program's exit status and what it wrote, after running it in a folder of its own.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
  std::string last_line() const {
    const std::size_t end = out.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const std::size_t start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1) + 1);
  }
};

inline std::string quoted(const std::string& text) {
  std::string result = "'";
  for (const char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// Runs the shell command line in the folder, with standard output and error caught in files.
inline ProgramRun run_in(const std::filesystem::path& folder, const std::string& command) {
  const std::string out = (folder / ".stdout").string();
  const std::string err = (folder / ".stderr").string();
  const int raw = std::system(("cd " + quoted(folder.string()) + " && " + command + " >" +
                               quoted(out) + " 2>" + quoted(err))
                                  .c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = file_bytes(out);
  run.err = file_bytes(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// A key script past the maker's mark and the title, each of which waits for SPACE once it is
// drawn, to the main menu.
inline constexpr const char* kToTheMenu =
    "wait 5000\n"
    "key SPACE\n"
    "wait 5000\n"
    "key SPACE\n"
    "wait 500\n";

#ifdef FRAMBERG_HEADLESS_BIN
// framberg-headless with the arguments (a shell command line's rest), run in the folder.
inline ProgramRun run_headless_in(const std::filesystem::path& folder,
                                  const std::string& arguments) {
  return run_in(folder, quoted(FRAMBERG_HEADLESS_BIN) + " " + arguments);
}
#endif

// A message fit for a terminal: printable ASCII and line ends only.
inline bool printable_lines(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c != '\n' && (byte < 0x20 || byte >= 0x7F)) return false;
  }
  return true;
}

}  // namespace framberg::test
