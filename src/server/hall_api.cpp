/*
 * Answers the hall of fame's HTTP requests by translating between JSON and the store. A request
 * first passes the rate limit, then its route checks the input, asks the store and replies through
 * send_json, which also handles ETags. A submitted session is only checked for form and stored
 * here; the verifier pool is woken to do the rest, and clients ask for the state later. Exceptions
 * thrown in a route end in one handler that logs the detail and answers 503.
 */
#include "server/hall_api.h"

#include <httplib.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "server/crypto.h"
#include "server/submission.h"
#include "server/wall_clock.h"
#include "session/daily_cup.h"
#include "session/session_recorder.h"

namespace framberg::server {
namespace {

using nlohmann::json;

constexpr std::int64_t kPageDefault = 20;
// The error texts of the list routes spell this limit out, so change them together.
constexpr std::int64_t kPageMost = 100;

// Sends the body with its status, or an empty 304 when the client already holds the same text. The
// tag is made from the serialised body, so it changes whenever the data does, but the answer must
// still be built in full to compute it.
void send_json(const httplib::Request& request, httplib::Response& response, int status,
               const json& body) {
  const std::string text = body.dump();
  response.status = status;
  response.set_header("X-Content-Type-Options", "nosniff");
  // Lets a client keep the answer but makes it ask again before reuse, which is what the ETag
  // below serves.
  response.set_header("Cache-Control", "no-cache");
  // Errors and answers to POST carry no tag.
  if (request.method == "GET" && status == 200) {
    const std::string tag = "\"" + sha256_hex(text).substr(0, 32) + "\"";
    response.set_header("ETag", tag);
    // Compared as one whole string, quotes included; a header listing several tags gets the full
    // body.
    if (request.get_header_value("If-None-Match") == tag) {
      response.status = 304;
      return;
    }
  }
  response.set_content(text, "application/json");
}

void send_error(const httplib::Request& request, httplib::Response& response, int status,
                const std::string& message) {
  send_json(request, response, status, json{{"error", message}});
}

// Accepts text made of digits alone: an empty text, "-1", "12x" and a number too large for 64 bits
// all give nullopt.
std::optional<std::int64_t> whole_number(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

struct Page {
  std::int64_t limit = kPageDefault;
  std::int64_t offset = 0;
};
// A missing parameter keeps its default, but a bad one refuses the whole page instead of being
// clamped: limit=0 and limit=101 both give nullopt.
std::optional<Page> page_of(const httplib::Request& request) {
  Page page;
  if (request.has_param("limit")) {
    const auto limit = whole_number(request.get_param_value("limit"));
    if (!limit || *limit < 1 || *limit > kPageMost) return std::nullopt;
    page.limit = *limit;
  }
  if (request.has_param("offset")) {
    const auto offset = whole_number(request.get_param_value("offset"));
    if (!offset) return std::nullopt;
    page.offset = *offset;
  }
  return page;
}

// A missing header or another scheme gives an empty token, which the caller then hashes and
// compares like any wrong one.
std::string bearer_token(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  return header.starts_with(prefix) ? header.substr(prefix.size()) : std::string();
}

}  // namespace

// The two rate limits read settings_, not the parameter that was moved from, so settings_ must
// stay declared before them in the class. The store and the pool are held by reference and must
// outlive this object.
HallApi::HallApi(Store& store, VerifierPool& verifiers, ApiSettings settings)
    : store_(store),
      verifiers_(verifiers),
      settings_(std::move(settings)),
      submissions_(settings_.submissions_per_minute),
      requests_(settings_.requests_per_minute) {}

// The handlers capture this, so the object must live as long as the server can call them. The
// local address_of is captured by copy because it is gone once this method returns.
void HallApi::add_routes(httplib::Server& http) {
  const auto address_of = [this](const httplib::Request& request) {
    if (settings_.trust_forwarded_for && request.has_header("X-Forwarded-For")) {
      const std::string forwarded = request.get_header_value("X-Forwarded-For");
      // The proxy appends the address it saw last.
      const std::size_t comma = forwarded.rfind(',');
      // "a, b" gives " b", and the next line strips the space; the entries before the last comma
      // are whatever arrived with the request.
      std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
      last.erase(0, last.find_first_not_of(' '));
      return last;
    }
    return request.remote_addr;
  };

  // Runs before a route is chosen. Handled ends the request with the 429; Unhandled lets it go on.
  // Only /api/ paths are counted, so the site's own files use up nothing.
  http.set_pre_routing_handler(
      [this, address_of](const httplib::Request& request, httplib::Response& response) {
        if (request.path.starts_with("/api/") && !requests_.allow(address_of(request))) {
          send_error(request, response, 429, "too many requests; try again in a minute");
          return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
      });

  http.Get("/api/daily", [](const httplib::Request& request, httplib::Response& response) {
    const CivilDate today = utc_date_of(unix_seconds());
    // The rule is sent as text so that a client can work the clock out itself; it must be kept in
    // step with daily_clock. By that text, n = 1 gives 48271 hundredths, or 8 minutes 2.71 seconds
    // after midnight.
    send_json(request, response, 200,
              json{{"date", date_text(today)},
                   {"clock", script_clock_time(daily_clock(today))},
                   {"rule",
                    "n = days since 1970-01-01 (UTC); the clock is (n * 48271 mod 2147483647) "
                    "mod 8640000 hundredths of a second after midnight"}});
  });

  http.Post("/api/sessions", [this, address_of](const httplib::Request& request,
                                                httplib::Response& response) {
    // A second, tighter limit: a submission has already counted against the general one.
    if (!submissions_.allow(address_of(request))) {
      send_error(request, response, 429, "too many submissions; try again in a minute");
      return;
    }
    const std::string handle = request.get_param_value("handle");
    if (const auto problem = handle_problem(handle)) {
      send_error(request, response, 400, *problem);
      return;
    }
    if (request.body.size() > kSessionBytesLimit) {
      send_error(request, response, 413, "the session is over 1 MiB");
      return;
    }
    const std::int64_t now = unix_seconds();
    // Comes before any handle is created, so a refused session does not use up a name. Past this
    // check the day is present and may be dereferenced.
    const SessionCheck check = check_session(request.body, now);
    if (!check.day) {
      send_error(request, response, 422, check.problem);
      return;
    }
    const std::string token = bearer_token(request);
    std::optional<HandleRecord> known = store_.find_handle(handle);
    std::string new_token;
    if (known) {
      // The store holds the token's hash, so the token sent is hashed before comparing.
      if (!same_secret(sha256_hex(token), known->token_hash)) {
        send_error(request, response, 401,
                   "the handle " + handle + " is taken; its token is wrong");
        return;
      }
    } else {
      // Only the hash is stored, so the answer to this request is the one place where the token
      // itself is given out.
      new_token = random_token();
      const auto id = store_.create_handle(handle, sha256_hex(new_token), now);
      // Another request can take the name between find_handle and here; create_handle then returns
      // no id.
      if (!id) {
        send_error(request, response, 409, "the handle " + handle + " was just taken");
        return;
      }
      // Only the id is read from here on, so the record need not carry the hash.
      known = HandleRecord{*id, ""};
    }
    const AddedSession added = store_.add_session(known->id, sha256_hex(request.body), request.body,
                                                  date_text(*check.day), now);
    // A duplicate adds no work for the verifiers.
    if (!added.duplicate) verifiers_.wake();
    json body{{"id", added.id}, {"duplicate", added.duplicate}, {"day", date_text(*check.day)}};
    if (!new_token.empty()) body["token"] = new_token;
    // 202 for a new session, as its verification is still to come; 200 for one already stored.
    send_json(request, response, added.duplicate ? 200 : 202, body);
  });

  http.Get(R"(/api/sessions/(\d+))",
           [this](const httplib::Request& request, httplib::Response& response) {
             // The pattern lets only digits through, yet a number too large for 64 bits still
             // fails here and ends as a 404.
             const auto id = whole_number(request.matches[1]);
             const auto session = id ? store_.session(*id) : std::nullopt;
             if (!session) {
               send_error(request, response, 404, "no such session");
               return;
             }
             json body{{"id", session->id},
                       {"state", session->state},
                       {"handle", session->handle},
                       {"day", session->day},
                       {"submitted_at", session->submitted_at}};
             if (session->state == "refused") body["reason"] = session->reason;
             // The results are stored as JSON text; parsing them nests them as an object rather
             // than as one quoted string.
             if (session->state == "verified") body["results"] = json::parse(session->results);
             send_json(request, response, 200, body);
           });

  http.Get(R"(/api/sessions/(\d+)/file)",
           [this](const httplib::Request& request, httplib::Response& response) {
             const auto id = whole_number(request.matches[1]);
             // An unknown number and a session not yet verified get the same 404.
             const auto body = id ? store_.verified_session_file(*id) : std::nullopt;
             if (!body) {
               send_error(request, response, 404, "no verified session of that number");
               return;
             }
             // The file goes out as plain text and not through send_json, so this header is set
             // here.
             response.set_header("X-Content-Type-Options", "nosniff");
             response.set_content(*body, "text/plain; charset=utf-8");
           });

  http.Get(R"(/api/halls/daily/([0-9-]+))", [this](const httplib::Request& request,
                                                   httplib::Response& response) {
    // The route pattern admits any mix of digits and dashes, so parse_date has the final word.
    // When both day and page are bad, the message speaks of the day.
    const auto day = parse_date(request.matches[1].str());
    const auto page = page_of(request);
    if (!day || !page) {
      send_error(request, response, 400,
                 day ? "limit is 1 to 100, offset 0 or more" : "a day is YYYY-MM-DD");
      return;
    }
    json rows = json::array();
    // Ranks go on across pages: with offset 20 the first row is number 21.
    std::int64_t rank = page->offset;
    for (const DailyRow& row : store_.daily_hall(date_text(*day), page->limit, page->offset)) {
      rows.push_back({{"rank", ++rank},
                      {"handle", row.handle},
                      {"points", row.points},
                      {"computer_points", row.opponent_points},
                      {"session", row.session_id},
                      {"verified_at", row.verified_at}});
    }
    send_json(request, response, 200,
              json{{"day", date_text(*day)},
                   {"clock", script_clock_time(daily_clock(*day))},
                   {"total", store_.daily_hall_size(date_text(*day))},
                   {"limit", page->limit},
                   {"offset", page->offset},
                   {"rows", rows}});
  });

  http.Get("/api/halls/hills",
           [this](const httplib::Request& request, httplib::Response& response) {
             const auto page = page_of(request);
             if (!page) {
               send_error(request, response, 400, "limit is 1 to 100, offset 0 or more");
               return;
             }
             const std::vector<HillRecord> records = store_.hill_records();
             json rows = json::array();
             // The store returns all the records and the page is cut here: 15 records with offset
             // 10 and limit 20 give five rows, and an offset past the end gives none.
             for (std::size_t i = static_cast<std::size_t>(page->offset);
                  i < records.size() && rows.size() < static_cast<std::size_t>(page->limit); ++i) {
               const HillRecord& record = records[i];
               rows.push_back({{"hill", record.hill},
                               {"hill_name", record.hill_name},
                               {"distance", record.distance},
                               {"handle", record.handle},
                               {"day", record.day},
                               {"session", record.session_id}});
             }
             send_json(request, response, 200,
                       json{{"total", records.size()},
                            {"limit", page->limit},
                            {"offset", page->offset},
                            {"rows", rows}});
           });

  http.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown";
        // Rethrowing is the way to reach the message inside an exception_ptr; anything not derived
        // from std::exception stays "unknown".
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "framberg-server: %s %s: %s\n", request.method.c_str(),
                     request.path.c_str(), what.c_str());
        // The client gets a general sentence; the detail goes to stderr alone.
        send_error(request, response, 503, "the hall of fame cannot be reached just now");
      });

  // Without a site directory the server offers the API alone.
  if (!settings_.site.empty()) http.set_mount_point("/", settings_.site);
}

}  // namespace framberg::server
