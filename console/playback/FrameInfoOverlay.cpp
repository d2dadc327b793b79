/*
 * Paints a camera's frame-information text into its bitmap; BurnFrameInfo builds the text and
 * holds the bitmap lock while DrawFrameInfo paints.
 */
#include "FrameInfoOverlay.h"

#include <QFont>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <algorithm>

#include "FrameInfoText.h"
#include "camera/TarvoClass.h"
#include "state/Settings.h"

namespace playback {

void DrawFrameInfo(QImage &picture, const QString &text, int fontSize) {
    if (picture.isNull() || text.isEmpty())
        return;
    QPainter p(&picture);
    QFont font = p.font();
    font.setPointSize(std::max(fontSize, 1));
    p.setFont(font);
    p.setPen(Qt::black);
    // Opaque mode fills the text's box with the white background, so the line stays readable over
    // any picture.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    // drawText takes the baseline, so the ascent is added to put the text's top at y = 10.
    p.drawText(QPoint(kFrameInfoX, kFrameInfoY + p.fontMetrics().ascent()), text);
}

void BurnFrameInfo(camera::TSonOfLumoCam &cam, std::int32_t frame) {
    cam.FrameInfoText = FrameInfoLine(frame, cam.FrameRate, cam.Shutter, cam.Comment);
    QMutexLocker lock(&cam.BitmapLock);
    DrawFrameInfo(cam.Bitmap, cam.FrameInfoText, state::Lumoreg().FSIZE);
}

}  // namespace playback
