/*
 * Runs the live view. The run loop calls GrabStep no sooner than 16 ms after the last step, and
 * only once the window has taken the last picture. A step may snap a fresh frame, then renders the
 * captured buffer into the canvas the full-screen setting picks, swaps it in under the canvas lock
 * and posts the status line. Settings are atomics that each step reads once. Each ready signal
 * goes out only when its pending flag turns from clear to set.
 */
#include "FrameGrabThread.h"

#include <lumopci.h>

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPainter>
#include <QTime>
#include <utility>

#include "ArmArithmetic.h"
#include "camera/TarvoClass.h"
#include "platform/TimeText.h"

namespace acquisition {

namespace {

constexpr quint64 packSize(int width, int height) {
    // Width and height share one atomic, so a step never pairs a new width with an old height; 640
    // × 480 packs as 0x00000280000001E0.
    return (static_cast<quint64>(static_cast<quint32>(width)) << 32) | static_cast<quint32>(height);
}

// A board that delivers nothing answers at once; waiting a little keeps a
// dead head from spinning the thread.
constexpr unsigned long kFailedSnapRestMs = 20;

}  // namespace

TFrameGrabThread::TFrameGrabThread(std::shared_ptr<LiveCanvas> view,
                                   std::shared_ptr<LiveCanvas> fullScreen,
                                   std::shared_ptr<StatusMailbox> status, int snapBuffer,
                                   bool snapEachFrame)
    : view_(std::move(view)),
      fullScreen_(std::move(fullScreen)),
      snapBuffer_(snapBuffer),
      snapEachFrame_(snapEachFrame),
      status_(std::move(status)) {}

TFrameGrabThread *TFrameGrabThread::Create(std::shared_ptr<LiveCanvas> view, int snapBuffer,
                                           bool crossHair, int boardNumber, int mode,
                                           std::shared_ptr<StatusMailbox> status, int height,
                                           int width, bool drawToFullScreen,
                                           std::shared_ptr<LiveCanvas> fullScreen) {
    auto *t = new TFrameGrabThread(std::move(view), std::move(fullScreen), std::move(status),
                                   snapBuffer, mode != 2);
    t->board_ = boardNumber;
    t->SetSize(width, height);
    t->crossHair_ = crossHair;
    t->drawToFullScreen_ = drawToFullScreen;
    // Frees itself once the loop has ended, from the thread that owns it.
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    return t;
}

void TFrameGrabThread::SetSize(int width, int height) {
    size_ = packSize(width, height);
}

void TFrameGrabThread::run() {
    QElapsedTimer sinceStep;
    while (!isInterruptionRequested()) {
        // The first pass finds the timer unset and steps at once; the 1 ms sleeps keep checking
        // for interruption while waiting.
        if (sinceStep.isValid() && (sinceStep.elapsed() < kShortestStepMs || windowBehind())) {
            msleep(1);
            continue;
        }
        sinceStep.start();
        GrabStep();
    }
}

bool TFrameGrabThread::windowBehind() const {
    if (const std::shared_ptr<LiveCanvas> &canvas = drawToFullScreen_ ? fullScreen_ : view_)
        return canvas->shownPending;
    return status_ && status_->pending;
}

void TFrameGrabThread::GrabStep() {
    if (busy_.exchange(true))
        return;
    const int board = board_;
    const int unit = camera::UnitMaskFor(board);

    if (snapEachFrame_) {
        const bool worked = pxd_goSnap(unit, snapBuffer_) == 0;
        if (board != lastSnapBoard_) {
            lastSnapBoard_ = board;
            // A new board starts as working, so its first failure is reported; the outcomes
            // worked, failed, failed, worked emit false and then true.
            lastSnapWorked_ = true;
        }
        if (worked != lastSnapWorked_) {
            lastSnapWorked_ = worked;
            emit snapOutcome(board, worked);
        }
        if (!worked)
            msleep(kFailedSnapRestMs);
    }

    const int buffer = pxd_capturedBuffer(unit);
    // Read once, so the whole step uses one size.
    const quint64 size = size_;
    const int width = static_cast<int>(size >> 32);
    const int height = static_cast<int>(size & 0xffffffffu);
    const bool toFullScreen = drawToFullScreen_;

    if (view_ && !toFullScreen) {
        renderInto(*view_, viewWork_, unit, buffer, width, height, crossHairColour_, crossHair_);
        if (!view_->shownPending.exchange(true))
            emit viewFrameReady();
    }
    if (toFullScreen && fullScreen_) {
        renderInto(*fullScreen_, fullScreenWork_, unit, buffer, width, height,
                   QColor(Qt::yellow).rgb(), crossHair_);
        if (!fullScreen_->shownPending.exchange(true))
            emit fullScreenFrameReady();
    }
    if (status_) {
        {
            QMutexLocker lock(&status_->lock);
            status_->text = BufferStatusText(platform::LongTimeText(QTime::currentTime()), buffer);
        }
        if (!status_->pending.exchange(true))
            emit statusReady();
    }
    ++steps_;
    busy_ = false;
}

void TFrameGrabThread::renderInto(LiveCanvas &canvas, QImage &image, int unit, int buffer,
                                  int width, int height, QRgb crossHairColour, bool crossHair) {
    if (width <= 0 || height <= 0 || buffer <= 0)
        return;
    // A picture the window still shows is left to it rather than copied.
    if (image.size() != QSize(width, height) || image.format() != QImage::Format_BGR888 ||
        !image.isDetached())
        image = QImage(width, height, QImage::Format_BGR888);
    // bytesPerLine gives the padded row length, since rows are 32-bit aligned: 641 pixels take
    // 1924 bytes, not 1923.
    pxd_dib dib{image.bits(), width, height, static_cast<int>(image.bytesPerLine())};
    pxd_renderStretchDIBits(unit, buffer, 0, 0, -1, -1, 0, &dib, 0, 0, width, height, 0);
    if (crossHair) {
        QPainter p(&image);
        p.setPen(QPen(QColor(crossHairColour), kLiveCrossHairPen));
        const CrossHair lines = CrossHairLines(image.width(), image.height());
        p.drawLine(lines.vertical);
        p.drawLine(lines.horizontal);
    }
    QMutexLocker lock(&canvas.lock);
    // The canvas's previous picture comes back into the work image and is reused next step unless
    // the window still shares it.
    std::swap(canvas.image, image);
}

}  // namespace acquisition
