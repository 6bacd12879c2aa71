/*
 * Builds one cluster and one service on first use, in a function-local static, and hands them to
 * the tests. SetUp is the gate: it skips before touching the shared state when PostgreSQL is
 * missing, and fails the test when the build left an Error. A failed build is kept and not tried
 * again. The accessors dereference without a check, so they are for use after SetUp has passed.
 */
#include "support/SharedCloud.h"

#include <memory>
#include <random>

namespace cloudtest
{
namespace
{
struct Shared
{
    // Members are destroyed in reverse order, so the service is killed before its cluster stops.
    // The pointer also keeps the cluster's address fixed for the reference the service holds.
    std::unique_ptr<PostgresCluster> Cluster;
    std::unique_ptr<CloudProcess> Service;
    std::unique_ptr<httplib::Client> Client;
    std::string Error;
};

Shared& _shared()
{
    static Shared shared = [] {
        Shared made;
        made.Cluster = std::make_unique<PostgresCluster>();
        if (!made.Cluster->Create())
        {
            made.Error = made.Cluster->Error();
            return made;
        }
        made.Service = std::make_unique<CloudProcess>(*made.Cluster, CloudProcess::Settings{});
        if (!made.Service->Start())
            made.Error = made.Service->Error();
        made.Client = made.Service->Client();
        return made;
    }();
    return shared;
}
} // namespace

void SharedCloudTest::SetUp()
{
    if (!PostgresCluster::Available())
        GTEST_SKIP() << "PostgreSQL 15 is not installed (scripts/install-deps installs postgresql-15)";
    ASSERT_EQ(_shared().Error, "");
}

PostgresCluster& SharedCloudTest::Cluster()
{
    return *_shared().Cluster;
}

httplib::Client& SharedCloudTest::Client()
{
    return *_shared().Client;
}

std::unique_ptr<httplib::Client> SharedCloudTest::NewClient()
{
    return _shared().Service->Client();
}

int SharedCloudTest::SharedPort()
{
    return _shared().Service->Port();
}

std::string SharedCloudTest::NewDeviceSecret()
{
    // Seeded once per program, so successive calls continue one sequence. The 40 digits carry 4
    // bits each.
    static std::mt19937_64 generator(std::random_device{}());
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string secret;
    for (int i = 0; i < 40; ++i)
        secret += DIGITS[generator() % 16];
    return secret;
}

} // namespace cloudtest
