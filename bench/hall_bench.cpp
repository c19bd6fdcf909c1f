// framberg_hall_bench [--workers N] [--cups M] [--clients C] [--rows R] [--seconds S]
//                     [--threads T] [--parts verify,latency,sqlite,postgresql]: measures
//                     framberg-server as a program on 127.0.0.1, with a
// PostgreSQL of its own, and prints one figure a line ("name value"):
//   verify_*   M whole one-player daily cups queued in the database, then verified by a server
//              started with --workers N: cups per second, per worker, per CPU second
//   latency_*  C clients each submitting a cup at once, then polling GET /api/sessions/ID every
//              5 ms until it says verified: milliseconds from the POST, p50 / p99 / max
//   query_*    R rows in cups and in jumps (R / 100 a day over 100 days, 4000 handles), filled in
//              bulk SQL; GET /api/halls/daily/DATE and /api/halls/hills from T threads for S
//              seconds each: answers per second and the mean milliseconds of one, per database
//   rss_*      the server's VmRSS idle and at most under each load, and its VmHWM, in kB
// Every request names an address of its own in X-Forwarded-For (the servers trust it), so the
// per-address limits, which are for the internet, do not turn the load into 429s.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <latch>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/hall_server.h"
#include "server/postgres_cluster.h"
#include "server/sql.h"
#include "server/store.h"
#include "session/daily_cup.h"
#include "support/temp_dir.h"

namespace {

using namespace framberg;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Settings {
  int workers = 8;
  int cups = 240;
  int clients = 200;
  int rows = 1000000;
  double seconds = 5;
  int threads = 8;
  std::string parts = "verify,latency,sqlite,postgresql";
};

Settings parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--workers") settings.workers = std::stoi(value);
    if (name == "--cups") settings.cups = std::stoi(value);
    if (name == "--clients") settings.clients = std::stoi(value);
    if (name == "--rows") settings.rows = std::stoi(value);
    if (name == "--seconds") settings.seconds = std::stod(value);
    if (name == "--threads") settings.threads = std::stoi(value);
    if (name == "--parts") settings.parts = value;
  }
  return settings;
}

void say(const std::string& name, double value) {
  std::printf("%s %.10g\n", name.c_str(), value);
  std::fflush(stdout);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A field of /proc/PID/status in kB.
long status_kb(pid_t pid, std::string_view field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(field) && line[field.size()] == ':') {
      return std::stol(line.substr(field.size() + 1));
    }
  }
  return 0;
}

// The process's processor time with its reaped children's (the replays), in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
  // After the name: utime, stime, cutime and cstime are the 12th to 15th.
  double ticks = 0;
  for (int i = 11; i <= 14; ++i) ticks += std::stod(field.at(i));
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The highest VmRSS of a process while it is watched, sampled every 20 ms.
class RssWatch {
 public:
  explicit RssWatch(pid_t pid)
      : thread_([this, pid] {
          while (!stop_) {
            most_ = std::max(most_.load(), status_kb(pid, "VmRSS"));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  long most() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return most_;
  }
  ~RssWatch() { most(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> most_{0};
  std::thread thread_;
};

// A client address of its own for each request.
httplib::Headers from_somewhere() {
  static std::atomic<std::uint32_t> next{0};
  const std::uint32_t n = next++;
  return {{"X-Forwarded-For", "10." + std::to_string((n >> 16) & 255) + "." +
                                  std::to_string((n >> 8) & 255) + "." + std::to_string(n & 255)}};
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values.at(at);
}

pid_t server_pid(test::HallServer& server) { return server.process().pid(); }

// 1. Cups queued before the server starts, then verified as fast as its workers go.
void measure_verification(const Settings& settings, const std::filesystem::path& dir) {
  const CivilDate today = test::utc_today();
  std::filesystem::create_directories(dir);
  server::Store store((dir / "hall.sqlite").string());
  const std::int64_t handle = *store.create_handle("bench", "unused", 0);
  std::vector<std::int64_t> ids;
  for (int i = 0; i < settings.cups; ++i) {
    const std::string body =
        test::daily_session("one_player_cup", today, "verify " + std::to_string(i));
    ids.push_back(
        store.add_session(handle, "verify-" + std::to_string(i), body, date_text(today), 0).id);
  }
  const auto start = Clock::now();
  test::HallServer server(dir, "", {"--workers", std::to_string(settings.workers)});
  if (!server.started()) throw std::runtime_error("the server did not start: " + server.log());
  while (store.queued_count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double wall = seconds_since(start);
  const double cpu = cpu_seconds(server_pid(server));
  int verified = 0;
  for (const std::int64_t id : ids) verified += store.session(id)->state == "verified" ? 1 : 0;
  if (verified != settings.cups) {
    throw std::runtime_error(std::to_string(settings.cups - verified) + " cups were not verified");
  }
  say("verify_cups", settings.cups);
  say("verify_workers", settings.workers);
  say("verify_cores", std::thread::hardware_concurrency());
  say("verify_wall_s", wall);
  say("verify_cups_per_s", settings.cups / wall);
  say("verify_cups_per_s_per_worker", settings.cups / wall / settings.workers);
  say("verify_cpu_ms_per_cup", 1000 * cpu / settings.cups);
  say("verify_cups_per_cpu_s", settings.cups / cpu);
}

// 2. Many clients submitting at once, each waiting for its own verdict.
void measure_latency(const Settings& settings, const std::filesystem::path& dir) {
  const CivilDate today = test::utc_today();
  test::HallServer server(dir, "",
                          {"--workers", std::to_string(settings.workers), "--trust-forwarded-for"});
  if (!server.started()) throw std::runtime_error("the server did not start: " + server.log());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  say("rss_idle_kb", status_kb(server_pid(server), "VmRSS"));
  std::vector<double> posted(settings.clients), verified(settings.clients);
  std::atomic<int> failures{0};
  std::latch ready(settings.clients + 1);
  RssWatch watch(server_pid(server));
  std::vector<std::thread> clients;
  for (int i = 0; i < settings.clients; ++i) {
    clients.emplace_back([&, i] {
      const std::string body =
          test::daily_session("one_player_cup", today, "latency " + std::to_string(i));
      const std::string path = "/api/sessions?handle=lat" + std::to_string(i);
      httplib::Client http = server.client();
      ready.arrive_and_wait();
      const auto start = Clock::now();
      const auto reply = http.Post(path.c_str(), from_somewhere(), body, "text/plain");
      posted[i] = 1000 * seconds_since(start);
      if (!reply || reply->status != 202) {
        ++failures;
        std::fprintf(stderr, "POST: %s\n",
                     reply ? (std::to_string(reply->status) + " " + reply->body).c_str()
                           : httplib::to_string(reply.error()).c_str());
        return;
      }
      const std::string poll =
          "/api/sessions/" + std::to_string(json::parse(reply->body)["id"].get<std::int64_t>());
      for (;;) {
        const auto state = http.Get(poll.c_str(), from_somewhere());
        if (state && state->status == 200) {
          const std::string said = json::parse(state->body)["state"];
          if (said == "verified") break;
          if (said == "refused") {
            std::fprintf(stderr, "refused: %s\n", state->body.c_str());
            ++failures;
            return;
          }
        }
        if (seconds_since(start) > 300) {
          ++failures;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      verified[i] = 1000 * seconds_since(start);
    });
  }
  ready.arrive_and_wait();
  for (std::thread& client : clients) client.join();
  if (failures > 0) throw std::runtime_error(std::to_string(failures) + " submissions failed");
  say("latency_clients", settings.clients);
  say("latency_workers", settings.workers);
  say("latency_post_p50_ms", percentile(posted, 0.5));
  say("latency_post_p99_ms", percentile(posted, 0.99));
  say("latency_verified_p50_ms", percentile(verified, 0.5));
  say("latency_verified_p99_ms", percentile(verified, 0.99));
  say("latency_verified_max_ms", percentile(verified, 1));
  say("rss_submissions_kb", watch.most());
  say("rss_submissions_hwm_kb", status_kb(server_pid(server), "VmHWM"));
}

// R sessions, each with one counted cup and one jump, day after day over 100 days (the first
// today), 4000 handles each day, written straight into the tables in a few statements.
void fill(const std::string& where, int rows, const std::string& name) {
  server::Store migrated(where);
  const std::unique_ptr<server::SqlConnection> sql = server::open_sql(where);
  const std::int64_t today = days_since_1970(test::utc_today());
  server::in_transaction(*sql, [&] {
    sql->execute_script("CREATE TEMPORARY TABLE bench_days (n BIGINT PRIMARY KEY, day TEXT)");
    for (std::int64_t n = 0; n < 100; ++n) {
      sql->query("INSERT INTO bench_days (n, day) VALUES ($1, $2)",
                 {n, date_text(utc_date_of((today - n) * 86400))});
    }
    const std::string numbers =
        "WITH RECURSIVE n(i) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT i + 1 FROM n "
        "WHERE i < " +
        std::to_string(rows) + ") ";
    sql->execute_script(numbers +
                        "INSERT INTO handles (id, name, token_hash, created_at) "
                        "SELECT i, 'h' || i, 'unused', 0 FROM n WHERE i <= 4000");
    sql->execute_script(numbers +
                        "INSERT INTO sessions (id, handle_id, sha256, body, day, submitted_at, "
                        "state, verified_at, verifications) "
                        "SELECT i, 1 + i % 4000, 's' || i, " +
                        (sql->dialect() == server::SqlDialect::sqlite ? "X'00'" : "'\\x00'") +
                        ", d.day, i, 'verified', i, 1 FROM n JOIN bench_days d ON d.n = (i - 1) * "
                        "100 / " +
                        std::to_string(rows));
    sql->execute_script(
        "INSERT INTO cups (session_id, handle_id, day, points, opponent_points, verified_at) "
        "SELECT id, handle_id, day, (id * 104729) % 3000, (id * 31) % 3000, id FROM sessions");
    sql->execute_script(
        "INSERT INTO jumps (session_id, handle_id, day, hill, hill_name, distance, verified_at) "
        "SELECT id, handle_id, day, 1 + id % 15, 'Hill ' || (1 + id % 15), 600 + (id * 613) % "
        "700, id FROM sessions");
    sql->execute_script("DROP TABLE bench_days");
    // The bests of each day are made from the cups as by the migration of a store that had
    // cups before it kept them.
    sql->execute_script("DROP TABLE daily_bests; DELETE FROM schema_migrations WHERE version = 2");
  });
  const auto start = Clock::now();
  server::Store again(where);
  say("query_" + name + "_migrate_s", seconds_since(start));
  if (sql->dialect() == server::SqlDialect::postgresql) sql->execute_script("ANALYZE");
}

// Answers per second of one GET from many threads at once, each on a connection of its own.
void measure_queries(const Settings& settings, test::HallServer& server, const std::string& name,
                     const std::string& path) {
  std::atomic<long> answers{0};
  std::atomic<int> failures{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int i = 0; i < settings.threads; ++i) {
    threads.emplace_back([&] {
      httplib::Client http = server.client();
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      while (!stop) {
        const auto reply = http.Get(path.c_str(), from_somewhere());
        if (!reply || reply->status != 200 ||
            reply->body.find("\"rows\":[{") == std::string::npos) {
          ++failures;
        } else {
          ++answers;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
  stop = true;
  for (std::thread& thread : threads) thread.join();
  const double wall = seconds_since(start);
  if (failures > 0) throw std::runtime_error(std::to_string(failures) + " failed: GET " + path);
  say("query_" + name + "_per_s", static_cast<double>(answers) / wall);
  say("query_" + name + "_ms", 1000 * wall * settings.threads / static_cast<double>(answers));
}

void measure_tables(const Settings& settings, const std::filesystem::path& dir,
                    const std::string& database, const std::string& name) {
  const auto start = Clock::now();
  std::filesystem::create_directories(dir);
  fill(database.empty() ? (dir / "hall.sqlite").string() : database, settings.rows, name);
  say("query_" + name + "_fill_s", seconds_since(start));
  test::HallServer server(dir, database,
                          {"--workers", std::to_string(settings.workers), "--trust-forwarded-for"});
  if (!server.started()) throw std::runtime_error("the server did not start: " + server.log());
  say("query_rows", settings.rows);
  say("query_" + name + "_threads", settings.threads);
  say("rss_" + name + "_idle_kb", status_kb(server_pid(server), "VmRSS"));
  RssWatch watch(server_pid(server));
  measure_queries(settings, server, name + "_daily",
                  "/api/halls/daily/" + date_text(test::utc_today()));
  measure_queries(settings, server, name + "_hills", "/api/halls/hills");
  say("rss_" + name + "_queries_kb", watch.most());
  say("rss_" + name + "_hwm_kb", status_kb(server_pid(server), "VmHWM"));
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = parse(argc, argv);
  try {
    test::TemporaryDirectory dir;
    const auto wanted = [&](const std::string& part) {
      return ("," + settings.parts + ",").find("," + part + ",") != std::string::npos;
    };
    if (wanted("verify")) measure_verification(settings, dir.path() / "verify");
    if (wanted("latency")) measure_latency(settings, dir.path() / "latency");
    if (wanted("sqlite")) measure_tables(settings, dir.path() / "sqlite", "", "sqlite");
    if (wanted("postgresql")) {
      test::PostgresCluster postgres;
      measure_tables(settings, dir.path() / "postgresql", postgres.url(), "postgresql");
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "framberg_hall_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
