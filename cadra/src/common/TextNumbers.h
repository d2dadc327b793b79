// Lenient reading of the numbers and lists the host hands over as text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadra {

// Reads a decimal integer at the start of `text` like the C library does
// (leading blanks, optional sign, digits up to the first non-digit); 0 when
// there is none. Values beyond 32 bits saturate instead of wrapping.
std::int32_t ReadLeadingInt(std::string_view text);

// Same, but reports whether any digit was read and where reading stopped.
std::optional<std::int32_t> ReadInt(std::string_view text, size_t &pos);

// Splits at `separator`; runs of separators count as one and empty pieces
// are dropped.
std::vector<std::string> SplitRuns(const std::string &text, char separator);

// The same pieces handed to `visit` one by one, in order, for as long as it
// returns true; long lists can so stop at a bound without splitting the
// rest.
template <typename Visit>
void ForEachPiece(std::string_view text, char separator, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == separator) {
            ++at;
            continue;
        }
        const size_t end = std::min(text.find(separator, at), text.size());
        if (!visit(text.substr(at, end - at)))
            return;
        at = end;
    }
}

// Saturates a wide value into 32 or 16 bits.
std::int32_t SaturateInt32(long long v);
std::int16_t SaturateInt16(long long v);

}  // namespace cadra
