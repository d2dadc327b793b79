/*
 * Draws the acquisition indicators at run time as 24-pixel pictures on a transparent ground. The
 * trigger states get a filled, rimmed dot, which can carry a white square as the image trigger's
 * mark. The View/Arm button gets one of three drawn icons, picked by its image number.
 */
#include "IndicatorPictures.h"

#include <QPainter>

namespace acquisition {

namespace {

// Side of every picture in pixels. The shapes are inset from it so that their 2-pixel rims are not
// clipped.
constexpr int kSize = 24;

QPixmap dot(const QColor &fill, const QColor &rim) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rim, 2));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, kSize - 4, kSize - 4));
    return pm;
}

}  // namespace

QPixmap TrigImagePicture(TrigPicture which, bool imageTrigger) {
    QPixmap pm;
    switch (which) {
        case TrigPicture::Wait:
            pm = dot(QColor(220, 30, 30), QColor(120, 0, 0));
            break;
        case TrigPicture::Good:
            pm = dot(QColor(30, 200, 60), QColor(0, 100, 20));
            break;
        case TrigPicture::None:
            // None yields an empty pixmap, so the indicator shows nothing and never gets the
            // image-trigger mark.
            return {};
    }
    if (imageTrigger) {
        // A region's frame in the dot: a change in it triggers.
        QPainter p(&pm);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        // A 10-pixel square centred in the dot: kSize / 2 - 5 = 7, so it spans 7 to 17.
        p.drawRect(QRectF(kSize / 2 - 5, kSize / 2 - 5, 10, 10));
    }
    return pm;
}

QIcon VAButPicture(int image) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
        case kVAButViewImage: {
            // An open eye: the live view runs.
            p.setPen(QPen(QColor(0, 140, 40), 2));
            p.setBrush(QColor(200, 255, 210));
            p.drawEllipse(QRectF(2, 7, kSize - 4, kSize - 14));
            p.setBrush(QColor(0, 140, 40));
            p.drawEllipse(QRectF(kSize / 2 - 4, kSize / 2 - 4, 8, 8));
            break;
        }
        case kVAButArmImage:
            // A red record dot: armed.
            p.setPen(QPen(QColor(120, 0, 0), 2));
            p.setBrush(QColor(220, 30, 30));
            p.drawEllipse(QRectF(4, 4, kSize - 8, kSize - 8));
            break;
        // Any number other than 0 and 3, including 4, gets the idle ring.
        default:
            // A grey ring: idle.
            p.setPen(QPen(QColor(110, 110, 110), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(4, 4, kSize - 8, kSize - 8));
            break;
    }
    // The painter is ended before the pixmap is copied into the icon; until then it is still
    // painting on it.
    p.end();
    return QIcon(pm);
}

}  // namespace acquisition
