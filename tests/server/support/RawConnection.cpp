/*
 * Sends bytes as they are to a loopback port and gathers what comes back. Reads go through
 * _readSome, which appends to m_received and sets m_closed when the connection ends; the public
 * reads repeat it until their condition or deadline is met. m_received is never emptied, so a read
 * returns everything since the connection opened, and text that arrived earlier satisfies a later
 * ReadUntil at once.
 */
#include "support/RawConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cloudtest
{

RawConnection::RawConnection(int port)
{
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After a failed connect m_fd is -1, which Connected reports and the destructor passes over.
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool RawConnection::Send(std::string_view bytes)
{
    while (!bytes.empty())
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the SIGPIPE it would
        // otherwise raise ends the test program by default. send may take only part of the bytes,
        // so the loop goes on with the rest.
        const ssize_t sent = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool RawConnection::_readSome(std::chrono::milliseconds wait)
{
    pollfd readable{m_fd, POLLIN, 0};
    // Silence returns false without setting m_closed, which lets ClosedWithin tell a quiet
    // connection from a closed one.
    if (poll(&readable, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    char buffer[65536];
    const ssize_t received = recv(m_fd, buffer, sizeof(buffer), 0);
    // 0 is an orderly end and a negative result an error such as a reset; both count as closed.
    if (received <= 0)
    {
        m_closed = true;
        return false;
    }
    m_received.append(buffer, static_cast<std::size_t>(received));
    return true;
}

std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds wait)
{
    // The deadline is fixed once, so bytes that trickle in share one wait and do not restart it.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!m_closed && std::chrono::steady_clock::now() < deadline)
        _readSome(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    return m_received;
}

std::string RawConnection::ReadUntil(std::string_view text, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!m_closed && m_received.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        _readSome(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    return m_received;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds wait)
{
    ReadUntilClosed(wait);
    return m_closed;
}

int CountAnswers(const std::string& text)
{
    int count = 0;
    for (std::size_t at = text.find("HTTP/1.1 "); at != std::string::npos; at = text.find("HTTP/1.1 ", at + 1))
        ++count;
    return count;
}

} // namespace cloudtest
