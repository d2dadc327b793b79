// Lenient reading of the numbers and lists the host hands over as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadra {

// Reads a decimal integer at the start of `text` like the C library does
// (leading blanks, optional sign, digits up to the first non-digit); 0 when
// there is none. Values beyond 32 bits saturate instead of wrapping.
std::int32_t ReadLeadingInt(const std::string &text);

// Same, but reports whether any digit was read and where reading stopped.
std::optional<std::int32_t> ReadInt(const std::string &text, size_t &pos);

// Splits at `separator`; runs of separators count as one and empty pieces
// are dropped.
std::vector<std::string> SplitRuns(const std::string &text, char separator);

// Saturates a wide value into 32 or 16 bits.
std::int32_t SaturateInt32(long long v);
std::int16_t SaturateInt16(long long v);

}  // namespace cadra
