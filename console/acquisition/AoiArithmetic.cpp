#include "AoiArithmetic.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "camera/Rounding.h"

namespace acquisition {

namespace {

// View to picture along one axis, rounded.
int toPicture(int view, int shownStart, int shownLength, int pictureLength) {
    if (shownLength <= 0)
        return 0;
    const double scale = static_cast<double>(pictureLength) / shownLength;
    return static_cast<int>(camera::RoundToInt((view - shownStart) * scale));
}

}  // namespace

std::optional<QSize> PresetSize(const QString &entry) {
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
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

bool FitsLargestWindow(QSize wanted, int aoiWidth, int aoiHeight) {
    return wanted.width() <= aoiWidth && wanted.height() <= aoiHeight;
}

camera::TWindowRect WindowForArea(const ImageArea &area, int aoiLeft, int aoiTop) {
    return {aoiLeft + area.Left, aoiTop + area.Top, aoiLeft + area.Right, aoiTop + area.Bottom};
}

QPoint PixelAt(QPoint viewPos, const QRect &shown, QSize picture) {
    return {toPicture(viewPos.x(), shown.x(), shown.width(), picture.width()),
            toPicture(viewPos.y(), shown.y(), shown.height(), picture.height())};
}

ImageArea AreaOfDrag(QPoint a, QPoint b, const QRect &shown, QSize picture) {
    const QPoint p = PixelAt(a, shown, picture), q = PixelAt(b, shown, picture);
    ImageArea area{std::min(p.x(), q.x()), std::min(p.y(), q.y()), std::max(p.x(), q.x()),
                   std::max(p.y(), q.y())};
    area.Left = std::clamp(area.Left, 0, picture.width());
    area.Top = std::clamp(area.Top, 0, picture.height());
    area.Right = std::clamp(area.Right, 0, picture.width());
    area.Bottom = std::clamp(area.Bottom, 0, picture.height());
    return area;
}

QImage AreaPreview(const QImage &picture, const ImageArea &area) {
    if (picture.isNull())
        return picture;
    QImage mask(picture.size(), QImage::Format_RGB32);
    mask.fill(QColor(255, 0, 0));
    {
        QPainter p(&mask);
        p.fillRect(QRect(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top),
                   Qt::white);
    }
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] &= m[x];
    }
    return out.convertToFormat(picture.format());
}

}  // namespace acquisition
