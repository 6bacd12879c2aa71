/*
 * Writes numbers into a growing byte string, reads them back, and computes the checksum. A varint
 * holds seven bits a byte, lowest group first, with the top bit set on each byte but the last. The
 * bytes carry no field tags, so the reader's calls must follow the writer's in order and type. The
 * reader keeps its position and the first error, and nothing clears that error, so a caller can
 * read several values and test Ok afterwards.
 */
#include "game/replay/VarintBytes.h"

#include <array>

namespace game
{
// For a negative, value >> 63 is all ones and flips the shifted bits: 0, -1, 1, -2 become 0, 1, 2,
// 3. The left shift is done unsigned so that the sign bit can drop out without signed overflow.
std::uint64_t Zigzag(std::int64_t value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::uint32_t Crc32(std::string_view bytes)
{
    // Built on the first call and kept: entry i is what eight single-bit steps make of the byte i,
    // so the loop below needs one lookup a byte.
    static const std::array<std::uint32_t, 256> s_table = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = s_table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t ReadFixed32(std::string_view bytes)
{
    std::uint32_t value = 0;
    // The inner cast to uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise widen with ones and spoil the bytes above it.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
    return value;
}

void VarintWriter::Unsigned(std::uint64_t value)
{
    // 300 goes out as 0xAC, 0x02: its low seven bits 0x2C with the top bit set, then the remaining
    // 2. A zero skips the loop and still writes one byte.
    while (value >= 0x80)
    {
        m_bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    m_bytes.push_back(static_cast<char>(value));
}

void VarintWriter::Signed(std::int64_t value)
{
    Unsigned(Zigzag(value));
}

void VarintWriter::Fixed32(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void VarintWriter::Fixed64(std::uint64_t value)
{
    Fixed32(static_cast<std::uint32_t>(value));
    Fixed32(static_cast<std::uint32_t>(value >> 32));
}

// reason must not be empty, since Ok tests the text itself.
void VarintReader::Fail(std::string reason)
{
    if (m_error.empty())
        m_error = std::move(reason);
}

std::uint64_t VarintReader::Unsigned(const char* what, std::uint64_t max)
{
    std::uint64_t value = 0;
    // Once the reading has failed the loop is not entered, so no further byte is consumed.
    for (int shift = 0; Ok(); shift += 7)
    {
        if (m_at == m_bytes.size())
        {
            Fail("truncated " + std::string(m_kind) + ": it ends inside " + what);
            return 0;
        }
        const auto byte = static_cast<std::uint8_t>(m_bytes[m_at++]);
        // The tenth byte lands at shift 63, where one bit of the 64 is left. Anything above 1 is
        // refused, a set continuation bit included, which also ends the loop at ten bytes.
        if (shift == 63 && byte > 1)
        {
            Fail("invalid " + std::string(m_kind) + ": " + what + " is too long a number");
            return 0;
        }
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    if (Ok() && value > max)
        Fail("invalid " + std::string(m_kind) + ": " + what + " is " + std::to_string(value) + ", above " +
             std::to_string(max));
    return Ok() ? value : 0;
}

std::int64_t VarintReader::Signed(const char* what, std::int64_t min, std::int64_t max)
{
    // The raw number may be any 64-bit value; the bounds apply to the decoded one below.
    const std::uint64_t raw = Unsigned(what, ~std::uint64_t{0});
    // Undoes the zigzag: raw 3 gives 1 ^ -1 = -2, raw 4 gives 2 ^ 0 = 2.
    const auto value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    if (Ok() && (value < min || value > max))
        Fail("invalid " + std::string(m_kind) + ": " + what + " is " + std::to_string(value) + ", outside " +
             std::to_string(min) + " to " + std::to_string(max));
    return Ok() ? value : 0;
}

std::uint32_t VarintReader::Fixed32(const char* what)
{
    // Must come before ReadFixed32, which indexes four bytes without a check of its own.
    if (Left() < 4)
    {
        Fail("truncated " + std::string(m_kind) + ": it ends inside " + what);
        return 0;
    }
    const std::uint32_t value = ReadFixed32(m_bytes.substr(m_at));
    m_at += 4;
    return Ok() ? value : 0;
}

std::uint64_t VarintReader::Fixed64(const char* what)
{
    // Two statements fix the order, low word first as written; operands of one expression could be
    // read in either order.
    const std::uint64_t low = Fixed32(what);
    const std::uint64_t high = Fixed32(what);
    return low | (high << 32);
}

double VarintReader::Real(const char* what, double min, double max)
{
    const double value = SameBits<double>(Fixed64(what));
    // Every comparison with a NaN is false, so the negated range test catches it, where value <
    // min || value > max would let it pass.
    if (Ok() && !(value >= min && value <= max))
        Fail("invalid " + std::string(m_kind) + ": " + what + " is outside " + std::to_string(min) + " to " +
             std::to_string(max));
    return Ok() ? value : 0.0;
}

} // namespace game
