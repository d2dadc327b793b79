#include "Colors.h"

#include <QApplication>
#include <QPalette>

namespace platform {

namespace {

// The system colour indexes of the Windows colour table, mapped to the
// nearest palette role of the desktop.
QColor systemColor(int index) {
    const QPalette pal = QApplication::palette();
    switch (index) {
        case 1:
            return pal.color(QPalette::Window);  // desktop
        case 5:
            return pal.color(QPalette::Base);  // window
        case 8:
            return pal.color(QPalette::Text);  // window text
        case 13:
            return pal.color(QPalette::Highlight);  // highlight
        case 14:
            return pal.color(QPalette::HighlightedText);  // highlight text
        case 15:
            return pal.color(QPalette::Button);  // button face
        case 16:
            return pal.color(QPalette::Dark);  // button shadow
        case 17:
            return pal.color(QPalette::PlaceholderText);  // grey text
        case 18:
            return pal.color(QPalette::ButtonText);  // button text
        case 20:
            return pal.color(QPalette::Light);  // button highlight
        case 24:
            return pal.color(QPalette::ToolTipBase);  // info background
        case 23:
            return pal.color(QPalette::ToolTipText);  // info text
        default:
            return pal.color(QPalette::Window);
    }
}

}  // namespace

QColor ColorFromStored(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint32_t high = v >> 24;
    if (high == 0x80 || high == 0xFF)
        return systemColor(static_cast<int>(v & 0xFF));
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

std::int32_t StoredFromColor(const QColor &c) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.red()) |
                                     (static_cast<std::uint32_t>(c.green()) << 8) |
                                     (static_cast<std::uint32_t>(c.blue()) << 16));
}

}  // namespace platform
