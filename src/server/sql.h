#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace framberg::server {

// A parameter of a statement: nothing (NULL), a whole number, text, or bytes.
struct Bytes {
  std::string data;
};
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string, Bytes>;

// A result row: each column as text (bytes as they are), absent for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The statement broke a unique rule (a handle or a session file already there).
class SqlUniqueViolation : public SqlError {
 public:
  using SqlError::SqlError;
};

enum class SqlDialect { sqlite, postgresql };

// One connection to the database, used by one thread at a time. Statements are written once for
// both databases, with parameters $1, $2, ...; each is prepared on first use and kept.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect dialect() const = 0;
  virtual std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlValue>& params) = 0;
  // Several statements, no parameters, no rows (the schema's migrations).
  virtual void execute_script(std::string_view sql) = 0;
  // A transaction that writes: SQLite takes its write lock at once, so two writers never
  // deadlock on upgrading a read.
  virtual void begin_writing() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};

// Opens "postgresql://..." (or "postgres://...") with libpq, anything else as the path of a
// SQLite file (made if missing, in WAL mode).
std::unique_ptr<SqlConnection> open_sql(const std::string& where);

// Runs `body` in a writing transaction, rolled back if it throws.
template <typename Body>
auto in_transaction(SqlConnection& sql, Body&& body) {
  sql.begin_writing();
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      sql.commit();
    } else {
      auto result = body();
      sql.commit();
      return result;
    }
  } catch (...) {
    try {
      sql.rollback();
    } catch (const SqlError&) {
      // The connection is gone; the transaction with it.
    }
    throw;
  }
}

}  // namespace framberg::server
