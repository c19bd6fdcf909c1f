/*
 * Runs one player session through an outside program and reports its results or the reason there
 * are none. The session is written into a scratch folder, a child process sets its own limits and
 * becomes the runner, and the parent polls until it ends or the wall clock runs out. The way it
 * ended is then read in a fixed order: wall limit, signal, exit code, results file. The scratch
 * folder is removed on each way out of the function, so whatever is wanted from it must be copied
 * into the outcome first.
 */
#include "server/replay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace framberg::server {
namespace {

namespace fs = std::filesystem;

// At most `most` bytes, in a buffer of the file's own size: one of the limit's size would be
// 64 MiB zeroed by every worker for every replay.
std::string read_file(const fs::path& path, std::size_t most) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  std::string bytes;
  bytes.resize(error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, most)));
  in.read(bytes.data(), static_cast<std::streamsize>(most));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A folder of its own for one replay, gone when the replay is.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& root) {
    std::string name = (fs::path(root) / "replay-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so name holds the real path afterwards.
    if (::mkdtemp(name.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch folder in " + root);
    }
    path_ = name;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Soft and hard limit are the same, so an unprivileged runner cannot raise its own.
void limit(int resource, rlim_t value) {
  const rlimit both{value, value};
  ::setrlimit(resource, &both);
}

}  // namespace

ReplayOutcome replay_session(const std::string& runner, const std::string& scratch_root,
                             const std::string& session, const ReplayLimits& limits) {
  const ScratchFolder scratch(scratch_root);
  const fs::path script = scratch.path() / "session.keys";
  {
    // The block closes the stream, and so flushes it, before the runner is started.
    std::ofstream out(script, std::ios::binary);
    out.write(session.data(), static_cast<std::streamsize>(session.size()));
    if (!out) return {false, "", "cannot write the session into the scratch folder"};
  }
  const fs::path results = scratch.path() / "results.json";
  // The runner is given by path: execve does not search PATH, and the child has changed folder by
  // then, so a relative path would be looked up inside the scratch folder.
  const std::vector<std::string> words = {runner,
                                          "--script",
                                          script.string(),
                                          "--out",
                                          (scratch.path() / "out").string(),
                                          "--data-dir",
                                          (scratch.path() / "data").string(),
                                          "--results",
                                          results.string()};
  // Built before the fork, since the child of a threaded program must not allocate. The pointers
  // lead into words, which has to stay unchanged until the exec.
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const std::string log = (scratch.path() / "runner.log").string();
  const std::string folder = scratch.path().string();

  const pid_t child = ::fork();
  if (child < 0) return {false, "", "cannot start the runner"};
  if (child == 0) {
    // Only calls safe after fork in a threaded program, up to exec.
    ::setpgid(0, 0);
    // Limits survive the exec, so they are set here and bind the runner from its first
    // instruction.
    limit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpu_seconds));
    // 0: no limit (a sanitized runner reserves more address space than any sane one).
    if (limits.memory_bytes > 0) limit(RLIMIT_AS, static_cast<rlim_t>(limits.memory_bytes));
    limit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.output_bytes));
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_NPROC, 64);
    // Both files close themselves at the exec, but the copies dup2 makes as 0, 1 and 2 do not.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // The runner sees none of the server's environment variables.
    char* environment[] = {nullptr};
    ::execve(argv[0], argv.data(), environment);
    ::_exit(127);
  }

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(limits.wall_seconds);
  int status = 0;
  bool killed_at_wall = false;
  for (;;) {
    // 0 means it is still running, which falls through to the deadline test and the short sleep.
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) return {false, "", "lost the runner"};
    if (std::chrono::steady_clock::now() >= deadline && !killed_at_wall) {
      ::kill(-child, SIGKILL);
      // The loop goes on after the kill, so that waitpid collects the child and leaves no zombie.
      // The minus sign reaches the whole process group the child made with setpgid.
      killed_at_wall = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string said = read_file(log, 4096);
  // Asked before the signal, because the kill above also shows as SIGKILL and would pass for the
  // processor limit.
  if (killed_at_wall) {
    return {false, "", "the replay took longer than " + std::to_string(limits.wall_seconds) + " s"};
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // With both CPU limits equal the kernel may end the runner by either signal.
    if (signal == SIGXCPU || signal == SIGKILL) {
      return {false, "",
              "the replay used more than " + std::to_string(limits.cpu_seconds) +
                  " s of processor time"};
    }
    if (signal == SIGXFSZ) return {false, "", "the replay wrote too much"};
    return {false, "", "the replay ended with signal " + std::to_string(signal)};
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // 127 is what the child returns when its setup or the exec fails.
  if (code == 127) return {false, "", "cannot run " + runner};
  std::error_code missing;
  if (!fs::exists(results, missing)) {
    // The runner's own words: a bad line, a bad option, a stop.
    std::string first = said.substr(0, said.find('\n'));
    const std::string prefix = "framberg-headless: ";
    if (first.starts_with(prefix)) first.erase(0, prefix.size());
    return {false, "", first.empty() ? "the replay wrote no results" : first};
  }
  return {true, read_file(results, static_cast<std::size_t>(limits.output_bytes)), ""};
}

}  // namespace framberg::server
