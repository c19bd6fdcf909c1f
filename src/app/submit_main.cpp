// framberg-submit: sends a recorded daily session to a hall of fame (framberg-server) and says
// what its replay proved. The handle's token, which the server gives the first submission under
// a handle, is kept in the data folder for the next.
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/data_folder.h"
#include "app/headless/command_line.h"
#include "server/submission.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// main prints this after each option error, and above kHelp when help is asked for.
constexpr std::string_view kUsage =
    "usage: framberg-submit FILE --server URL --handle NAME [--data-dir DIR]\n"
    "       framberg-submit --help | --version";

constexpr std::string_view kHelp =
    "Sends a session recorded by framberg --daily to the hall of fame at URL under\n"
    "the handle NAME, and waits for the server's replay to verify or refuse it.\n"
    "\n"
    "  --server URL    the hall of fame (http://HOST:PORT or https://HOST)\n"
    "  --handle NAME   your handle: 1 to 16 characters\n"
    "  --data-dir DIR  where the handle's token is kept (default the game's data\n"
    "                  folder), in hall-tokens.tsv, readable by you alone\n"
    "\n"
    "Exit status: 0 verified; 1 refused, or the server could not be reached; 2 a\n"
    "bad option or file.\n";

// What parse makes of the command line. An absent data_dir leaves the choice of folder to
// data_folder, which is given the environment as well.
struct Options {
  std::string file;
  std::string server;
  std::string handle;
  std::optional<std::string> data_dir;
  bool help = false;
  bool version = false;
};

// Thrown by parse and the checks in it; main answers it with the message, the usage and exit
// status 2.
class BadOption : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Goes through the words from left to right, then checks that what a submission needs is there. A
// word that does not start with "--" is the session file, and a second one is an error. An option
// given twice keeps its last value.
Options parse(const std::vector<std::string_view>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto [name, value] = framberg::option_word(args[i]);
    if (name == "--help" || name == "--version") {
      if (value) throw BadOption(std::string(name) + " takes no value");
      (name == "--help" ? options.help : options.version) = true;
      continue;
    }
    if (!name.starts_with("--")) {
      if (!options.file.empty()) throw BadOption("one session file only: " + std::string(name));
      options.file = std::string(name);
      continue;
    }
    if (name != "--server" && name != "--handle" && name != "--data-dir") {
      throw BadOption("unknown option: " + std::string(args[i]));
    }
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value || value->empty()) throw BadOption(std::string(name) + " needs a value");
    if (name == "--server") {
      options.server = std::string(*value);
    } else if (name == "--handle") {
      options.handle = std::string(*value);
    } else {
      options.data_dir = std::string(*value);
    }
  }
  // Help and version leave before the checks below, so either works without a file, server or
  // handle. An unknown option anywhere on the line has thrown by now all the same.
  if (options.help || options.version) return options;
  if (options.file.empty()) throw BadOption("name the session file");
  if (options.server.empty()) throw BadOption("--server needs the hall of fame's URL");
  if (!options.server.starts_with("http://") && !options.server.starts_with("https://")) {
    throw BadOption("--server takes an http:// or https:// URL");
  }
  if (options.handle.empty()) throw BadOption("--handle needs your handle");
  // The server code's own rule for handles, applied here so that a bad one is turned down before
  // anything is read or sent.
  if (const auto problem = framberg::server::handle_problem(options.handle)) {
    throw BadOption(*problem);
  }
  return options;
}

// The kept tokens: one line each, the server, a tab, the handle, a tab, the token.
class Tokens {
 public:
  // A file that cannot be opened gives no lines, so a first run starts with no tokens. A line with
  // fewer than three fields, or with nothing after its second tab, is passed over, and the next
  // add writes the file without it.
  explicit Tokens(fs::path file) : file_(std::move(file)) {
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string server, handle, token;
      if (std::getline(fields, server, '\t') && std::getline(fields, handle, '\t') &&
          std::getline(fields, token)) {
        lines_.push_back({server, handle, token});
      }
    }
  }
  // The first matching line wins. An empty string means that no token is kept for this server and
  // handle.
  std::string find(const std::string& server, const std::string& handle) const {
    for (const Line& line : lines_) {
      if (line.server == server && line.handle == handle) return line.token;
    }
    return {};
  }
  // Written whole under a new name, readable by the user alone, then put in place.
  bool add(const std::string& server, const std::string& handle, const std::string& token) {
    lines_.push_back({server, handle, token});
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the stream below fails to
    // open and the flush reports it.
    fs::create_directories(file_.parent_path(), error);
    // Beside the real file, so that the rename stays within one folder and replaces the old file
    // in a single step.
    const fs::path fresh = file_.string() + ".tmp";
    {
      // A file gets its mode when it is created: 0666 under a mask of 077 gives 0600. The mask
      // belongs to the whole process, so it is put back as soon as the file is open.
      const mode_t previous = ::umask(077);
      std::ofstream out(fresh, std::ios::trunc);
      ::umask(previous);
      for (const Line& line : lines_)
        out << line.server << '\t' << line.handle << '\t' << line.token << '\n';
      // The flush brings out write errors still waiting in the buffer. Leaving here skips the
      // rename, so the old tokens stay as they were. The block's end closes the file before it is
      // moved.
      if (!out.flush()) return false;
    }
    fs::rename(fresh, file_, error);
    return !error;
  }
  const fs::path& file() const { return file_; }

 private:
  struct Line {
    std::string server, handle, token;
  };
  fs::path file_;
  std::vector<Line> lines_;
};

}  // namespace

// Checks all that can be checked locally first, then posts the session, keeps any token that comes
// back and asks for the verdict until it is known or time runs out.
int main(int argc, char** argv) {
  Options options;
  try {
    options = parse(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const BadOption& error) {
    std::cerr << "framberg-submit: " << error.what() << '\n' << kUsage << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << kUsage << "\n\n" << kHelp;
    return 0;
  }
  if (options.version) {
    std::cout << "framberg-submit " << FRAMBERG_VERSION << '\n';
    return 0;
  }
  std::ifstream in(options.file, std::ios::binary);
  std::string session((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read from the buffer and leave the stream's state alone, so this catches a file
  // that did not open. An empty file passes.
  if (!in.good() && !in.eof()) {
    std::cerr << "framberg-submit: cannot read " << options.file << '\n';
    return 2;
  }
  if (session.size() > framberg::server::kSessionBytesLimit) {
    std::cerr << "framberg-submit: " << options.file << " is over 1 MiB\n";
    return 2;
  }
  const std::optional<std::string> folder =
      framberg::data_folder(options.data_dir, framberg::process_environment());
  // Settled before the session is sent, because the answer may bring a token that needs a place to
  // be kept.
  if (!folder) {
    std::cerr << "framberg-submit: no data folder for the token: give --data-dir\n";
    return 2;
  }
  Tokens tokens(fs::path(*folder) / "hall-tokens.tsv");

  std::string server = options.server;
  while (server.ends_with('/')) server.pop_back();
  httplib::Client http(server);
  http.set_read_timeout(60, 0);
  httplib::Headers headers;
  // A handle without a kept token is sent without the header.
  if (const std::string token = tokens.find(server, options.handle); !token.empty()) {
    headers.emplace("Authorization", "Bearer " + token);
  }
  const auto sent = http.Post(
      ("/api/sessions?handle=" + httplib::detail::encode_query_param(options.handle)).c_str(),
      headers, session, "text/plain");
  // Empty only when no HTTP answer came at all; an answer with an error status is handled below.
  if (!sent) {
    std::cerr << "framberg-submit: cannot reach " << server << ": "
              << httplib::to_string(sent.error()) << '\n';
    return 1;
  }
  // With false as its last argument, parse gives a discarded value for bad JSON instead of
  // throwing. The error message then falls back on the raw body.
  const json answer = json::parse(sent->body, nullptr, false);
  if (sent->status != 200 && sent->status != 202) {
    std::cerr << "framberg-submit: not taken: "
              << (answer.is_object() ? answer.value("error", "") : sent->body) << '\n';
    return 1;
  }
  // The session has been taken by now, so a token that cannot be written is only reported and the
  // wait goes on.
  if (answer.contains("token") && !tokens.add(server, options.handle, answer["token"])) {
    std::cerr << "framberg-submit: cannot keep the handle's token in " << tokens.file() << '\n';
  }
  // The id as JSON text, so the number 12 becomes "12", ready for the path.
  const std::string id = answer["id"].dump();
  std::cout << "framberg-submit: sent as session " << id << " for " << answer.value("day", "")
            << (answer.value("duplicate", false) ? " (sent before)" : "") << '\n';
  // A steady clock, so that setting the system's time does not change the wait. The limit is
  // looked at only between requests, so a slow last one can run past it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (std::chrono::steady_clock::now() < until) {
    const auto state = http.Get(("/api/sessions/" + id).c_str());
    // A failed request gives a null value, which is no object, so the loop simply asks again.
    const json body = state ? json::parse(state->body, nullptr, false) : json();
    if (body.is_object() && body["state"] == "verified") {
      std::cout << "framberg-submit: verified by replaying it\n";
      return 0;
    }
    if (body.is_object() && body["state"] == "refused") {
      std::cout << "framberg-submit: refused: " << body.value("reason", "") << '\n';
      return 1;
    }
    // Two requests a second at the most, so no more than 600 in the five minutes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  // The session stays sent; the address lets the player look up the verdict later.
  std::cerr << "framberg-submit: the server has not verified it yet; see " << server
            << "/api/sessions/" << id << '\n';
  return 1;
}
