// Little-endian fields of the console's packed binary files.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace camera {

inline void AppendInt32(QByteArray &out, std::int32_t v) {
    // The unsigned copy yields the two's-complement bytes, lowest first: -2 becomes FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

inline void AppendByte(QByteArray &out, std::uint8_t v) {
    out.append(static_cast<char>(v));
}

// Readers over a byte array; the caller checks the size first.
inline std::int32_t Int32At(const QByteArray &in, qsizetype offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

inline std::uint8_t ByteAt(const QByteArray &in, qsizetype offset) {
    return static_cast<std::uint8_t>(in[offset]);
}

inline double DoubleAt(const QByteArray &in, qsizetype offset) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    double d;
    // memcpy moves the assembled bit pattern into the double unchanged; AppendDouble does the
    // reverse.
    std::memcpy(&d, &u, sizeof d);
    return d;
}

inline void AppendDouble(QByteArray &out, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace camera
