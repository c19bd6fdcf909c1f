#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace framberg::server {

// So many requests a minute from each address, in a bucket that refills steadily.
class RateLimit {
 public:
  explicit RateLimit(double per_minute) : per_minute_(per_minute) {}
  // Takes one request from the address's bucket; false if it is empty.
  bool allow(const std::string& address);

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point at;
  };
  const double per_minute_;
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
};

}  // namespace framberg::server
