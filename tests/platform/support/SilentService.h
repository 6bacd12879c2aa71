// A hosted store's address that takes connections and never answers: each one is held,
// unread, for holdFor and then closed without a byte, as a service whose machine froze
// and then came back. Loopback only.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::test
{

class SilentService
{
public:
    using Clock = std::chrono::steady_clock;

    explicit SilentService(std::chrono::milliseconds holdFor) : m_holdFor(holdFor)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_listener, 16) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { _serve(); });
    }
    SilentService(const SilentService&) = delete;
    SilentService& operator=(const SilentService&) = delete;
    ~SilentService()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        for (const auto& held : m_held)
            close(held.first);
        if (m_listener >= 0)
            close(m_listener);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Waits until a connection has been taken (at most a generous while); false if none came.
    bool AwaitConnection()
    {
        std::unique_lock lock(m_mutex);
        return m_accepted.wait_for(lock, std::chrono::seconds(30), [this] { return m_acceptedCount > 0; });
    }
    // Connections taken so far.
    int Accepted()
    {
        std::lock_guard lock(m_mutex);
        return m_acceptedCount;
    }
    // Connections closed after being held their whole while, unanswered.
    int Dropped() const { return m_dropped.load(); }

private:
    void _serve()
    {
        while (!m_stop.load())
        {
            pollfd ready{m_listener, POLLIN, 0};
            if (poll(&ready, 1, 10) > 0)
                if (const int connection = accept(m_listener, nullptr, nullptr); connection >= 0)
                {
                    m_held.emplace_back(connection, Clock::now() + m_holdFor);
                    std::lock_guard lock(m_mutex);
                    ++m_acceptedCount;
                    m_accepted.notify_all();
                }
            for (auto held = m_held.begin(); held != m_held.end();)
            {
                if (Clock::now() < held->second)
                {
                    ++held;
                    continue;
                }
                ++m_dropped; // counted before the client can see it closed
                close(held->first);
                held = m_held.erase(held);
            }
        }
    }

    std::chrono::milliseconds m_holdFor;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_dropped{0};
    std::vector<std::pair<int, Clock::time_point>> m_held; // the serving thread's only
    std::mutex m_mutex;
    std::condition_variable m_accepted;
    int m_acceptedCount = 0; // guarded by m_mutex
    std::thread m_thread;    // started last, joined first
};

} // namespace platform::test
