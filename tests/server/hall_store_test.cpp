// The day's table as the store ranks it, on SQLite and on a PostgreSQL of the test's own: each
// handle's best cup of the day, ties going to the earlier, the same whether the bests were kept
// as the cups came or made afresh from the cups by the migration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "postgres_cluster.h"
#include "server/sql.h"
#include "server/store.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

class HallStoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) postgres_ = std::make_unique<test::PostgresCluster>();
  }
  std::string where() const { return postgres_ ? postgres_->url() : dir_.file("hall.sqlite"); }

  test::TemporaryDirectory dir_;
  std::unique_ptr<test::PostgresCluster> postgres_;
};

// One verified session of `day` with one cup of `points` each, verified at `at`.
std::int64_t verified_cups(server::Store& store, std::int64_t handle, const std::string& day,
                           std::vector<std::int64_t> points, std::int64_t at) {
  static int files = 0;
  const std::int64_t id =
      store.add_session(handle, "file" + std::to_string(++files), "keys", day, at).id;
  const auto job = store.claim_job("test/0", at, at + 100);
  EXPECT_TRUE(job && job->session_id == id);
  server::Verdict verdict{true, "", "{}", {}};
  for (const std::int64_t p : points) verdict.cups.push_back({p, 7, {}});
  EXPECT_TRUE(store.finish_job(id, "test/0", verdict, at));
  return id;
}

std::vector<std::string> ranked(server::Store& store, const std::string& day) {
  std::vector<std::string> rows;
  for (const server::DailyRow& row : store.daily_hall(day, 100, 0)) {
    rows.push_back(row.handle + " " + std::to_string(row.points) + " s" +
                   std::to_string(row.session_id) + " t" + std::to_string(row.verified_at));
  }
  return rows;
}

TEST_P(HallStoreTest, EachHandlesBestCupOfTheDayRanksTiesToTheEarlierAlsoAfterTheMigration) {
  const std::string day = "2027-01-02";
  std::vector<std::string> expected;
  {
    server::Store store(where());
    const std::int64_t ann = *store.create_handle("Ann", "x", 0);
    const std::int64_t bo = *store.create_handle("Bo", "x", 0);
    const std::int64_t cy = *store.create_handle("Cy", "x", 0);
    verified_cups(store, ann, day, {100}, 10);
    const std::int64_t ann_best = verified_cups(store, ann, day, {250, 300}, 20);
    verified_cups(store, ann, day, {300}, 30);  // as good, but later
    const std::int64_t bo_best = verified_cups(store, bo, day, {300}, 15);
    verified_cups(store, bo, day, {200}, 40);
    verified_cups(store, cy, "2027-01-01", {900}, 5);  // another day's
    const std::int64_t cy_best = verified_cups(store, cy, day, {120}, 50);
    expected = {"Bo 300 s" + std::to_string(bo_best) + " t15",
                "Ann 300 s" + std::to_string(ann_best) + " t20",
                "Cy 120 s" + std::to_string(cy_best) + " t50"};
    EXPECT_EQ(ranked(store, day), expected);
    EXPECT_EQ(store.daily_hall_size(day), 3);
    EXPECT_EQ(store.daily_hall_size("2027-01-01"), 1);
    EXPECT_EQ(store.daily_hall(day, 1, 1).at(0).handle, "Ann");
  }
  // A database of the first schema, its cups already there, meets the second migration.
  const std::unique_ptr<server::SqlConnection> sql = server::open_sql(where());
  sql->execute_script("DROP TABLE daily_bests; DELETE FROM schema_migrations WHERE version = 2");
  server::Store migrated(where());
  EXPECT_EQ(ranked(migrated, day), expected);
  EXPECT_EQ(migrated.daily_hall_size(day), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, HallStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSQL" : "SQLite"; });

}  // namespace
}  // namespace framberg
