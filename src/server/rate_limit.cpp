/*
 * Keeps a token bucket for each address behind one mutex, topping it up by the time since its last
 * call rather than by a timer.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace framberg::server {

bool RateLimit::allow(const std::string& address) {
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard lock(mutex_);
  // Full buckets are forgotten, so the map holds only addresses heard from lately.
  if (buckets_.size() > 100000) {
    std::erase_if(buckets_, [&](const auto& entry) {
      return std::chrono::duration<double, std::ratio<60>>(now - entry.second.at).count() *
                     per_minute_ +
                 entry.second.tokens >=
             per_minute_;
    });
  }
  auto [found, added] = buckets_.try_emplace(address, Bucket{per_minute_, now});
  Bucket& bucket = found->second;
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.at).count();
  // At 60 a minute, 3 tokens and 2 seconds more make 5; the cap stops a long silence from saving
  // up a burst.
  bucket.tokens = std::min(per_minute_, bucket.tokens + minutes * per_minute_);
  bucket.at = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace framberg::server
