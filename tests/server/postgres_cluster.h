#pragma once

#include <glob.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace framberg::test {

// A PostgreSQL server of the test's own, from Debian's packages: a fresh cluster in a scratch
// folder (initdb), listening on a Unix socket there only, stopped and removed at the end. As
// root it runs as the postgres user, which PostgreSQL requires.
class PostgresCluster {
 public:
  PostgresCluster() {
    glob_t found{};
    if (::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) != 0 ||
        found.gl_pathc == 0) {
      ::globfree(&found);
      throw std::runtime_error("no initdb: install Debian's postgresql");
    }
    bin_ = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
    ::globfree(&found);
    const std::string dir = dir_.path().string();
    if (::geteuid() == 0) {
      as_owner_ = "runuser -u postgres -- ";
      run("chown postgres " + dir);
    }
    run(as_owner_ + bin_ + "/initdb -D " + dir + "/data -A trust -U hall -E UTF8 --no-sync >" +
        dir + "/initdb.log 2>&1");
    start();
    run(as_owner_ + bin_ + "/createdb -h " + dir + " -U hall hall");
  }
  ~PostgresCluster() {
    std::system((as_owner_ + ctl("stop -m immediate") + " >/dev/null 2>&1").c_str());
  }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  std::string url() const {
    return "postgresql:///hall?host=" + dir_.path().string() + "&user=hall";
  }
  // Stopped at once and started again, as a server restarted under load would be.
  void restart() { run(as_owner_ + ctl("restart -m fast -w") + " >/dev/null"); }

 private:
  static void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
  }
  std::string ctl(const std::string& what) const {
    const std::string dir = dir_.path().string();
    return bin_ + "/pg_ctl -D " + dir + "/data -l " + dir + "/server.log -o \"-k " + dir +
           " -c listen_addresses='' -c fsync=off\" " + what;
  }
  void start() { run(as_owner_ + ctl("start -w") + " >/dev/null"); }

  TemporaryDirectory dir_;
  std::string bin_;
  std::string as_owner_;
};

}  // namespace framberg::test
