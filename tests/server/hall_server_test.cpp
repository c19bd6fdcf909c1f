// The hall of fame's server as a program, over HTTP, on SQLite and on a PostgreSQL of the test's
// own: what counts is what the replay scores, what cannot count is refused with its reason, and
// no session is lost or verified twice when a server dies or the database restarts.
#include "hall_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "postgres_cluster.h"
#include "server/store.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

using nlohmann::json;
using test::daily_session;
using test::HallServer;

// Selects the database for a whole HallServerTest run; both values go through the same tests.
enum class Backend { sqlite, postgresql };

// A status of 0 means that no HTTP reply arrived, which is different from any answer the server
// gives.
struct Answer {
  int status = 0;
  json body;
};

// The handle is encoded for the query, so an empty one or one with a tab reaches the server as
// meant. An empty token sends no Authorization header at all. The extra query is appended
// unencoded and has to bring its own leading "&".
Answer submit(const HallServer& server, const std::string& handle, const std::string& session,
              const std::string& token = "", const std::string& more_query = "") {
  httplib::Client http = server.client();
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  const auto reply = http.Post(
      ("/api/sessions?handle=" + httplib::detail::encode_query_param(handle) + more_query).c_str(),
      headers, session, "text/plain");
  if (!reply) return {};
  // Parsing without exceptions gives a discarded value for a body that isn't JSON, so the caller's
  // status check still gets to report the answer.
  return {reply->status, json::parse(reply->body, nullptr, false)};
}

json get_json(const HallServer& server, const std::string& path) {
  httplib::Client http = server.client();
  const auto reply = http.Get(path.c_str());
  // Without a reply the result is a null value, which settled() treats as not ready yet.
  return reply ? json::parse(reply->body, nullptr, false) : json();
}

// The session's state once it is no longer waiting.
json settled(const HallServer& server, std::int64_t id) {
  // Polls until the verifier has decided. After two minutes the last state is returned as it is,
  // so a stuck session makes the caller's comparison fail and does not hang the test.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    json state = get_json(server, "/api/sessions/" + std::to_string(id));
    // The object check comes first because looking up a key in a discarded value would throw.
    if (state.is_object() && (state["state"] == "verified" || state["state"] == "refused")) {
      return state;
    }
    if (std::chrono::steady_clock::now() > until) return state;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The points the runner itself gives the session's cup, played here.
int replayed_points(const std::string& session, const test::TemporaryDirectory& dir) {
  // Plays the session with the headless runner directly, outside the server, to get an expected
  // score that doesn't come from the hall under test. The runner must exit with 0, and the points
  // are those of the first player in the first cup.
  test::put_file_bytes(dir.path() / "own.keys", session);
  const std::string command = std::string(FRAMBERG_HEADLESS_BIN) + " --script " +
                              dir.file("own.keys") + " --out " + dir.file("own") + " --data-dir " +
                              dir.file("own-data") + " --results " + dir.file("own.json") +
                              " >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return json::parse(test::file_bytes(dir.path() / "own.json"))["cups"][0]["end"]["points"][0];
}

class HallServerTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // The cluster is created only for PostgreSQL. With SQLite the pointer stays null, database()
    // returns an empty string, and HallServer then passes no --database option.
    if (GetParam() == Backend::postgresql) postgres_ = std::make_unique<test::PostgresCluster>();
  }
  std::string database() const { return postgres_ ? postgres_->url() : ""; }
  // Starting again with the same folder name reuses the data directory, and with SQLite the same
  // database file, which the restart test depends on. A failed start is reported together with the
  // server's log.
  std::unique_ptr<HallServer> start(const std::string& folder, std::vector<std::string> more = {}) {
    auto server = std::make_unique<HallServer>(dir_.path() / folder, database(), std::move(more));
    EXPECT_TRUE(server->started()) << server->log();
    return server;
  }
  // The store the servers keep, read directly.
  server::Store store(const std::string& folder) const {
    // The folder matters only for SQLite, whose file lies in that server's data directory;
    // PostgreSQL has one address whatever the folder.
    return server::Store(postgres_ ? postgres_->url()
                                   : (dir_.path() / folder / "hall.sqlite").string());
  }

  test::TemporaryDirectory dir_;
  std::unique_ptr<test::PostgresCluster> postgres_;
  // Read once per test, so the session's clock, the day in the request path and the expected clock
  // all refer to the same date.
  const CivilDate today_ = test::utc_today();
};

TEST_P(HallServerTest, AVerifiedDailyCupEntersTheTablesWithTheReplaysPointsNotAClaimedNumber) {
  const auto server = start("server");
  const std::string session = daily_session("one_player_cup", today_);
  // The claim rides along as a client might send it; nothing reads it.
  const Answer first = submit(*server, "Ann Ski", session, "", "&points=9999");
  ASSERT_EQ(first.status, 202) << first.body;
  ASSERT_TRUE(first.body.contains("token"));
  const json state = settled(*server, first.body["id"]);
  ASSERT_EQ(state["state"], "verified") << state;

  const int points = replayed_points(session, dir_);
  const std::string day = date_text(today_);
  const json hall = get_json(*server, "/api/halls/daily/" + day);
  ASSERT_EQ(hall["rows"].size(), 1U) << hall;
  EXPECT_EQ(hall["rows"][0]["handle"], "Ann Ski");
  EXPECT_EQ(hall["rows"][0]["points"], points);
  EXPECT_EQ(hall["clock"], script_clock_time(daily_clock(today_)));
  const json hills = get_json(*server, "/api/halls/hills");
  EXPECT_EQ(hills["rows"].size(), 15U);
  EXPECT_EQ(hills["rows"][14]["hill_name"], "DENMARK");

  // The same file again is the same submission, one row; a wrong token is refused.
  const Answer again = submit(*server, "Ann Ski", session, first.body["token"]);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["id"], first.body["id"]);
  EXPECT_EQ(again.body["duplicate"], true);
  // The tag "b" makes this a different file, so it can't pass as a repeat, and the token decides.
  // The total of 1 below shows that neither attempt added a row.
  EXPECT_EQ(submit(*server, "Ann Ski", daily_session("one_player_cup", today_, "b"), "00").status,
            401);
  EXPECT_EQ(get_json(*server, "/api/halls/daily/" + day)["total"], 1);

  // Watching it: the file as it was sent. Lists are paged and tagged.
  httplib::Client http = server->client();
  const auto file = http.Get(("/api/sessions/" + first.body["id"].dump() + "/file").c_str());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->body, session);
  // With 15 hills, an offset of 13 leaves exactly the last two rows for a limit of 2.
  const auto tagged = http.Get("/api/halls/hills?limit=2&offset=13");
  ASSERT_TRUE(tagged);
  EXPECT_EQ(json::parse(tagged->body)["rows"].size(), 2U);
  // Sending the received ETag back for the same page must give 304, as nothing has changed in
  // between.
  const auto unchanged = http.Get("/api/halls/hills?limit=2&offset=13",
                                  {{"If-None-Match", tagged->get_header_value("ETag")}});
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(unchanged->status, 304);
  EXPECT_EQ(http.Get("/api/halls/hills?limit=101")->status, 400);
}

TEST_P(HallServerTest, WhatCannotCountIsRefusedWithItsReason) {
  const auto server = start("server");
  // The day number is turned into seconds and moved back by five days of 86400 seconds each.
  const CivilDate long_ago = utc_date_of(days_since_1970(today_) * 86400 - 5 * 86400);
  // The first 400 characters keep the clock line, so the file is accepted as a script, but the
  // keys break off before the cup ends.
  const std::string cut = daily_session("one_player_cup", today_).substr(0, 400);
  const struct {
    const char* what;
    std::string handle;
    std::string session;
    int status;       // at once, or 202 for the verifier to decide
    const char* why;  // in the error or the refusal
  } cases[] = {
      {"another day's clock", "a1", daily_session("one_player_cup", long_ago), 422,
       "not the daily cup's"},
      {"a malformed file", "a2", "clock 07:00:00.00\nkey NOSUCHKEY\n", 422, "not a key script"},
      {"no clock line", "a3", "wait 10\n", 422, "no clock line"},
      {"shots", "a4", daily_session("one_player_cup", today_) + "shot x\n", 422, "shot lines"},
      {"a bad handle", "", daily_session("one_player_cup", today_, "h"), 400, "1 to 16"},
      {"a long handle", std::string(17, 'x'), daily_session("one_player_cup", today_, "h"), 400,
       "1 to 16"},
      {"a control character", "a\tb", daily_session("one_player_cup", today_, "h"), 400,
       "printable"},
      {"over 1 MiB", "a5", std::string((1 << 20) + 1, '#'), 413, "1 MiB"},
      {"an unfinished cup", "a6", cut, 202, "not finished"},
      {"two players with codes", "a7", daily_session("two_player_codes", today_), 202,
       "two players"},
      {"no cup at all", "a8", daily_session("settings_names", today_).substr(0, 300), 202,
       "no cup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = submit(*server, c.handle, c.session);
    ASSERT_EQ(answer.status, c.status) << answer.body;
    // The reason comes from one of two places: the "error" of an immediate refusal, or the
    // "reason" of the session's state once the verifier has turned down an accepted one.
    std::string reason = answer.status == 202 ? "" : answer.body.value("error", "");
    if (answer.status == 202) {
      const json state = settled(*server, answer.body["id"]);
      EXPECT_EQ(state["state"], "refused");
      reason = state.value("reason", "");
    }
    EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
  }
  // Covers the accepted sessions too: having been queued and replayed gives them no place in the
  // table.
  EXPECT_EQ(get_json(*server, "/api/halls/daily/" + date_text(today_))["total"], 0);
}

TEST_P(HallServerTest, HostileSessionsAreRefusedWithinTheirLimitsWhileOthersGoOn) {
  // Two workers and a 20-second limit on each replay bound how long the costly sessions can hold
  // up the honest one submitted after them.
  const auto server = start("server", {"--workers", "2", "--replay-wall-seconds", "20"});
  const std::string clock = "clock " + script_clock_time(daily_clock(today_)) + "\n";
  // The most keys a script may press, and one more.
  std::string keys = clock;
  // Each line is 10 bytes, so 100000 of them with the clock line stay below the 1048576 bytes of 1
  // MiB. The size limit therefore isn't reached, and one more key is refused with 422 for the
  // count, not with 413.
  for (int i = 0; i < 100000; ++i) keys += "key SPACE\n";
  const struct {
    const char* what;
    std::string session;
    int status;
  } cases[] = {
      {"a million keys", clock + std::string(7'000'000, 'k'), 413},
      {"the most keys a script may press", keys, 202},
      {"one key more", keys + "key SPACE\n", 422},
      {"a ten-hour wait", clock + "wait 36000000\nkey SPACE\n", 202},
      {"a body of zero bytes, 2 MiB", std::string(2 << 20, '\0'), 413},
      {"a body of zero bytes, 1 MiB", std::string(1 << 20, '\0'), 422},
  };
  std::vector<std::int64_t> replayed;
  std::string token;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = submit(*server, "Hostile", c.session, token);
    ASSERT_EQ(answer.status, c.status) << answer.body;
    // All cases share one handle, so the token is kept from the answer that carries it and sent
    // with the submissions that follow.
    if (answer.body.contains("token")) token = answer.body["token"];
    if (c.status == 202) replayed.push_back(answer.body["id"]);
  }
  // Submitted behind the costly sessions under a handle of its own; it must still be verified, and
  // the server must still be running at the end.
  const Answer fair = submit(*server, "Fair", daily_session("one_player_cup", today_));
  ASSERT_EQ(fair.status, 202);
  for (const std::int64_t id : replayed) EXPECT_EQ(settled(*server, id)["state"], "refused");
  EXPECT_EQ(settled(*server, fair.body["id"])["state"], "verified");
  EXPECT_TRUE(server->process().running());
}

TEST_P(HallServerTest, AServerKilledMidQueueVerifiesEverySessionOnceWhenStartedAgain) {
  std::unique_ptr<HallServer> server = start("server", {"--workers", "2", "--name", "one"});
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 50; ++i) {
    // The number gives every racer a new handle, so no token is needed, and as the tag it makes
    // every file different, so none is taken for a duplicate.
    const Answer answer = submit(*server, "Racer " + std::to_string(i),
                                 daily_session("one_player_cup", today_, std::to_string(i)));
    ASSERT_EQ(answer.status, 202) << answer.body;
    ids.push_back(answer.body["id"]);
  }
  // Killed with sessions verified, running and queued.
  settled(*server, ids[2]);
  server->process().kill_now();
  // The same folder and the same --name let the new process take up the queue its predecessor left
  // behind.
  server = start("server", {"--workers", "2", "--name", "one"});
  for (const std::int64_t id : ids) ASSERT_EQ(settled(*server, id)["state"], "verified");
  EXPECT_EQ(get_json(*server, "/api/halls/daily/" + date_text(today_))["total"], 50);
  // The server is stopped before the test opens the store itself and reads the counts.
  server.reset();
  for (const auto& [id, times] : store("server").verification_counts()) {
    EXPECT_EQ(times, 1) << "session " << id;
  }
}

// Servers beside each other on one PostgreSQL, which is how the hall grows past one machine.
class SharedPostgresTest : public ::testing::Test {
 protected:
  // Short sessions, each its own file, queued straight into the database.
  std::vector<std::int64_t> queue_sessions(int count) {
    // Writes to the store without going through HTTP, so sessions can be queued before any server
    // runs. The number in the first line makes each file different.
    server::Store store(postgres_.url());
    const auto handle = store.create_handle("Queue", "-", 0);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < count; ++i) {
      // A wait and a single key keep each replay short. The outcome is of no interest to these
      // tests, only how many times each session was verified.
      const std::string session = "# " + std::to_string(i) + "\nclock " +
                                  script_clock_time(daily_clock(today_)) +
                                  "\nwait 5000\nkey SPACE\n";
      ids.push_back(
          store.add_session(*handle, std::to_string(i), session, date_text(today_), 0).id);
    }
    return ids;
  }
  void expect_each_verified_once(std::size_t count) {
    server::Store store(postgres_.url());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    // Gives the servers up to three minutes to empty the queue. If time runs out, the checks below
    // still run and report what is missing.
    while (store.queued_count() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto counts = store.verification_counts();
    // The number of entries exposes lost sessions, and the count of 1 in each exposes repeated
    // work; neither check would be enough alone.
    ASSERT_EQ(counts.size(), count);
    for (const auto& [id, times] : counts) EXPECT_EQ(times, 1) << "session " << id;
  }

  test::TemporaryDirectory dir_;
  test::PostgresCluster postgres_;
  const CivilDate today_ = test::utc_today();
};

TEST_F(SharedPostgresTest, TwoServersVerifyEachOfTwoHundredQueuedSessionsOnce) {
  // The queue is filled before either server starts, so both find the same waiting sessions and
  // compete for them from the beginning.
  const std::vector<std::int64_t> ids = queue_sessions(200);
  // The servers have their own data folders and names and share nothing but the database, which
  // has to keep their six workers from taking the same session.
  HallServer a(dir_.path() / "a", postgres_.url(), {"--workers", "3", "--name", "a"});
  HallServer b(dir_.path() / "b", postgres_.url(), {"--workers", "3", "--name", "b"});
  ASSERT_TRUE(a.started() && b.started()) << a.log() << b.log();
  expect_each_verified_once(ids.size());
}

TEST_F(SharedPostgresTest, ADatabaseRestartedUnderLoadLosesNothing) {
  HallServer server(dir_.path() / "server", postgres_.url(), {"--workers", "2"});
  ASSERT_TRUE(server.started()) << server.log();
  const std::vector<std::int64_t> ids = queue_sessions(60);
  // Gives the workers a moment to begin, so that the database restarts with sessions in progress.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  postgres_.restart();
  // Submissions go on after the restart, on connections made afresh.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  Answer later;
  // Until the database is back an attempt may fail or get no reply, which submit() reports as
  // status 0. The same session is sent again every 200 milliseconds until it is accepted or 30
  // seconds have passed.
  while (later.status != 202 && std::chrono::steady_clock::now() < until) {
    later = submit(server, "Later", daily_session("one_player_cup", today_));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(later.status, 202) << later.body;
  // The sixty queued sessions and the one sent over HTTP must all be accounted for.
  expect_each_verified_once(ids.size() + 1);
  EXPECT_TRUE(server.process().running());
}

// Every HallServerTest test is run once per database, and the lambda puts the database's name into
// the test's name in place of an index.
INSTANTIATE_TEST_SUITE_P(Backends, HallServerTest,
                         ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& info) {
                           return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
}  // namespace framberg
