#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/replay.h"
#include "server/store.h"

namespace framberg::server {

struct VerifierSettings {
  std::string runner;        // framberg-headless
  std::string scratch_root;  // where each replay gets a folder of its own
  ReplayLimits limits;
  int workers = 1;
  // Told apart from other servers sharing the queue; a server started again under the same
  // name takes up the jobs it held at once, where another's wait for their leases to run out.
  std::string server_name;
};

// Threads that take sessions off the queue in the database, replay each and store the verdict.
// The queue is the database's: a session queued by any server sharing it, or left half-verified
// by one that was killed (its lease runs out), is taken up here.
class VerifierPool {
 public:
  VerifierPool(Store& store, VerifierSettings settings);
  ~VerifierPool();
  VerifierPool(const VerifierPool&) = delete;
  VerifierPool& operator=(const VerifierPool&) = delete;

  // A session was queued: wake a verifier now rather than at its next look.
  void wake();

 private:
  void work(int index);

  Store& store_;
  const VerifierSettings settings_;
  std::mutex mutex_;
  std::condition_variable woken_;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace framberg::server
