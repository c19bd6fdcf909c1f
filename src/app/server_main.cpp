// framberg-server: the hall of fame. Serves the page and a JSON API, and verifies every
// submitted session by replaying it with framberg-headless.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/headless/command_line.h"
#include "server/hall_api.h"
#include "server/store.h"
#include "server/submission.h"
#include "server/verifier_pool.h"

namespace {

namespace fs = std::filesystem;
using framberg::server::ApiSettings;
using framberg::server::VerifierSettings;

constexpr std::string_view kUsage =
    "usage: framberg-server [--listen HOST:PORT] [--data-dir DIR] [--database URL]\n"
    "                       [--site DIR] [--runner FILE] [--workers N] [--name NAME]\n"
    "                       [--trust-forwarded-for] [--submissions-per-minute N]\n"
    "                       [--replay-cpu-seconds N] [--replay-memory-mb N]\n"
    "                       [--replay-wall-seconds N]\n"
    "       framberg-server --help | --version";

constexpr std::string_view kHelp =
    "The hall of fame of FRAMBERG LEAPERS: serves the page and a JSON API, and\n"
    "keeps only results it has proven by replaying each session.\n"
    "\n"
    "  --listen HOST:PORT     where to listen (default 127.0.0.1:8080; port 0 picks\n"
    "                         a free one)\n"
    "  --data-dir DIR         the server's folder: its SQLite database hall.sqlite\n"
    "                         and the replays' scratch folders (default\n"
    "                         ./framberg-server-data, made if missing)\n"
    "  --database URL         keep everything in PostgreSQL instead\n"
    "                         (postgresql://...; a password is best kept in\n"
    "                         ~/.pgpass or PGPASSWORD, not in the URL)\n"
    "  --site DIR             the page's files, served at / (default none)\n"
    "  --runner FILE          framberg-headless (default: the one beside this\n"
    "                         program)\n"
    "  --workers N            replays at once (default: the number of cores)\n"
    "  --name NAME            this server's name in a shared queue, one of its own\n"
    "                         for each server on one database (default the host's\n"
    "                         name); started again under it, a server takes up at\n"
    "                         once the sessions it was verifying\n"
    "  --trust-forwarded-for  behind a reverse proxy: limit each client by the\n"
    "                         address in X-Forwarded-For\n"
    "  --submissions-per-minute N\n"
    "                         submissions from one address (default 12)\n"
    "  --replay-cpu-seconds N, --replay-memory-mb N (0: no limit),\n"
    "  --replay-wall-seconds N\n"
    "                         what one replay may take (default 20, 512, 60)\n";

// The defaults hold for whatever the command line leaves out. An empty runner or name is filled in
// by main, and without a database main uses the SQLite file in data_dir.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string data_dir = "framberg-server-data";
  std::optional<std::string> database;
  std::string site;
  std::string runner;
  // hardware_concurrency may return 0 when the number is not known; there is still one worker
  // then.
  int workers = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  std::string name;
  ApiSettings api;
  framberg::server::ReplayLimits limits;
  bool help = false;
  bool version = false;
};

// A type of its own lets main tell a wrong command line, answered with the usage and status 2,
// from failures while serving.
class BadOption : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole text must be the number: from_chars stops at the x of "12x", so end falls short and it
// is refused, as are an empty text, a leading plus or space, and a value too large for int.
int whole(std::string_view name, std::string_view text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < least) {
    throw BadOption(std::string(name) + " needs a whole number of at least " +
                    std::to_string(least) + ", not " + std::string(text));
  }
  return value;
}

// Reads the words from left to right, so an option given twice keeps its last value. Throws
// BadOption at the first word it cannot use.
ServerOptions parse_options(const std::vector<std::string_view>& args) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto [name, value] = framberg::option_word(args[i]);
    const auto flag = [&] {
      if (value) throw BadOption(std::string(name) + " takes no value");
    };
    // Takes the value that came with the option's own word, or else the next word, moving i on so
    // that the loop does not read it as an option. An empty value is refused, which keeps "" free
    // to mean "not given" for the runner and the name.
    const auto needed = [&]() -> std::string_view {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) throw BadOption(std::string(name) + " needs a value");
      return *value;
    };
    if (name == "--help" || name == "--version") {
      flag();
      (name == "--help" ? options.help : options.version) = true;
    } else if (name == "--listen") {
      const std::string_view where = needed();
      // The last colon splits the two, so a host with colons of its own stays whole: "::1:8080"
      // gives host "::1" and port 8080.
      const std::size_t colon = where.rfind(':');
      if (colon == std::string_view::npos || colon == 0) {
        throw BadOption("--listen needs HOST:PORT, not " + std::string(where));
      }
      options.host = std::string(where.substr(0, colon));
      options.port = whole("--listen's port", where.substr(colon + 1), 0);
    } else if (name == "--data-dir") {
      options.data_dir = needed();
    } else if (name == "--database") {
      options.database = std::string(needed());
      // Unlike the message for a bad --listen, this one does not repeat the value, since a URL can
      // carry a password.
      if (!options.database->starts_with("postgresql://") &&
          !options.database->starts_with("postgres://")) {
        throw BadOption("--database takes a postgresql:// URL");
      }
    } else if (name == "--site") {
      options.site = needed();
    } else if (name == "--runner") {
      options.runner = needed();
    } else if (name == "--workers") {
      options.workers = whole(name, needed(), 1);
    } else if (name == "--name") {
      options.name = needed();
    } else if (name == "--trust-forwarded-for") {
      flag();
      options.api.trust_forwarded_for = true;
    } else if (name == "--submissions-per-minute") {
      options.api.submissions_per_minute = whole(name, needed(), 1);
    } else if (name == "--replay-cpu-seconds") {
      options.limits.cpu_seconds = whole(name, needed(), 1);
    } else if (name == "--replay-memory-mb") {
      // Megabytes to bytes, widened before the shift because 4096 MB is already 4294967296 bytes,
      // too many for a 32-bit int. 0 stays 0, which means no limit.
      options.limits.memory_bytes = static_cast<std::int64_t>(whole(name, needed(), 0)) << 20;
    } else if (name == "--replay-wall-seconds") {
      options.limits.wall_seconds = whole(name, needed(), 1);
    } else {
      throw BadOption("unknown argument: " + std::string(args[i]));
    }
  }
  return options;
}

// A signal handler is given only the signal's number, so it reaches the server through this
// pointer. Null means that there is nothing to stop.
httplib::Server* g_http = nullptr;

// Makes listen_after_bind return in main, which then leaves by its normal way out with status 0.
void stop_serving(int) {
  if (g_http != nullptr) g_http->stop();
}

// The link leads to the running program itself, so the folder is right even when the program was
// found through PATH: /opt/hall/framberg-server gives /opt/hall/framberg-headless. If the link
// cannot be read, the folder is taken from argv0, and a bare name there leaves the runner relative
// to the current folder.
std::string default_runner(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return ((error ? fs::path(argv0) : self).parent_path() / "framberg-headless").string();
}

}  // namespace

// Ends with 2 when the options, the runner or the data folder cannot be used, with 1 when the
// server cannot listen or an exception ends it, and with 0 otherwise.
int main(int argc, char** argv) {
  ServerOptions options;
  try {
    options = parse_options(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const BadOption& error) {
    std::cerr << "framberg-server: " << error.what() << '\n' << kUsage << '\n';
    return 2;
  }
  // Checked only after all the words are parsed, so a bad option beside --help is still an error.
  if (options.help) {
    std::cout << kUsage << "\n\n" << kHelp;
    return 0;
  }
  if (options.version) {
    std::cout << "framberg-server " << FRAMBERG_VERSION << '\n';
    return 0;
  }
  if (options.runner.empty()) options.runner = default_runner(argv[0]);
  // Checked at the start, before any folder is made, so that a missing runner shows here and not
  // at the first replay.
  if (::access(options.runner.c_str(), X_OK) != 0) {
    std::cerr << "framberg-server: cannot run " << options.runner
              << "; name framberg-headless with --runner\n";
    return 2;
  }
  std::error_code error;
  // Made absolute so that the scratch path handed to the verifiers does not depend on the current
  // folder.
  const fs::path data = fs::absolute(options.data_dir);
  const fs::path scratch = data / "replays";
  // Makes the data folder too, as the parent of replays, so hall.sqlite has a place to be made.
  // Folders already there are no error. With PostgreSQL the scratch folder is still needed.
  fs::create_directories(scratch, error);
  if (error) {
    std::cerr << "framberg-server: cannot make " << scratch << ": " << error.message() << '\n';
    return 2;
  }
  if (options.name.empty()) {
    // Zeroed, with the last byte kept out of the call, so that a host name cut short still ends in
    // a zero.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    options.name = host;
  }

  try {
    // The order of these objects matters: the pool is given the store, and the routes are given
    // both. They are destroyed in reverse, so the pool is gone before the store.
    framberg::server::Store store(options.database.value_or((data / "hall.sqlite").string()));
    framberg::server::VerifierPool verifiers(
        store, VerifierSettings{options.runner, scratch.string(), options.limits, options.workers,
                                options.name});
    options.api.site = options.site;
    framberg::server::HallApi api(store, verifiers, options.api);
    httplib::Server http;
    // The extra byte lets a body just over the limit past the library's own check; longer ones the
    // library refuses itself.
    http.set_payload_max_length(framberg::server::kSessionBytesLimit + 1);
    // Browsers compile WebAssembly while it is still loading only if it comes with this type.
    http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    http.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    api.add_routes(http);
    // The library listens with a backlog of 5: of many players submitting at once, all but a few
    // would wait a second or more for their connections to be tried again. The socket is kept as
    // it is made, and listens again with the system's backlog once bound.
    int listening = -1;
    // An answer is written in pieces; Nagle's rule held each last piece back for the client's
    // delayed acknowledgement, 27 ms an answer on a kept-alive connection.
    http.set_tcp_nodelay(true);
    // Setting a callback replaces the library's default options, so they are applied here by hand.
    // It runs while the socket is being made, inside the bind calls below, so listening is filled
    // in by the time listen needs it.
    http.set_socket_options([&listening](socket_t sock) {
      httplib::default_socket_options(sock);
      listening = sock;
    });
    // Both ways end in the port really bound, or -1 on failure; for port 0 that is the one the
    // system picked.
    const int port = options.port == 0
                         ? http.bind_to_any_port(options.host)
                         : (http.bind_to_port(options.host, options.port) ? options.port : -1);
    if (port < 0) {
      std::cerr << "framberg-server: cannot listen on " << options.host << ":" << options.port
                << '\n';
      return 1;
    }
    if (::listen(listening, SOMAXCONN) != 0) {
      std::cerr << "framberg-server: cannot listen on " << options.host << ":" << port << '\n';
      return 1;
    }
    // Set before the handlers are installed, so that a signal they catch finds the server.
    g_http = &http;
    ::signal(SIGTERM, stop_serving);
    ::signal(SIGINT, stop_serving);
    // Printed once the socket listens, and flushed at once, so a program waiting for this line can
    // connect and learn the chosen port.
    std::cout << "framberg-server: listening on http://" << options.host << ":" << port << "/"
              << std::endl;
    // Blocks until the server is stopped; clearing the pointer afterwards makes a later signal do
    // nothing.
    http.listen_after_bind();
    g_http = nullptr;
  } catch (const std::exception& failure) {
    std::cerr << "framberg-server: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
