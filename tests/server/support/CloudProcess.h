// One starhaul-cloud instance run as its own process against a test cluster, so that a
// test can kill it (SIGKILL) or stop it (SIGTERM) and start it again as an operator would.
#pragma once

#include "support/PostgresCluster.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace cloudtest
{

// A loopback port nobody listens on now.
int FreeLoopbackPort();
// A free loopback port whose neighbour (port + 1, the identity provider's beside the
// service that scripts/cloud-up starts) is free too.
int FreeLoopbackPortAndNext();

class CloudProcess
{
public:
    static constexpr const char* TOKEN_KEY = "test-token-key-0123456789abcdef0123456789abcdef";
    static constexpr const char* ALLOWED_ORIGIN = "https://play.starhaul.test"; // the one page origin let in

    struct Settings
    {
        double RateBurst = 100000;
        double RatePerSecond = 100000;
        nlohmann::json More = nlohmann::json::object(); // further settings, named as in the file
    };

    CloudProcess(const PostgresCluster& cluster, Settings settings);
    ~CloudProcess();
    CloudProcess(const CloudProcess&) = delete;
    CloudProcess& operator=(const CloudProcess&) = delete;

    // Applies the schema and the difficulty records (once), starts the service and waits
    // until it answers its health check; false with the reason in Error otherwise.
    bool Start();
    // SIGKILL: no chance to finish anything.
    void Kill();
    // SIGTERM, then waits; the exit status (0 for a clean stop), or -1.
    int Terminate();

    std::unique_ptr<httplib::Client> Client() const;
    int Port() const { return m_port; }
    const std::string& Error() const { return m_error; }
    const std::string& LogFile() const { return m_logFile; }

private:
    bool _admin(const std::string& arguments);

    const PostgresCluster& m_cluster;
    std::string m_configFile;
    std::string m_logFile;
    std::string m_error;
    int m_port = 0;
    int m_pid = -1;
    bool m_prepared = false;
};

} // namespace cloudtest
