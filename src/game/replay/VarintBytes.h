// The byte coding the game's recorded files share: little-endian varints (signed ones
// zigzagged, so small values take one byte), fixed 32- and 64-bit words, and a CRC-32 to
// seal a file. The reader trusts nothing: the first value missing or out of its bounds
// stops it with one line naming the value and what kind of file it was reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace game
{

// CRC-32 (the zlib polynomial) of bytes.
std::uint32_t Crc32(std::string_view bytes);
// value with its sign in the low bit, so that small values either side of 0 stay small.
std::uint64_t Zigzag(std::int64_t value);
// The four bytes at the start of bytes as a little-endian word; bytes holds at least four.
std::uint32_t ReadFixed32(std::string_view bytes);

// The same bits read as another type of their size (what std::bit_cast does, which the
// page's standard library lacks yet).
template <typename To, typename From> To SameBits(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

class VarintWriter
{
public:
    void Unsigned(std::uint64_t value);
    void Signed(std::int64_t value);
    void Fixed32(std::uint32_t value);
    void Fixed64(std::uint64_t value);
    void Raw(const char* bytes, std::size_t count) { m_bytes.append(bytes, count); }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

class VarintReader
{
public:
    // kind: what the bytes are, for the reasons ("replay", "ghost path").
    VarintReader(std::string_view bytes, std::string_view kind) : m_bytes(bytes), m_kind(kind) {}

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    std::size_t Left() const { return m_bytes.size() - m_at; }
    // Stops the reading with this reason, unless one stopped it already.
    void Fail(std::string reason);

    // Each returns 0 once the reading has stopped, and stops it on a value missing or
    // outside its bounds.
    std::uint64_t Unsigned(const char* what, std::uint64_t max);
    std::int64_t Signed(const char* what, std::int64_t min, std::int64_t max);
    std::uint32_t Fixed32(const char* what);
    std::uint64_t Fixed64(const char* what);
    double Real(const char* what, double min, double max); // a NaN is outside every bound

private:
    std::string_view m_bytes;
    std::string_view m_kind;
    std::size_t m_at = 0;
    std::string m_error;
};

} // namespace game
