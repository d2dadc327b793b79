// Colour values as the settings store them: 0x00BBGGRR, or a system colour
// (high byte 0x80 or 0xFF, low byte the system colour index).
#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

QColor ColorFromStored(std::int32_t value);
std::int32_t StoredFromColor(const QColor &color);

}  // namespace platform
