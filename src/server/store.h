#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/sql.h"
#include "server/verdict.h"

namespace framberg::server {

struct HandleRecord {
  std::int64_t id = 0;
  std::string token_hash;
};

struct AddedSession {
  std::int64_t id = 0;
  bool duplicate = false;  // the same file was sent before: its first submission's id
};

struct ClaimedJob {
  std::int64_t session_id = 0;
  std::string body;
  std::string day;
};

struct SessionRecord {
  std::int64_t id = 0;
  std::string state;  // queued, running, verified, refused
  std::string reason;
  std::string results;  // the replay's results, as the runner wrote them
  std::string handle;
  std::string day;
  std::int64_t submitted_at = 0;
};

struct DailyRow {
  std::string handle;
  std::int64_t points = 0;
  std::int64_t opponent_points = 0;
  std::int64_t session_id = 0;
  std::int64_t verified_at = 0;
};

struct HillRecord {
  std::int64_t hill = 0;
  std::string hill_name;
  std::int64_t distance = 0;
  std::string handle;
  std::string day;
  std::int64_t session_id = 0;
};

// Everything the hall of fame keeps, in SQLite or PostgreSQL alike: the schema made and migrated
// on opening, and each query in one place. Safe to use from many threads: each call takes a
// connection of its own from a pool.
class Store {
 public:
  // `where`: a PostgreSQL URL, or the path of a SQLite file.
  explicit Store(std::string where);

  std::optional<HandleRecord> find_handle(const std::string& name);
  // Nothing if another submission took the name first.
  std::optional<std::int64_t> create_handle(const std::string& name, const std::string& token_hash,
                                            std::int64_t now);
  AddedSession add_session(std::int64_t handle_id, const std::string& sha256,
                           const std::string& body, const std::string& day, std::int64_t now);
  // The oldest queued session, or one whose verifier's lease ran out (a server killed mid-job),
  // now leased to `claim` until lease_until; each is given to one claimer at a time.
  std::optional<ClaimedJob> claim_job(const std::string& claim, std::int64_t now,
                                      std::int64_t lease_until);
  // Gives back to the queue every job leased to a verifier of the server named `server_name`:
  // a server that restarts under its own name takes up at once what it left half done.
  void release_claims(const std::string& server_name);
  // Stores the verdict if the job is still `claim`'s; false if its lease was taken over.
  bool finish_job(std::int64_t session_id, const std::string& claim, const Verdict& verdict,
                  std::int64_t now);
  std::optional<SessionRecord> session(std::int64_t id);
  // The file of a verified session, for watching it.
  std::optional<std::string> verified_session_file(std::int64_t id);
  std::int64_t queued_count();
  // The day's best cup of each handle, best first.
  std::vector<DailyRow> daily_hall(const std::string& day, std::int64_t limit, std::int64_t offset);
  std::int64_t daily_hall_size(const std::string& day);
  // The longest verified jump on each hill that has one, hill by hill.
  std::vector<HillRecord> hill_records();
  // How many times each session was verified (for checks from outside).
  std::vector<std::pair<std::int64_t, std::int64_t>> verification_counts();

 private:
  class Lease;
  Lease connection();

  std::string where_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace framberg::server
