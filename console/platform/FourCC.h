// Four-character codes as the AVI container stores them: the first
// character in the lowest byte ('DIB ' is 0x20424944).
#pragma once

#include <QString>
#include <cstdint>

namespace platform {

constexpr std::uint32_t MakeFourCC(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

inline constexpr std::uint32_t kFourCCVids = MakeFourCC("vids");
inline constexpr std::uint32_t kFourCCDib = MakeFourCC("DIB ");

// The four characters; bytes outside printable ASCII show as '?'.
QString FourCCText(std::uint32_t fourcc);

}  // namespace platform
