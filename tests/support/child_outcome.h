#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "runtime/stop.h"

namespace framberg::test {

// The user nobody, for a folder the player may not write.
inline constexpr uid_t kOtherUser = 65534;

// Runs the call in a process of its own, as the user when one is given, and tells how it ended:
// "done", the stop as standard error shows it, or "hung" when it ran past the timeout.
inline std::string outcome_in_child(const std::function<void()>& call,
                                    std::optional<uid_t> user = {},
                                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  int report[2];
  if (::pipe(report) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) ::_exit(4);
    std::string outcome = "done";
    try {
      call();
    } catch (const GameStop& stop) {
      outcome = stop_report(stop);
    }
    const ssize_t written = ::write(report[1], outcome.data(), outcome.size());
    ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 5);
  }
  ::close(report[1]);
  const auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ::close(report[0]);
      return "hung";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string outcome;
  char buffer[256];
  for (ssize_t count; (count = ::read(report[0], buffer, sizeof buffer)) > 0;) {
    outcome.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "ended with status " + std::to_string(status);
  }
  return outcome;
}

}  // namespace framberg::test
