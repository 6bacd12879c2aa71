// The cluster and the service instance that the service tests share, made on first use
// and kept for the whole test program (a cluster takes about a second to make). Tests
// that kill or stop something make their own instance on the same cluster.
#pragma once

#include "support/CloudProcess.h"
#include "support/PostgresCluster.h"

#include <gtest/gtest.h>

namespace cloudtest
{

class SharedCloudTest : public testing::Test
{
protected:
    void SetUp() override;

    PostgresCluster& Cluster();
    httplib::Client& Client();
    std::unique_ptr<httplib::Client> NewClient(); // a connection of the test's own to the shared instance
    int SharedPort();
    // A fresh device secret, so that each test signs up its own players.
    static std::string NewDeviceSecret();
};

} // namespace cloudtest
