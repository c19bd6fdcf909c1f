#include "server/verifier_pool.h"

#include <chrono>
#include <cstdio>

#include "server/verdict.h"
#include "server/wall_clock.h"
#include "session/daily_cup.h"

namespace framberg::server {
namespace {

// How often an idle verifier looks at the queue, for sessions other servers queued.
constexpr auto kLookEvery = std::chrono::milliseconds(500);

}  // namespace

VerifierPool::VerifierPool(Store& store, VerifierSettings settings)
    : store_(store), settings_(std::move(settings)) {
  store_.release_claims(settings_.server_name);
  for (int i = 0; i < settings_.workers; ++i) threads_.emplace_back([this, i] { work(i); });
}

VerifierPool::~VerifierPool() {
  stopping_ = true;
  woken_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void VerifierPool::wake() { woken_.notify_one(); }

void VerifierPool::work(int index) {
  const std::string claim = settings_.server_name + "/" + std::to_string(index);
  // A lease outlives the longest replay, so only a verifier that is gone loses its job.
  const std::int64_t lease_seconds = settings_.limits.wall_seconds * 2 + 30;
  while (!stopping_) {
    try {
      const std::int64_t now = unix_seconds();
      const std::optional<ClaimedJob> job = store_.claim_job(claim, now, now + lease_seconds);
      if (!job) {
        std::unique_lock lock(mutex_);
        woken_.wait_for(lock, kLookEvery);
        continue;
      }
      Verdict verdict;
      const std::optional<CivilDate> day = parse_date(job->day);
      if (!day) {
        verdict = refusal("the session's day is no date");
      } else {
        const ReplayOutcome replay =
            replay_session(settings_.runner, settings_.scratch_root, job->body, settings_.limits);
        verdict =
            replay.ran ? judge_replay(replay.results, daily_clock(*day)) : refusal(replay.problem);
      }
      store_.finish_job(job->session_id, claim, verdict, unix_seconds());
    } catch (const std::exception& error) {
      // The database away (a PostgreSQL restart): the job's lease brings it back; try again soon.
      std::fprintf(stderr, "framberg-server: verifier %s: %s\n", claim.c_str(), error.what());
      std::unique_lock lock(mutex_);
      woken_.wait_for(lock, std::chrono::seconds(1));
    }
  }
}

}  // namespace framberg::server
