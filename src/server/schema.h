#pragma once

#include "server/sql.h"

namespace framberg::server {

// Brings the database's schema up to this build's: every migration not yet applied, in order,
// each in its own transaction, whichever database it is. Several servers starting at once on
// one PostgreSQL apply each migration once.
void migrate(SqlConnection& sql);

}  // namespace framberg::server
