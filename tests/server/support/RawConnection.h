// A plain TCP connection to the service for the requests no well-behaved client sends:
// hand-made framing, bytes one at a time, several requests in one write.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace cloudtest
{

class RawConnection
{
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return m_fd >= 0; }
    // False once the service has closed or reset the connection.
    bool Send(std::string_view bytes);
    // What arrives until the service closes the connection, or until wait has passed.
    std::string ReadUntilClosed(std::chrono::milliseconds wait);
    // What arrives until text has arrived, the connection closes or wait has passed.
    std::string ReadUntil(std::string_view text, std::chrono::milliseconds wait);
    // The service closed its side (a read sees the end or a reset) within wait.
    bool ClosedWithin(std::chrono::milliseconds wait);

private:
    int m_fd = -1;
    std::string m_received;
    bool m_closed = false;
    bool _readSome(std::chrono::milliseconds wait);
};

// The number of whole answers ("HTTP/1.1 <status>") in text.
int CountAnswers(const std::string& text);

} // namespace cloudtest
