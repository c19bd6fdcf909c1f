/*
 * Keeps handles, submitted sessions, their verdicts and the tables drawn from them, for several
 * threads and servers at once. Each call borrows a connection from a pool and runs its statements
 * on it. A session goes in as queued, claim_job marks it running under a claim and a lease, and
 * finish_job settles it as verified or refused and records its cups and jumps. Uniqueness and
 * ownership are decided inside the SQL statements themselves, not by a check beforehand, so
 * servers sharing a database need no other agreement.
 */
#include "server/store.h"

#include <utility>

#include "server/schema.h"

namespace framberg::server {
namespace {

// NULL reads as 0, and a column that does not start with a number makes stoll throw.
std::int64_t number(const std::optional<std::string>& column) {
  return column ? std::stoll(*column) : 0;
}
// NULL and an empty text look the same to the caller from here on.
std::string text(const std::optional<std::string>& column) { return column.value_or(""); }

// The queue's head, taken by one verifier: PostgreSQL passes over rows another server holds
// locked; SQLite has one writer at a time, so the statement alone is enough.
std::string claim_sql(SqlDialect dialect) {
  // Takes the lowest id that is queued, or running with its lease run out: a lease until 500 can
  // be taken over at 501 but not at 500. A verifier that died therefore does not keep its session
  // for good. RETURNING hands over the row in the same statement that claims it.
  return std::string(
             "UPDATE sessions SET state = 'running', claim = $1, lease_until = $2 "
             "WHERE id = (SELECT id FROM sessions WHERE state = 'queued' "
             "OR (state = 'running' AND lease_until < $3) ORDER BY id LIMIT 1") +
         (dialect == SqlDialect::postgresql ? " FOR UPDATE SKIP LOCKED" : "") +
         ") RETURNING id, body, day";
}

}  // namespace

// A connection taken from the pool for one call, and put back after it (unless it failed, as a
// lost PostgreSQL connection may have).
class Store::Lease {
 public:
  Lease(Store& store, std::unique_ptr<SqlConnection> sql) : store_(store), sql_(std::move(sql)) {}
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  ~Lease() {
    if (sql_ == nullptr) return;
    // Several threads give connections back at once, so the list is touched only under the store's
    // mutex. The Store must outlive its leases.
    const std::lock_guard lock(store_.mutex_);
    store_.idle_.push_back(std::move(sql_));
  }
  SqlConnection* operator->() { return sql_.get(); }
  SqlConnection& operator*() { return *sql_; }

 private:
  Store& store_;
  std::unique_ptr<SqlConnection> sql_;
};

Store::Store(std::string where) : where_(std::move(where)) {
  // The schema is brought up to date before the constructor returns, so no other method meets an
  // old one. This first connection then starts the pool.
  Lease sql = connection();
  migrate(*sql);
}

Store::Lease Store::connection() {
  {
    const std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      // The one used last goes out first. Lease can be neither copied nor moved, which is why it
      // is built right in the return.
      std::unique_ptr<SqlConnection> sql = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(sql));
    }
  }
  // Opened outside the lock, so a slow connect does not hold up threads that could take an idle
  // connection. There is no upper bound here: the pool grows to as many connections as were ever
  // in use at once.
  return Lease(*this, open_sql(where_));
}

std::optional<HandleRecord> Store::find_handle(const std::string& name) {
  Lease sql = connection();
  const auto rows = sql->query("SELECT id, token_hash FROM handles WHERE name = $1", {name});
  if (rows.empty()) return std::nullopt;
  return HandleRecord{number(rows[0][0]), text(rows[0][1])};
}

std::optional<std::int64_t> Store::create_handle(const std::string& name,
                                                 const std::string& token_hash, std::int64_t now) {
  Lease sql = connection();
  // The insert itself finds out whether the name is taken; looking first would let two callers
  // both see it free.
  try {
    const auto rows = sql->query(
        "INSERT INTO handles (name, token_hash, created_at) VALUES ($1, $2, $3) RETURNING id",
        {name, token_hash, now});
    return number(rows.at(0)[0]);
  } catch (const SqlUniqueViolation&) {
    return std::nullopt;
  }
}

AddedSession Store::add_session(std::int64_t handle_id, const std::string& sha256,
                                const std::string& body, const std::string& day, std::int64_t now) {
  Lease sql = connection();
  // The same file sent twice gives the first one's id and true, even if another handle sent it.
  // The two statements run outside a transaction on purpose of order: in PostgreSQL a failed
  // insert would spoil the transaction and the lookup after it.
  try {
    const auto rows = sql->query(
        "INSERT INTO sessions (handle_id, sha256, body, day, submitted_at, state) "
        "VALUES ($1, $2, $3, $4, $5, 'queued') RETURNING id",
        {handle_id, sha256, Bytes{body}, day, now});
    return {number(rows.at(0)[0]), false};
  } catch (const SqlUniqueViolation&) {
    const auto rows = sql->query("SELECT id FROM sessions WHERE sha256 = $1", {sha256});
    return {number(rows.at(0)[0]), true};
  }
}

std::optional<ClaimedJob> Store::claim_job(const std::string& claim, std::int64_t now,
                                           std::int64_t lease_until) {
  Lease sql = connection();
  const std::string statement = claim_sql(sql->dialect());
  // The claim is committed before the job is returned, so other servers see it while the work goes
  // on.
  const auto rows = in_transaction(*sql, [&] {
    return sql->query(statement, {claim, lease_until, now});
  });
  if (rows.empty()) return std::nullopt;
  return ClaimedJob{number(rows[0][0]), text(rows[0][1]), text(rows[0][2])};
}

void Store::release_claims(const std::string& server_name) {
  Lease sql = connection();
  // Puts back what this server had claimed, without waiting for the leases. Claims must begin with
  // the server's name and a slash: for server "a", the first two characters of "a/3" are "a/" and
  // match, while those of "ab/3" are "ab" and do not.
  sql->query(
      "UPDATE sessions SET state = 'queued', claim = NULL, lease_until = NULL "
      "WHERE state = 'running' AND substr(claim, 1, length($1) + 1) = $1 || '/'",
      {server_name});
}

bool Store::finish_job(std::int64_t session_id, const std::string& claim, const Verdict& verdict,
                       std::int64_t now) {
  Lease sql = connection();
  // Verdict, cups, daily bests and jumps go in together or not at all, so a failure midway leaves
  // the session running and open to a new claim.
  return in_transaction(*sql, [&] {
    const auto rows = sql->query(
        "UPDATE sessions SET state = $1, reason = $2, results = $3, verified_at = $4, "
        "claim = NULL, lease_until = NULL, verifications = verifications + 1 "
        "WHERE id = $5 AND claim = $6 AND state = 'running' RETURNING handle_id, day",
        {std::string(verdict.verified ? "verified" : "refused"),
         verdict.verified ? SqlValue(nullptr) : SqlValue(verdict.reason),
         verdict.results.empty() ? SqlValue(nullptr) : SqlValue(verdict.results), now, session_id,
         claim});
    // The claim no longer holds, for example because the lease ran out and another verifier took
    // the session. Nothing has been changed then, and the caller learns it from false.
    if (rows.empty()) return false;
    const std::int64_t handle_id = number(rows[0][0]);
    // The cups count for the day stored with the session, however much later the verdict comes.
    const std::string day = text(rows[0][1]);
    for (const CountedCup& cup : verdict.cups) {
      // The new row's id is needed next, both as the reference in daily_bests and as the last
      // tie-break. With a best of 120 points verified at 1000, a cup of 121 replaces it, and so
      // does 120 verified at 999, but 120 verified at 1001 does not.
      const std::int64_t cup_id = number(
          sql->query("INSERT INTO cups (session_id, handle_id, day, points, opponent_points, "
                     "verified_at) VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                     {session_id, handle_id, day, cup.points, cup.opponent_points, now})
              .at(0)[0]);
      // The handle's best of the day by the table's order, whichever server commits first.
      sql->query(
          "INSERT INTO daily_bests (day, handle_id, cup_id, session_id, points, opponent_points, "
          "verified_at) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (day, handle_id) DO "
          "UPDATE SET cup_id = excluded.cup_id, session_id = excluded.session_id, "
          "points = excluded.points, opponent_points = excluded.opponent_points, "
          "verified_at = excluded.verified_at WHERE excluded.points > daily_bests.points OR "
          "(excluded.points = daily_bests.points AND (excluded.verified_at < "
          "daily_bests.verified_at OR (excluded.verified_at = daily_bests.verified_at AND "
          "excluded.cup_id < daily_bests.cup_id)))",
          {day, handle_id, cup_id, session_id, cup.points, cup.opponent_points, now});
      for (const CountedJump& jump : cup.jumps) {
        sql->query(
            "INSERT INTO jumps (session_id, handle_id, day, hill, hill_name, distance, "
            "verified_at) VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {session_id, handle_id, day, jump.hill, jump.hill_name, jump.distance, now});
      }
    }
    return true;
  });
}

std::optional<SessionRecord> Store::session(std::int64_t id) {
  Lease sql = connection();
  const auto rows = sql->query(
      "SELECT s.id, s.state, s.reason, s.results, h.name, s.day, s.submitted_at "
      "FROM sessions s JOIN handles h ON h.id = s.handle_id WHERE s.id = $1",
      {id});
  if (rows.empty()) return std::nullopt;
  const SqlRow& row = rows[0];
  // Filled by position, so the order of the SELECT and that of the record's fields must change
  // together.
  return SessionRecord{number(row[0]), text(row[1]), text(row[2]),  text(row[3]),
                       text(row[4]),   text(row[5]), number(row[6])};
}

std::optional<std::string> Store::verified_session_file(std::int64_t id) {
  Lease sql = connection();
  const auto rows =
      sql->query("SELECT body FROM sessions WHERE id = $1 AND state = 'verified'", {id});
  // An unknown id and a session not verified give the same answer.
  if (rows.empty()) return std::nullopt;
  return text(rows[0][0]);
}

std::int64_t Store::queued_count() {
  Lease sql = connection();
  // Sessions being verified count too, not only those still waiting.
  return number(sql->query("SELECT COUNT(*) FROM sessions WHERE state IN ('queued', 'running')", {})
                    .at(0)[0]);
}

std::vector<DailyRow> Store::daily_hall(const std::string& day, std::int64_t limit,
                                        std::int64_t offset) {
  Lease sql = connection();
  // The order is that of the daily_bests_ranked index, and the session id settles full ties so
  // that pages do not overlap on an unchanged table. A limit of 20 with offset 40 gives places 41
  // to 60.
  const auto rows = sql->query(
      "SELECT h.name, b.points, b.opponent_points, b.session_id, b.verified_at "
      "FROM daily_bests b JOIN handles h ON h.id = b.handle_id WHERE b.day = $1 "
      "ORDER BY b.points DESC, b.verified_at, b.session_id LIMIT $2 OFFSET $3",
      {day, limit, offset});
  std::vector<DailyRow> hall;
  for (const SqlRow& row : rows) {
    hall.push_back({text(row[0]), number(row[1]), number(row[2]), number(row[3]), number(row[4])});
  }
  return hall;
}

std::int64_t Store::daily_hall_size(const std::string& day) {
  Lease sql = connection();
  // The table has one row for each handle and day, so this counts players and not cups.
  return number(sql->query("SELECT COUNT(*) FROM daily_bests WHERE day = $1", {day}).at(0)[0]);
}

std::vector<HillRecord> Store::hill_records() {
  Lease sql = connection();
  std::vector<HillRecord> records;
  // Hill by hill, each the head of its index: as fast with a million jumps as with ten.
  for (std::int64_t hill = 1; hill <= 15; ++hill) {
    const auto rows = sql->query(
        "SELECT j.hill, j.hill_name, j.distance, h.name, j.day, j.session_id FROM jumps j "
        "JOIN handles h ON h.id = j.handle_id WHERE j.hill = $1 "
        "ORDER BY j.distance DESC, j.verified_at, j.id LIMIT 1",
        {hill});
    // A hill nobody has jumped is left out, so a record's place in the list is not its hill
    // number.
    if (rows.empty()) continue;
    const SqlRow& row = rows[0];
    records.push_back(
        {number(row[0]), text(row[1]), number(row[2]), text(row[3]), text(row[4]), number(row[5])});
  }
  return records;
}

std::vector<std::pair<std::int64_t, std::int64_t>> Store::verification_counts() {
  Lease sql = connection();
  std::vector<std::pair<std::int64_t, std::int64_t>> counts;
  // finish_job adds one for each verdict it accepts, so a session still waiting for its first
  // shows 0.
  for (const SqlRow& row : sql->query("SELECT id, verifications FROM sessions ORDER BY id", {})) {
    counts.emplace_back(number(row[0]), number(row[1]));
  }
  return counts;
}

}  // namespace framberg::server
