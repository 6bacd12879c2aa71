// How the connection pool sorts what the database answers: a refusal the client should
// retry later (no database, or a node that has turned standby under a failover) against
// one it should not, and that a statement prepared on a connection runs again there with
// new parameters.
#include "server/PgPool.h"

#include "support/SharedCloud.h"

#include <gtest/gtest.h>

namespace
{
using cloud::PgPool;
using cloud::PgStatus;
using cloudtest::SharedCloudTest;

class PgPoolTest : public SharedCloudTest
{};

TEST_F(PgPoolTest, SortsRefusalsIntoRetryLaterAndFailed)
{
    // A session that only reads stands in for a primary demoted to standby: libpq
    // connects fine, and every write is refused as read-only.
    const std::string readOnly = " options='-c default_transaction_read_only=on'";
    const struct
    {
        const char* Name;
        std::string Conninfo;
        const char* Sql;
        PgStatus Expected;
    } cases[] = {
        {"a read on a standby", Cluster().Conninfo() + readOnly, "SELECT count(*) FROM nodes", PgStatus::OK},
        {"a write on a standby", Cluster().Conninfo() + readOnly,
         "SELECT write_subtree('pool-test', 'c', 1, 'users/pool-test', '{}'::json, 'users/pool-test', "
         "1048576, 10000)",
         PgStatus::UNAVAILABLE},
        {"no database at all", "host=127.0.0.1 port=1 dbname=starhaul connect_timeout=2", "SELECT 1",
         PgStatus::UNAVAILABLE},
        {"a statement the database refuses", Cluster().Conninfo(), "SELECT no_such_function()",
         PgStatus::FAILED},
    };
    for (const auto& test : cases)
    {
        PgPool pool(test.Conninfo, 2);
        const cloud::PgOutcome outcome = pool.Exec(test.Sql, {});
        EXPECT_EQ(outcome.Status, test.Expected) << test.Name << ": " << outcome.Error;
        EXPECT_EQ(outcome.Error.empty(), test.Expected == PgStatus::OK) << test.Name;
    }
}

TEST_F(PgPoolTest, APreparedStatementRunsAgainWithNewParametersAndNullsOnOneConnection)
{
    PgPool pool(Cluster().Conninfo(), 1);
    const std::string sql = "SELECT coalesce($1, 'null') || '/' || $2";
    for (const auto& [first, second, expected] :
         {std::tuple<std::optional<std::string>, std::string, std::string>{"a", "b", "a/b"},
          {std::nullopt, "c", "null/c"},
          {"it's", "; DROP TABLE nodes", "it's/; DROP TABLE nodes"}})
    {
        const cloud::PgOutcome outcome = pool.Exec(sql, {first, second});
        ASSERT_EQ(outcome.Status, PgStatus::OK) << outcome.Error;
        EXPECT_EQ(outcome.Result.Text(0, 0), expected);
    }
}

} // namespace
