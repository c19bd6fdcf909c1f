/*
 * Picks the database by the prefix of where; the openers are declared here, so callers need only
 * open_sql.
 */
#include "server/sql.h"

namespace framberg::server {

std::unique_ptr<SqlConnection> open_sqlite(const std::string& path);
std::unique_ptr<SqlConnection> open_postgres(const std::string& url);

std::unique_ptr<SqlConnection> open_sql(const std::string& where) {
  if (where.starts_with("postgresql://") || where.starts_with("postgres://")) {
    return open_postgres(where);
  }
  return open_sqlite(where);
}

}  // namespace framberg::server
