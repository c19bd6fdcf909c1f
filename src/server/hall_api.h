#pragma once

#include <string>

#include "server/rate_limit.h"
#include "server/store.h"
#include "server/verifier_pool.h"

namespace httplib {
class Server;
}

namespace framberg::server {

struct ApiSettings {
  std::string site;  // the page's files, served at /
  double submissions_per_minute = 12;
  double requests_per_minute = 600;
  // Behind a reverse proxy on this machine: the client's address from its X-Forwarded-For.
  bool trust_forwarded_for = false;
};

// The hall of fame's HTTP API (JSON under /api/) and the page's site:
//   GET  /api/daily                   today's date (UTC) and its clock
//   POST /api/sessions?handle=NAME    a session file as the body; Authorization: Bearer TOKEN for
//                                     a handle already taken; answers its id (and, for a new
//                                     handle, the token that from then on proves it)
//   GET  /api/sessions/ID             queued, running, verified (with the replay's results) or
//                                     refused (with the reason)
//   GET  /api/sessions/ID/file        a verified session's file, for the page to play
//   GET  /api/halls/daily/DATE        that day's best cup of each handle, best first
//   GET  /api/halls/hills             the longest jump on each hill
// Lists take ?limit= (1 to 100, default 20) and ?offset=; every GET answers an ETag and 304 to a
// matching If-None-Match.
class HallApi {
 public:
  HallApi(Store& store, VerifierPool& verifiers, ApiSettings settings);
  void add_routes(httplib::Server& http);

 private:
  Store& store_;
  VerifierPool& verifiers_;
  const ApiSettings settings_;
  RateLimit submissions_;
  RateLimit requests_;
};

}  // namespace framberg::server
