/*
 * Reads integers and separated lists out of host texts without failing. Numbers saturate to 32
 * bits. Text without digits yields "no value" or 0.
 */
#include "common/TextNumbers.h"

#include <limits>

namespace cadra {

std::int32_t SaturateInt32(long long v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int16_t SaturateInt16(long long v) {
    if (v > std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    if (v < std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(v);
}

// `pos` is only moved when digits were read. A lone sign or blank text returns nullopt and leaves
// it as it was.
std::optional<std::int32_t> ReadInt(std::string_view text, size_t &pos) {
    size_t i = pos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t digitsStart = i;
    long long value = 0;
    // Further digits are still consumed but no longer added. "99999999999" therefore saturates to
    // 2147483647 instead of overflowing the long long.
    constexpr long long kCap = 1LL << 40;  // far beyond 32 bits; stop growing there
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (value < kCap)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (i == digitsStart)
        return std::nullopt;
    pos = i;
    // "  -12ab" returns -12 and leaves pos at 'a'.
    return SaturateInt32(negative ? -value : value);
}

std::int32_t ReadLeadingInt(std::string_view text) {
    size_t pos = 0;
    return ReadInt(text, pos).value_or(0);
}

// Splitting "0:50  1:120" at ' ' gives "0:50" and "1:120". The doubled blank makes no empty piece.
std::vector<std::string> SplitRuns(const std::string &text, char separator) {
    std::vector<std::string> pieces;
    ForEachPiece(text, separator, [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    });
    return pieces;
}

}  // namespace cadra
