/*
 * Helpers for area-of-interest sizes. Each works only on its arguments and keeps no state.
 */
#include "AoiArithmetic.h"

#include <QRegularExpression>

namespace acquisition {

std::optional<QSize> PresetSize(const QString &entry) {
    // Anchored at the start. The greedy ".*" makes the height the digits after the last "x ", so
    // "640 x 480" gives 640 and 480.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+) .*x (\\d+)"));
    const QRegularExpressionMatch m = pattern.match(entry);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<int> w = PositiveWholeNumber(m.captured(1));
    const std::optional<int> h = PositiveWholeNumber(m.captured(2));
    if (!w || !h)
        return std::nullopt;
    return QSize(*w, *h);
}

std::optional<int> PositiveWholeNumber(const QString &text) {
    if (text.isEmpty())
        return std::nullopt;
    // Digits only: a sign or space, which toInt could accept, is refused.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    // Too many digits for an int make ok false, and 0 is refused.
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

bool FitsLargestWindow(QSize wanted, int aoiWidth, int aoiHeight) {
    return wanted.width() <= aoiWidth && wanted.height() <= aoiHeight;
}

camera::TWindowRect WindowForArea(const tools::PixelRect &area, int aoiLeft, int aoiTop) {
    // Each edge is shifted by the window origin: an area left 10, top 20 with the window at 100,
    // 50 gives left 110, top 70.
    return {aoiLeft + area.Left, aoiTop + area.Top, aoiLeft + area.Right, aoiTop + area.Bottom};
}

}  // namespace acquisition
