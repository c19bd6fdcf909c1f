/*
 * Runs SQL against PostgreSQL through libpq, behind the SqlConnection interface. A query first
 * makes sure the connection is up, turns its parameters into libpq's parallel arrays, finds or
 * makes the prepared statement for that text, and copies the answer into rows of optional strings.
 * Scripts and the transaction calls go to the server as plain text instead. Both paths end in
 * check, which turns a failed result into an exception. The remembered statement names are good
 * only for the server session they were prepared in.
 */
#include <libpq-fe.h>

#include <map>
#include <memory>
#include <string>

#include "server/sql.h"

namespace framberg::server {
namespace {

// SQLSTATE of a broken unique rule.
constexpr std::string_view kUniqueViolation = "23505";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Whatever is not 0-9 or a-f is taken for an upper-case digit, so only hex may come in: 'c' and
// 'C' both give 12.
int hex_value(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c - 'A' + 10;
}

// A bytea column as text comes as \x and two hex digits a byte.
std::string bytea_of(const char* text, int length) {
  if (length < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text, length);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(length - 2) / 2);
  // The digits 4a make 4 * 16 + 10 = 74, the letter J; \x alone gives an empty string.
  for (int i = 2; i + 1 < length; i += 2) {
    bytes.push_back(static_cast<char>(hex_value(text[i]) * 16 + hex_value(text[i + 1])));
  }
  return bytes;
}

class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to the connection, so it is copied before PQfinish frees it.
      const std::string why = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw SqlError("cannot connect to PostgreSQL: " + why);
    }
    execute_script("SET client_min_messages = warning");
  }
  ~PostgresConnection() override { PQfinish(conn_); }

  SqlDialect dialect() const override { return SqlDialect::postgresql; }

  std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlValue>& params) override {
    reconnect_if_lost();
    // Sized once and not grown after, because values will point into these strings.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size());
    std::vector<int> formats(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const SqlValue& value = params[i];
      if (std::holds_alternative<std::nullptr_t>(value)) {
        // A null pointer means NULL to libpq; an empty string has a pointer and stays an empty
        // text.
        values[i] = nullptr;
        continue;
      }
      if (const auto* number = std::get_if<std::int64_t>(&value)) {
        // Sent as digits: PQprepare is given no types, so the server infers each from the
        // statement.
        texts[i] = std::to_string(*number);
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        texts[i] = *text;
      } else {
        texts[i] = std::get<Bytes>(value).data;
        formats[i] = 1;  // bytes as they are
      }
      values[i] = texts[i].data();
      lengths[i] = static_cast<int>(texts[i].size());
    }
    const std::string& name = prepared(sql, static_cast<int>(params.size()));
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()),
                                 values.data(), lengths.data(), formats.data(), 0),
                  PQclear);
    check(result.get());
    std::vector<SqlRow> rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int r = 0; r < count; ++r) {
      SqlRow row;
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(result.get(), r, c) != 0) {
          row.emplace_back();
          continue;
        }
        const char* text = PQgetvalue(result.get(), r, c);
        const int length = PQgetlength(result.get(), r, c);
        row.emplace_back(PQftype(result.get(), c) == kByteaOid ? bytea_of(text, length)
                                                               : std::string(text, length));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void execute_script(std::string_view sql) override {
    reconnect_if_lost();
    Result result(PQexec(conn_, std::string(sql).c_str()), PQclear);
    check(result.get());
  }
  void begin_writing() override { execute_script("BEGIN"); }
  void commit() override { execute_script("COMMIT"); }
  void rollback() override { execute_script("ROLLBACK"); }

 private:
  static constexpr Oid kByteaOid = 17;

  // A server restarted under us: the next statement starts on a new connection, and the
  // statements are prepared on it afresh. The one that found it gone has failed, and its caller
  // tries again.
  void reconnect_if_lost() {
    if (PQstatus(conn_) == CONNECTION_OK) return;
    PQreset(conn_);
    // Prepared statements die with the server session, so the names go even if the reset has
    // failed.
    names_.clear();
    if (PQstatus(conn_) != CONNECTION_OK) {
      throw SqlError(std::string("PostgreSQL is unreachable: ") + PQerrorMessage(conn_));
    }
  }

  // A null result (libpq out of memory or unable to send) counts as a fatal error here, and its
  // message comes from the connection.
  void check(PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string why =
        result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
    if (state != nullptr && kUniqueViolation == state) throw SqlUniqueViolation(why);
    throw SqlError(why);
  }

  const std::string& prepared(std::string_view sql, int parameters) {
    const auto found = names_.find(sql);
    if (found != names_.end()) return found->second;
    std::string name = "s";
    // The number runs on across reconnections: s0, s1, s2 and so forth, one for each distinct
    // text.
    name.append(std::to_string(next_name_++));
    Result result(PQprepare(conn_, name.c_str(), std::string(sql).c_str(), parameters, nullptr),
                  PQclear);
    check(result.get());
    // Reached only once the server has accepted the statement, so a failed one is tried afresh
    // next time.
    return names_.emplace(std::string(sql), name).first->second;
  }

  PGconn* conn_;
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> names_;
  int next_name_ = 0;
};

}  // namespace

std::unique_ptr<SqlConnection> open_postgres(const std::string& url) {
  return std::make_unique<PostgresConnection>(url);
}

}  // namespace framberg::server
