#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace framberg::test {

// A program started for a test, stopped and reaped at the end if it is still running.
class ChildProcess {
 public:
  struct Options {
    std::string folder = ".";
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unset;    // variables taken out of the inherited environment
    std::string output = "/dev/null";  // standard output and error
  };

  // A program that cannot be started ends at once with status 127.
  ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(options.folder.c_str()) != 0) _exit(127);
    for (const std::string& name : options.unset) unsetenv(name.c_str());
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    const int out = open(options.output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~ChildProcess() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running() {
    if (pid_ <= 0 || status_) return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return false;
  }
  // The exit status (128 + signal for a killed program), or nothing if it runs on that long.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }
  void terminate() {
    if (running()) kill(pid_, SIGTERM);
  }
  // As a crash or the OOM killer would end it: at once, with nothing tidied.
  void kill_now() {
    if (!running()) return;
    kill(pid_, SIGKILL);
    wait_for_exit(std::chrono::seconds(10));
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace framberg::test
