/*
 * Serves HTTP with one thread that waits on epoll and a set of workers that run the handler. The
 * thread in Serve accepts, reads and parses; a whole request travels with its Connection through
 * m_jobs to a worker, which answers it and gives the connection back through m_returned, waking
 * the epoll thread by an eventfd. A connection has one owner at a time, so its own fields need no
 * lock, and m_mutex guards the two queues and the workers' stop flag. Bind has to succeed before
 * Serve, which blocks until Stop.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cloud
{
namespace
{
using Clock = std::chrono::steady_clock;

// Also the longest sleep in epoll_wait, so a passed deadline is noticed about this much late at
// worst on an idle server.
constexpr auto SWEEP_EVERY = std::chrono::milliseconds(100);
constexpr std::size_t READ_SIZE = 64 * 1024;
constexpr int MAX_EVENTS = 256;

const char* _statusText(int status)
{
    switch (status)
    {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

std::string _lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool _keepAlive(const httplib::Request& request)
{
    const std::string connection = _lower(request.get_header_value("Connection"));
    // HTTP/1.0 closes unless the client asks to keep the connection; later versions keep it unless
    // the client asks to close.
    if (request.version == "HTTP/1.0")
        return connection == "keep-alive";
    return connection != "close";
}

std::string _serialize(const httplib::Response& res, bool keepAlive)
{
    // The handler's own Content-Length and Connection headers are left out, so the client gets one
    // of each, matching the real body and the decision made here.
    std::string text = "HTTP/1.1 " + std::to_string(res.status) + " " + _statusText(res.status) + "\r\n";
    for (const auto& [name, value] : res.headers)
        if (_lower(name) != "content-length" && _lower(name) != "connection")
            text += name + ": " + value + "\r\n";
    text += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    text += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    text += res.body;
    return text;
}

// Sends what the socket takes now; the count sent, or -1 when the peer is gone.
ssize_t _sendSome(int fd, std::string_view text)
{
    std::size_t total = 0;
    while (total < text.size())
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process. A full socket buffer ends the loop with a short count, which is
        // no failure.
        const ssize_t sent = send(fd, text.data() + total, text.size() - total, MSG_NOSIGNAL);
        if (sent > 0)
            total += static_cast<std::size_t>(sent);
        else if (sent < 0 && errno == EINTR)
            continue;
        else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        else
            return -1;
    }
    return static_cast<ssize_t>(total);
}

// Sends all of text before the deadline; false when the peer is gone or too slow.
bool _sendAll(int fd, std::string_view text, Clock::time_point deadline)
{
    while (!text.empty())
    {
        const ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent > 0)
        {
            text.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // A deadline of now makes this a single attempt: whatever the buffer takes is sent,
            // and the first full buffer returns false without a wait. When poll runs out of time,
            // the loop comes back here and ends the same way.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return false;
            continue;
        }
        return false;
    }
    return true;
}
} // namespace

// One open socket with its parser, its deadline and the unsent rest of an answer. The object owns
// the descriptor and counts itself in Open for as long as it lives, so destroying it is how a
// connection is closed; a copy would close the descriptor twice.
struct HttpFront::Connection
{
    Connection(int descriptor, HttpLimits limits, std::atomic<std::size_t>& open)
        : Fd(descriptor), Parser(limits), Open(open)
    {
        ++Open;
    }
    ~Connection()
    {
        // Closing the descriptor also takes it out of the epoll set, which is why connections can
        // be dropped from m_watched without EPOLL_CTL_DEL.
        close(Fd);
        --Open;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Starts the clock of what comes next: the rest of a begun request, or the next one.
    void Wait(const HttpFrontSettings& settings)
    {
        // RequestTimed records which of the two deadlines is running, so that _read can tell a
        // request already on the clock from one that has just begun.
        RequestTimed = Parser.Started();
        Deadline = Clock::now() + (RequestTimed ? settings.RequestDeadline : settings.IdleDeadline);
    }

    // An answer the socket did not take at once: the door's thread sends the rest.
    bool Writing() const { return !Pending.empty(); }

    int Fd;
    HttpRequestParser Parser;
    std::atomic<std::size_t>& Open;
    std::string Address;
    int Port = -1;
    Clock::time_point Deadline;
    bool RequestTimed = false;
    std::string Pending;        // the rest of an answer still to send
    bool CloseAfterPending = false;
};

// The eventfd is made here and not in Serve, so Stop has something to write to even before the
// loop runs.
HttpFront::HttpFront(HttpFrontSettings settings, Handler handler, RefusalHandler refused)
    : m_settings(settings), m_handler(std::move(handler)), m_refused(std::move(refused)),
      m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{}

HttpFront::~HttpFront()
{
    // Each connection's destructor lowers the m_open counter, so they go here, while that member
    // is sure to be alive.
    m_watched.clear();
    m_returned.clear();
    if (m_listen >= 0)
        close(m_listen);
    if (m_epoll >= 0)
        close(m_epoll);
    if (m_wake >= 0)
        close(m_wake);
}

bool HttpFront::Bind(const std::string& address, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Only numeric addresses and ports are taken, so no name lookup can block or fail here;
    // AF_UNSPEC allows both IPv4 and IPv6.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    for (addrinfo* candidate = found; candidate != nullptr && m_listen < 0; candidate = candidate->ai_next)
    {
        // The listener must not block, because _accept keeps calling accept4 until it reports that
        // nothing is left.
        const int fd = socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const int yes = 1;
        // Lets a restarted server bind while connections of the previous run are still in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && listen(fd, m_settings.Backlog) == 0)
            m_listen = fd;
        else
            close(fd);
    }
    freeaddrinfo(found);
    return m_listen >= 0;
}

void HttpFront::Serve()
{
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll < 0 || m_listen < 0 || m_wake < 0)
        return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = m_listen;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listen, &event);
    event.data.fd = m_wake;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    for (std::size_t i = 0; i < m_settings.Threads; ++i)
        m_workers.emplace_back([this] { _work(); });

    epoll_event events[MAX_EVENTS];
    auto nextSweep = Clock::now() + SWEEP_EVERY;
    while (!m_stopping)
    {
        // The timeout lets the sweep run when no socket stirs. A failed wait returns -1, which
        // simply skips the loop below.
        const int ready = epoll_wait(m_epoll, events, MAX_EVENTS, static_cast<int>(SWEEP_EVERY.count()));
        for (int i = 0; i < ready; ++i)
        {
            const int fd = events[i].data.fd;
            if (fd == m_listen)
                _accept();
            else if (fd == m_wake)
                _takeReturned();
            else if (static_cast<std::size_t>(fd) < m_watched.size() && m_watched[static_cast<std::size_t>(fd)])
            {
                // _write and _read may destroy this connection or give it to a worker, so the
                // reference is not to be used after they return.
                Connection& connection = *m_watched[static_cast<std::size_t>(fd)];
                if (connection.Writing())
                    _write(connection);
                else
                    _read(connection);
            }
        }
        // Swept by the clock and not at each wake-up, since a busy loop wakes far more often and a
        // sweep walks every slot.
        if (Clock::now() >= nextSweep)
        {
            _sweep();
            nextSweep = Clock::now() + SWEEP_EVERY;
            if (m_acceptPaused)
            {
                // Listening resumes after a pause that lasts until the next sweep. Epoll is
                // level-triggered here, so clients queued meanwhile are reported at once.
                epoll_event listening{};
                listening.events = EPOLLIN;
                listening.data.fd = m_listen;
                epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listen, &listening);
                m_acceptPaused = false;
            }
        }
    }

    // The shutdown order matters: no new clients, then the watched connections go, then the
    // workers finish the jobs already queued and are joined. Only after that can nothing more be
    // added to m_returned, so it is cleared last.
    close(m_listen);
    m_listen = -1;
    m_watched.clear();
    {
        // Setting the flag under the lock keeps a worker from testing it, missing the notification
        // and then sleeping for good.
        std::lock_guard lock(m_mutex);
        m_workersStop = true;
    }
    m_jobReady.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    std::lock_guard lock(m_mutex);
    m_returned.clear();
}

void HttpFront::Stop()
{
    // The flag is set before the wake-up, so the loop finds it when it wakes and does not sleep
    // through another wait.
    m_stopping = true;
    const std::uint64_t one = 1;
    if (m_wake >= 0)
        [[maybe_unused]] const auto written = write(m_wake, &one, sizeof(one));
}

void HttpFront::_accept()
{
    for (;;)
    {
        sockaddr_storage peer{};
        socklen_t length = sizeof(peer);
        const int fd = accept4(m_listen, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            // A client that hung up while still queued says nothing about the listener, so the
            // next one is tried.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            {
                // Out of descriptors: stop listening a moment (the kernel keeps the rest
                // queued) instead of spinning on a listener that stays readable.
                epoll_ctl(m_epoll, EPOLL_CTL_DEL, m_listen, nullptr);
                m_acceptPaused = true;
            }
            return;
        }
        // The descriptor belongs to the connection from here on: leaving this turn of the loop
        // without handing it to _watch closes it.
        auto connection = std::make_unique<Connection>(fd, m_settings.Limits, m_open);
        char text[INET6_ADDRSTRLEN] = "";
        if (peer.ss_family == AF_INET)
        {
            const auto* ip4 = reinterpret_cast<const sockaddr_in*>(&peer);
            inet_ntop(AF_INET, &ip4->sin_addr, text, sizeof(text));
            connection->Port = ntohs(ip4->sin_port);
        }
        else if (peer.ss_family == AF_INET6)
        {
            const auto* ip6 = reinterpret_cast<const sockaddr_in6*>(&peer);
            inet_ntop(AF_INET6, &ip6->sin6_addr, text, sizeof(text));
            connection->Port = ntohs(ip6->sin6_port);
        }
        connection->Address = text;
        // The new connection has already counted itself, so the comparison admits exactly
        // MaxConnections: with a limit of 2 the third makes 3 and is refused. Connections held by
        // workers count too.
        if (m_open > m_settings.MaxConnections)
        {
            _refuse(*connection, 503, "too many open connections");
            continue;
        }
        // Without this, Nagle's algorithm may hold back a small segment until earlier data is
        // acknowledged.
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        connection->Wait(m_settings);
        _watch(std::move(connection));
    }
}

void HttpFront::_read(Connection& connection)
{
    char buffer[READ_SIZE];
    for (;;)
    {
        const ssize_t received = recv(connection.Fd, buffer, sizeof(buffer), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // 0 means the peer has closed its side. The reset destroys the connection, so nothing may
        // touch it before the return.
        if (received <= 0)
        {
            m_watched[static_cast<std::size_t>(connection.Fd)].reset(); // closed by the peer, or broken
            return;
        }
        connection.Parser.Feed(buffer, static_cast<std::size_t>(received));
        // False means the connection has been given away or destroyed. Bytes still in the socket
        // wait there and are reported when it is watched again.
        if (!_next(connection))
            return;
    }
    // A client that sent "Expect: 100-continue" may hold back its body until it sees this line.
    // The deadline of now keeps the epoll thread from waiting on a full buffer.
    if (connection.Parser.TakeContinueWanted())
        _sendAll(connection.Fd, "HTTP/1.1 100 Continue\r\n\r\n", Clock::now());
    // The first bytes of a request swap the idle deadline for the request's. Later bytes do not
    // renew it, so a client that trickles its request still runs out of time.
    if (!connection.RequestTimed && connection.Parser.Started())
        connection.Wait(m_settings);
}

// Takes the next request out of the parser's buffer. True means that more bytes are needed and the
// connection is still in its slot; after false the caller must not touch it.
bool HttpFront::_next(Connection& connection)
{
    httplib::Request request;
    switch (connection.Parser.Next(request))
    {
    case ParseState::COMPLETE:
        _dispatch(connection.Fd, std::move(request));
        return false;
    case ParseState::REFUSED:
        _refuse(connection, connection.Parser.RefusalStatus(), connection.Parser.RefusalReason());
        m_watched[static_cast<std::size_t>(connection.Fd)].reset();
        return false;
    case ParseState::NEED_MORE:
        break;
    }
    return true;
}

void HttpFront::_write(Connection& connection)
{
    const int fd = connection.Fd;
    const ssize_t sent = _sendSome(fd, connection.Pending);
    if (sent < 0)
    {
        m_watched[static_cast<std::size_t>(fd)].reset();
        return;
    }
    // What is left waits for the next EPOLLOUT. The deadline is not renewed, so the one set by the
    // worker covers the whole rest.
    connection.Pending.erase(0, static_cast<std::size_t>(sent));
    if (connection.Writing())
        return;
    if (connection.CloseAfterPending)
    {
        m_watched[static_cast<std::size_t>(fd)].reset();
        return;
    }
    // Sent whole: back to reading, starting with what was pipelined behind it.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event);
    // A pipelined request may already sit in the parser, where epoll cannot see it, so it has to
    // be looked for now. Wait comes after, as _next may have given the connection away.
    if (_next(connection))
        connection.Wait(m_settings);
}

void HttpFront::_sweep()
{
    const auto now = Clock::now();
    for (ConnectionPtr& connection : m_watched)
    {
        // A connection in a worker's hands has left its slot empty, so a long-running handler is
        // not cut off here.
        if (!connection || now < connection->Deadline)
            continue;
        // Only a request that has begun gets a 408. An idle connection is closed without a word,
        // and one in the middle of an answer must not get a second answer mixed into the first.
        if (!connection->Writing() && connection->Parser.Started())
            _refuse(*connection, 408, "the request did not arrive whole in time");
        connection.reset();
    }
}

void HttpFront::_takeReturned()
{
    // Reading sets the eventfd back to zero; otherwise it would stay readable and wake the loop
    // without end. It comes before the swap because workers push first and write after: a
    // connection pushed after the swap leaves a new wake-up behind.
    std::uint64_t count = 0;
    [[maybe_unused]] const auto drained = read(m_wake, &count, sizeof(count));
    std::vector<ConnectionPtr> returned;
    {
        // Only the swap is done under the lock, so workers are not held up by the epoll calls that
        // follow.
        std::lock_guard lock(m_mutex);
        returned.swap(m_returned);
    }
    for (ConnectionPtr& connection : returned)
        _watch(std::move(connection));
}

void HttpFront::_watch(ConnectionPtr connection)
{
    const auto fd = static_cast<std::size_t>(connection->Fd);
    epoll_event event{};
    event.events = connection->Writing() ? EPOLLOUT : EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection->Fd;
    // An add and not a change, as _dispatch took the descriptor out of the set. Registering before
    // the slot is filled does no harm, since this same thread handles the events.
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, connection->Fd, &event) != 0)
        return; // the connection closes as it goes out of scope
    // Slots are indexed by descriptor, so descriptor 9 needs 10 of them.
    if (fd >= m_watched.size())
        m_watched.resize(fd + 1);
    m_watched[fd] = std::move(connection);
}

void HttpFront::_dispatch(int fd, httplib::Request request)
{
    // Emptying the slot and leaving the epoll set must both come before the job is queued: from
    // then on a worker may use the connection, and this thread must get no more events for it.
    ConnectionPtr connection = std::move(m_watched[static_cast<std::size_t>(fd)]);
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(connection), std::move(request)});
    }
    m_jobReady.notify_one();
}

void HttpFront::_refuse(Connection& connection, int status, const std::string& reason)
{
    // There may be no parsed request to show, so the refusal handler gets one that holds only the
    // peer's address and port. It can be called from the epoll thread and from several workers at
    // once.
    httplib::Request request;
    request.remote_addr = connection.Address;
    request.remote_port = connection.Port;
    httplib::Response res;
    res.status = status;
    m_refused(request, res, reason);
    // What does not fit the socket's buffer at once is dropped: a refused client gets no
    // more of this side's time.
    _sendAll(connection.Fd, _serialize(res, false), Clock::now());
    // Ends the sending side only; the caller closes the connection by dropping it.
    shutdown(connection.Fd, SHUT_WR);
}

void HttpFront::_work()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_jobReady.wait(lock, [this] { return m_workersStop || !m_jobs.empty(); });
            // The wait ends with an empty queue only when stopping, so jobs already queued are
            // answered before a worker leaves.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Connection& connection = *job.Client;
        Answered answered = _answer(connection, job.Request);
        // Requests already buffered behind this one (pipelined) are answered here, in order.
        while (answered == Answered::OPEN)
        {
            httplib::Request next;
            // Each request is answered before the next is taken from the parser, and no other
            // worker holds this connection, so the answers go out in the order of the requests.
            const ParseState state = connection.Parser.Next(next);
            if (state == ParseState::COMPLETE)
            {
                answered = _answer(connection, next);
                continue;
            }
            if (state == ParseState::REFUSED)
            {
                _refuse(connection, connection.Parser.RefusalStatus(), connection.Parser.RefusalReason());
                answered = Answered::CLOSED;
                break;
            }
            // Nothing whole is left: the clock starts before the connection goes back, because the
            // sweep reads the deadline as soon as it is watched.
            connection.Wait(m_settings);
            break;
        }
        if (answered == Answered::WRITING)
            connection.Deadline = Clock::now() + m_settings.WriteDeadline;
        // A closed connection stays in job and is destroyed with it at the end of this turn.
        if (answered != Answered::CLOSED)
        {
            {
                std::lock_guard lock(m_mutex);
                // After this push the connection belongs to the epoll thread, and the local
                // reference must not be used again.
                m_returned.push_back(std::move(job.Client));
            }
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write(m_wake, &one, sizeof(one));
        }
    }
}

HttpFront::Answered HttpFront::_answer(Connection& connection, httplib::Request& request)
{
    request.remote_addr = connection.Address;
    request.remote_port = connection.Port;
    httplib::Response res;
    m_handler(request, res);
    // Read after the handler has run, so a Stop that came meanwhile already turns this answer into
    // "Connection: close".
    const bool keepAlive = _keepAlive(request) && !m_stopping;
    std::string answer = _serialize(res, keepAlive);
    const ssize_t sent = _sendSome(connection.Fd, answer);
    if (sent < 0)
        return Answered::CLOSED;
    if (static_cast<std::size_t>(sent) < answer.size())
    {
        // A client slow to read holds a buffer on the door's thread, not this thread.
        connection.Pending = answer.substr(static_cast<std::size_t>(sent));
        connection.CloseAfterPending = !keepAlive;
        return Answered::WRITING;
    }
    return keepAlive ? Answered::OPEN : Answered::CLOSED;
}

} // namespace cloud
