/*
 * Renders a four-character code lowest byte first, showing '?' for each unprintable byte.
 */
#include "FourCC.h"

namespace platform {

QString FourCCText(std::uint32_t fourcc) {
    QString text;
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar('?');
    }
    return text;
}

}  // namespace platform
