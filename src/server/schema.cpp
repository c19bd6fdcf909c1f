/*
 * Holds the database's tables as numbered scripts and applies those a database has not had yet. A
 * script's number is its place in the array plus one, and the schema_migrations table remembers
 * which numbers are done. For each number, migrate opens a writing transaction, looks the number
 * up, and if it is absent runs the script in the database's own dialect and records it. Script and
 * record commit together, so a failure leaves neither and the next start tries that number again.
 */
#include "server/schema.h"

#include <array>
#include <string>
#include <string_view>

namespace framberg::server {
namespace {

// The migrations, oldest first: never changed once released, only added to. {id} and {bytes}
// are the one difference between the two databases' column types.
constexpr std::array<std::string_view, 2> kMigrations = {
    R"sql(
CREATE TABLE handles (
  id {id},
  name TEXT NOT NULL UNIQUE,
  token_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE TABLE sessions (
  id {id},
  handle_id BIGINT NOT NULL REFERENCES handles (id),
  sha256 TEXT NOT NULL UNIQUE,
  body {bytes} NOT NULL,
  day TEXT NOT NULL,
  submitted_at BIGINT NOT NULL,
  state TEXT NOT NULL,
  reason TEXT,
  results TEXT,
  claim TEXT,
  lease_until BIGINT,
  verified_at BIGINT,
  verifications BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX sessions_queue ON sessions (state, id);
CREATE TABLE cups (
  id {id},
  session_id BIGINT NOT NULL REFERENCES sessions (id),
  handle_id BIGINT NOT NULL REFERENCES handles (id),
  day TEXT NOT NULL,
  points BIGINT NOT NULL,
  opponent_points BIGINT NOT NULL,
  verified_at BIGINT NOT NULL
);
CREATE INDEX cups_by_day ON cups (day, handle_id, points DESC);
CREATE TABLE jumps (
  id {id},
  session_id BIGINT NOT NULL REFERENCES sessions (id),
  handle_id BIGINT NOT NULL REFERENCES handles (id),
  day TEXT NOT NULL,
  hill BIGINT NOT NULL,
  hill_name TEXT NOT NULL,
  distance BIGINT NOT NULL,
  verified_at BIGINT NOT NULL
);
CREATE INDEX jumps_by_hill ON jumps (hill, distance DESC, verified_at, id);
)sql",
    // Each handle's best cup of each day, kept as cups come: a day's table is then the head of
    // an index, where ranking all the day's cups cost 12 to 21 ms for 10 000 of them.
    R"sql(
CREATE TABLE daily_bests (
  day TEXT NOT NULL,
  handle_id BIGINT NOT NULL REFERENCES handles (id),
  cup_id BIGINT NOT NULL REFERENCES cups (id),
  session_id BIGINT NOT NULL REFERENCES sessions (id),
  points BIGINT NOT NULL,
  opponent_points BIGINT NOT NULL,
  verified_at BIGINT NOT NULL,
  PRIMARY KEY (day, handle_id)
);
INSERT INTO daily_bests (day, handle_id, cup_id, session_id, points, opponent_points, verified_at)
SELECT day, handle_id, id, session_id, points, opponent_points, verified_at FROM (
  SELECT day, handle_id, id, session_id, points, opponent_points, verified_at,
  ROW_NUMBER() OVER (PARTITION BY day, handle_id ORDER BY points DESC, verified_at, id) AS n
  FROM cups) ranked WHERE ranked.n = 1;
CREATE INDEX daily_bests_ranked ON daily_bests (day, points DESC, verified_at, session_id);
)sql",
};

// Fills in the column types as plain text replacement, so a script must not use {id} or {bytes}
// for anything else.
std::string for_dialect(std::string_view migration, SqlDialect dialect) {
  const bool sqlite = dialect == SqlDialect::sqlite;
  std::string sql(migration);
  for (const auto& [from, to] :
       {std::pair<std::string_view, std::string_view>{
            "{id}", sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY"},
        {"{bytes}", sqlite ? "BLOB" : "BYTEA"}}) {
    // The search resumes at the replaced spot; it ends because no replacement contains the
    // placeholder it stands for.
    for (std::size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at)) {
      sql.replace(at, from.size(), to);
    }
  }
  return sql;
}

}  // namespace

void migrate(SqlConnection& sql) {
  // Order matters: the second script reads and references tables made by the first.
  for (std::size_t version = 1; version <= kMigrations.size(); ++version) {
    in_transaction(sql, [&] {
      if (sql.dialect() == SqlDialect::postgresql) {
        // One server at a time past this point, until its transaction ends.
        sql.query("SELECT pg_advisory_xact_lock(7326511)", {});
      }
      // Made inside the locked transaction too, so that servers starting together on an empty
      // database do not race to create it.
      sql.execute_script(
          "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, "
          "applied_at BIGINT NOT NULL)");
      // Looked up only after the lock is held: a server that waited there now sees what the one
      // before it committed.
      const auto applied = sql.query("SELECT 1 FROM schema_migrations WHERE version = $1",
                                     {static_cast<std::int64_t>(version)});
      // Leaves only the lambda: in_transaction still commits, and the loop goes on to the next
      // number.
      if (!applied.empty()) return;
      // Goes through execute_script because a script holds several statements, while a prepared
      // query takes one.
      sql.execute_script(for_dialect(kMigrations[version - 1], sql.dialect()));
      sql.query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                {static_cast<std::int64_t>(version), std::int64_t{0}});
    });
  }
}

}  // namespace framberg::server
