/*
 * Runs SQL against a SQLite file, behind the same SqlConnection interface as PostgreSQL. A query
 * takes its compiled statement from a map, binds the parameters, steps through the rows and copies
 * them out, so nothing returned depends on the statement afterwards. Scripts and the transaction
 * calls use sqlite3_exec. The connection is opened without SQLite's own mutex, so two threads must
 * not use one object at once.
 */
#include <sqlite3.h>

#include <map>
#include <string>

#include "server/sql.h"

namespace framberg::server {
namespace {

class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // SQLite's memory statistics take one process-wide lock for each allocation: eight threads
    // reading the day's table at once answered 69 times a second, one alone 46; without them 388.
    static const bool configured = [] {
      // SQLite takes this setting only before it is initialised, and the call is not thread-safe;
      // the static makes it run once, ahead of the first open here.
      sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
      return true;
    }();
    (void)configured;
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A failed open usually still leaves a handle, which carries the message and has to be
      // closed.
      const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw SqlError("cannot open the database " + path + ": " + why);
    }
    // Other connections (threads, servers on the same file) wait for a lock instead of failing.
    sqlite3_busy_timeout(db_, 10000);
    execute_script(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
        "PRAGMA foreign_keys = ON;");
  }
  ~SqliteConnection() override {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqlDialect dialect() const override { return SqlDialect::sqlite; }

  std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = prepared(sql);
    // The statement is kept between calls, so it is rewound and loses its old values before the
    // new ones are bound.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      // SQLite treats $1 as a name and numbers parameters in the order they first appear, so the
      // index is looked up. In a statement naming $2 before $1, $2 would have index 1.
      std::string name = "$";
      name.append(std::to_string(i + 1));
      const int index = sqlite3_bind_parameter_index(statement, name.c_str());
      // The statement does not mention this parameter.
      if (index == 0) continue;
      const SqlValue& value = params[i];
      int bound = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(value)) {
        bound = sqlite3_bind_null(statement, index);
      } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
        bound = sqlite3_bind_int64(statement, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT has SQLite copy the value, so the binding does not depend on the
        // caller's string.
        bound = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
      } else {
        const std::string& data = std::get<Bytes>(value).data;
        bound = sqlite3_bind_blob64(statement, index, data.data(), data.size(), SQLITE_TRANSIENT);
      }
      if (bound != SQLITE_OK) fail("cannot bind a parameter");
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        // The extended code tells a broken unique rule or primary key from other constraints, such
        // as a missing foreign key. Code and message are taken before the reset, as later calls
        // may overwrite them.
        const int code = sqlite3_extended_errcode(db_);
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
          throw SqlUniqueViolation(why);
        }
        throw SqlError(why);
      }
      SqlRow row;
      const int columns = sqlite3_column_count(statement);
      for (int c = 0; c < columns; ++c) {
        // Asked before the value is read, since reading may convert it and leave the type
        // undefined.
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.emplace_back();
        } else {
          // A number is converted to its text here, so 42 arrives as "42", as from PostgreSQL. An
          // empty blob gives a null pointer, which becomes an empty string and not NULL.
          const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, c));
          row.emplace_back(
              std::string(data == nullptr ? "" : data,
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  void execute_script(std::string_view sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error != nullptr ? error : "failed";
      sqlite3_free(error);
      throw SqlError(why);
    }
  }
  // IMMEDIATE asks for the write lock now, so waiting for another writer happens here and not
  // midway through the transaction.
  void begin_writing() override { execute_script("BEGIN IMMEDIATE"); }
  void commit() override { execute_script("COMMIT"); }
  void rollback() override { execute_script("ROLLBACK"); }

 private:
  [[noreturn]] void fail(const std::string& what) {
    throw SqlError(what + ": " + sqlite3_errmsg(db_));
  }
  sqlite3_stmt* prepared(std::string_view sql) {
    const auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of the text is compiled; scripts of several belong in
    // execute_script.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
      fail("cannot prepare " + std::string(sql));
    }
    // Kept until the destructor finalizes it; a text that fails to compile never gets here.
    statements_.emplace(std::string(sql), statement);
    return statement;
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> open_sqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace framberg::server
