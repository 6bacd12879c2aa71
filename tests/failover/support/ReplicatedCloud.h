// A starhaul-cloud on a primary, a synchronous standby and their failover monitor, made
// in a temporary folder by `scripts/cloud-up` with REPLICAS=1 exactly as an operator
// would, on free loopback ports; its nodes are killed and started again with
// `scripts/cloud-node`. Everything stops and the folder goes at the end.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

namespace failovertest
{

class ReplicatedCloud
{
public:
    // Empty when the programs are installed; otherwise what is missing.
    static std::string Missing();

    ReplicatedCloud();
    ~ReplicatedCloud();
    ReplicatedCloud(const ReplicatedCloud&) = delete;
    ReplicatedCloud& operator=(const ReplicatedCloud&) = delete;

    // Makes and starts the nodes and the service; false with the reason in Error.
    bool Start();

    // The node that takes writes now ("node1" or "node2"), empty when none does.
    std::string Primary() const;
    // The monitor's view, one "name state" line per node.
    std::string States() const;
    bool Kill(const std::string& node) const;
    bool StartNode(const std::string& node) const;
    // Waits (up to seconds) for one primary and one standby in sync.
    bool Settle(int seconds) const;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::unique_ptr<httplib::Client> Client() const;
    const std::string& Folder() const { return m_folder; }
    const std::string& Error() const { return m_error; }

private:
    bool _run(const std::string& command, std::string* output = nullptr) const;

    std::string m_folder;
    int m_port = 0;
    int m_databasePort = 0;
    mutable std::string m_error;
};

} // namespace failovertest
