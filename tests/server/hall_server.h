#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "session/daily_cup.h"
#include "session/session_recorder.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/utc_today.h"

namespace framberg::test {

// framberg-server started as a program for a test, on a free port of 127.0.0.1, with the
// release runner beside it; talked to over HTTP.
class HallServer {
 public:
  // `database`: empty for SQLite in the data folder.
  HallServer(const std::filesystem::path& data_dir, const std::string& database,
             std::vector<std::string> more = {})
      : log_((data_dir / "server.log").string()) {
    std::filesystem::create_directories(data_dir);
    std::vector<std::string> argv = {FRAMBERG_SERVER_BIN,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--data-dir",
                                     data_dir.string(),
                                     "--runner",
                                     FRAMBERG_HEADLESS_BIN,
                                     "--submissions-per-minute",
                                     "100000"};
#ifdef FRAMBERG_SANITIZED
    // The sanitizers reserve more address space than any sane limit.
    argv.insert(argv.end(), {"--replay-memory-mb", "0"});
#endif
    if (!database.empty()) argv.insert(argv.end(), {"--database", database});
    argv.insert(argv.end(), more.begin(), more.end());
    ChildProcess::Options options;
    options.output = log_;
    std::filesystem::remove(log_);
    process_ = std::make_unique<ChildProcess>(argv, options);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (port_ == 0 && std::chrono::steady_clock::now() < until && process_->running()) {
      const std::string said = file_bytes(log_);
      const std::size_t at = said.find("listening on http://127.0.0.1:");
      if (at != std::string::npos) port_ = std::stoi(said.substr(at + 30));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  bool started() const { return port_ != 0; }
  std::string log() const { return file_bytes(log_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  httplib::Client client() const {
    httplib::Client http("127.0.0.1", port_);
    http.set_read_timeout(30, 0);
    return http;
  }
  ChildProcess& process() { return *process_; }

 private:
  std::string log_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

// A recorded session of the day's cup: its clock line first, then the keys of a golden run
// (their shots left out); `tag` makes the file differ without changing the game.
inline std::string daily_session(const std::string& golden, const CivilDate& day,
                                 const std::string& tag = "") {
  std::string out = "# " + tag + "\nclock " + script_clock_time(daily_clock(day)) + "\n";
  const std::string keys =
      file_bytes(std::filesystem::path(FRAMBERG_SOURCE_DIR) / "tests/golden" / (golden + ".keys"));
  std::size_t at = 0;
  while (at < keys.size()) {
    std::size_t end = keys.find('\n', at);
    if (end == std::string::npos) end = keys.size();
    const std::string line = keys.substr(at, end - at);
    if (!line.starts_with("shot ")) out += line + "\n";
    at = end + 1;
  }
  return out;
}

}  // namespace framberg::test
