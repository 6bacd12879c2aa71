// The service's door: one thread reads every open connection without blocking and hands
// only whole requests to the request threads, so that a client that sends slowly, or not
// at all, holds a few kilobytes of buffer and never a thread. A request must arrive whole
// within RequestDeadline of its first byte, an idle kept-alive connection is closed after
// IdleDeadline, and at most MaxConnections are open at once (the ones over it are closed
// at once; the kernel queues up to Backlog not yet taken). Requests on one connection are
// answered in order, pipelined ones included. An answer the client is slow to take is
// sent on by the door's thread too, and the connection closed after WriteDeadline.
#pragma once

#include "server/HttpRequestParser.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cloud
{

struct HttpFrontSettings
{
    HttpLimits Limits;
    std::chrono::milliseconds RequestDeadline{10000};
    std::chrono::milliseconds IdleDeadline{5000};
    std::chrono::milliseconds WriteDeadline{5000};
    std::size_t MaxConnections = 2048;
    int Backlog = 1024;
    std::size_t Threads = 64;
};

class HttpFront
{
public:
    // Answers one whole request (the handler may note its route's matches in it); runs on
    // a request thread.
    using Handler = std::function<void(httplib::Request&, httplib::Response&)>;
    // Hears of a request the door refused itself (res.status set: 400, 408, 413, 431, ...;
    // reason says why) and may fill the answer's body; runs on the door's thread.
    using RefusalHandler =
        std::function<void(const httplib::Request&, httplib::Response&, const std::string& reason)>;

    HttpFront(HttpFrontSettings settings, Handler handler, RefusalHandler refused);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    bool Bind(const std::string& address, int port);
    // Answers requests until Stop; returns once the requests in flight are answered.
    void Serve();
    // Safe from any thread, also before Serve.
    void Stop();

private:
    struct Connection;
    using ConnectionPtr = std::unique_ptr<Connection>;
    enum class Answered
    {
        OPEN,    // sent whole; the connection takes the next request
        WRITING, // partly sent: the door's thread sends the rest
        CLOSED,
    };
    struct Job
    {
        ConnectionPtr Client;
        httplib::Request Request;
    };

    void _accept();
    void _read(Connection& connection);
    // Takes out the next buffered request and acts on it; true when none is whole yet.
    bool _next(Connection& connection);
    void _write(Connection& connection);
    void _sweep();
    void _takeReturned();
    void _watch(ConnectionPtr connection);
    void _dispatch(int fd, httplib::Request request);
    void _refuse(Connection& connection, int status, const std::string& reason);
    void _work();
    Answered _answer(Connection& connection, httplib::Request& request);

    HttpFrontSettings m_settings;
    Handler m_handler;
    RefusalHandler m_refused;
    int m_listen = -1;
    int m_epoll = -1;
    int m_wake = -1; // eventfd: a connection came back from a request thread, or Stop
    bool m_acceptPaused = false; // out of descriptors: the listener is left alone until the next sweep
    std::atomic<bool> m_stopping = false;
    std::atomic<std::size_t> m_open = 0;
    std::vector<ConnectionPtr> m_watched; // by descriptor; null where none is watched

    std::mutex m_mutex;
    std::condition_variable m_jobReady;
    std::deque<Job> m_jobs;
    std::vector<ConnectionPtr> m_returned;
    bool m_workersStop = false;
    std::vector<std::thread> m_workers;
};

} // namespace cloud
