/*
 * Keeps the window's side of the frame-grab thread. Start lets any running thread go, creates a
 * new one with shared canvases and a status mailbox, and connects its signals through queued
 * connections to the views, the status line and the camera list; only then does it start the
 * thread. Stop never waits: it sends Terminate and moves the thread to stopping_. Only the
 * destructor waits, up to kLastStepWaitMs per thread. The frame and snap handlers compare their
 * thread with thread_, so a thread that was let go no longer changes those views or the camera
 * list.
 */
#include "LiveView.h"

#include <QEvent>
#include <QLabel>
#include <QMutexLocker>

#include "ArmArithmetic.h"
#include "camera/TarvoClass.h"
#include "cameraui/DeviceFaults.h"
#include "platform/ImageView.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace acquisition {

namespace {

// How long the window, when it goes away, waits for a stopping thread's
// last step (one snap and one render).
constexpr unsigned long kLastStepWaitMs = 5000;

}  // namespace

LiveView::LiveView(window::MainWindowParts &form) : QObject(&form), form_(form) {}

LiveView::~LiveView() {
    // Stop comes first, so the running thread joins stopping_. A thread that already freed itself
    // leaves a null pointer and is skipped. One that has not finished within the wait is left
    // undeleted.
    Stop();
    for (const QPointer<TFrameGrabThread> &t : stopping_) {
        if (t.isNull())
            continue;
        t->Terminate();
        t->wait(kLastStepWaitMs);
        if (t->isFinished())
            delete t.data();
    }
}

void LiveView::Start(int boardNumber, int width, int height, int snapBuffer, int mode,
                     bool withPictures) {
    // The old thread may still finish a step. Its frames are dropped because thread_ no longer
    // names it.
    Stop();
    // The full-screen window may be newer than the last start; the filter is installed once per
    // window object.
    watchFullScreen();
    std::shared_ptr<LiveCanvas> view, fullScreen;
    // Without pictures there are no canvases and no frame connections, only the status line.
    if (withPictures) {
        view = std::make_shared<LiveCanvas>();
        if (form_.FullScreenImage)
            fullScreen = std::make_shared<LiveCanvas>();
    }
    auto status = std::make_shared<StatusMailbox>();
    TFrameGrabThread *t =
        TFrameGrabThread::Create(view, snapBuffer, form_.CrossHairOn, boardNumber, mode, status,
                                 height, width, withPictures && fullScreenVisible(), fullScreen);
    t->SetCrossHairColour(form_.CrossHairColor);
    thread_ = t;

    // Frames of a thread the window has let go are no longer shown.
    auto show = [this, t](const std::shared_ptr<LiveCanvas> &canvas, platform::ImageView *target) {
        if (thread_ != t || !target) {
            canvas->shownPending = false;
            return;
        }
        QMutexLocker lock(&canvas->lock);
        target->setPicture(canvas->image);
        canvas->shownPending = false;
    };
    if (view)
        connect(
            t, &TFrameGrabThread::viewFrameReady, form_.Image1,
            [show, view, this] { show(view, form_.Image1); }, Qt::QueuedConnection);
    if (fullScreen)
        connect(
            t, &TFrameGrabThread::fullScreenFrameReady, form_.FullScreenImage,
            [show, fullScreen, this] { show(fullScreen, form_.FullScreenImage); },
            Qt::QueuedConnection);
    connect(
        t, &TFrameGrabThread::statusReady, form_.BuffStatus,
        [this, status] {
            // The text is taken under the mailbox lock and shown after the lock is released, so
            // the thread is not held while the label updates.
            QString text;
            {
                QMutexLocker lock(&status->lock);
                text = status->text;
                status->pending = false;
            }
            form_.BuffStatus->setText(text);
        },
        Qt::QueuedConnection);
    connect(
        t, &TFrameGrabThread::snapOutcome, this,
        [this, t](int board, bool worked) {
            // The slot is the board number less one.
            camera::TSonOfLumoCam *cam = camera::CameraInSlot(board - 1);
            if (thread_ != t || !cam)
                return;
            cameraui::NoteDeviceOutcome(form_, *cam, camera::DeviceOperation::Video, worked);
            // Pictures alone do not make a head that does not answer healthy.
            if (worked && cam->Health == camera::DeviceState::Working &&
                form_.CaptureMode == window::CaptureModes::View)
                if (QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, board))
                    window::SetRowStatus(row, QStringLiteral("VIEW"));
        },
        Qt::QueuedConnection);
    // capterm runs for every thread that ends, including threads already let go.
    connect(
        t, &QThread::finished, this, [this] { capterm(); }, Qt::QueuedConnection);
    // Started only now that every signal has its receiver.
    t->start(CapturePriority(state::Lumoreg().CPri).value_or(QThread::InheritPriority));
}

void LiveView::Stop() {
    if (thread_.isNull())
        return;
    thread_->Terminate();
    // Entries whose thread already deleted itself are dropped, so the list holds only threads that
    // may still be running.
    std::erase_if(stopping_, [](const QPointer<TFrameGrabThread> &p) { return p.isNull(); });
    stopping_.push_back(thread_);
    thread_.clear();
}

void LiveView::PointAt(int boardNumber, int width, int height) {
    // Without a running thread, the call does nothing.
    if (thread_.isNull())
        return;
    thread_->SetBoardNumber(boardNumber);
    thread_->SetSize(width, height);
}

void LiveView::SetCrossHair(bool on, const QColor &colour) {
    if (thread_.isNull())
        return;
    thread_->SetCrossHair(on);
    thread_->SetCrossHairColour(colour);
}

void LiveView::capterm() {
    // A thread that ends while a newer one keeps the view live leaves "VIEW" lit.
    if (form_.ViewLabel && (thread_.isNull() || form_.CaptureMode != window::CaptureModes::View))
        form_.ViewLabel->setEnabled(false);
}

void LiveView::watchFullScreen() {
    // Compared with the stored pointer, so the filter is installed once for each full-screen
    // window object.
    if (form_.FullScreenWindow && watchedFullScreen_ != form_.FullScreenWindow) {
        form_.FullScreenWindow->installEventFilter(this);
        watchedFullScreen_ = form_.FullScreenWindow;
    }
}

bool LiveView::fullScreenVisible() const {
    return form_.FullScreenWindow && form_.FullScreenWindow->isVisible();
}

bool LiveView::eventFilter(QObject *watched, QEvent *event) {
    // Opening or closing the full-screen window moves the live picture.
    if (watched == form_.FullScreenWindow &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide) && !thread_.isNull())
        thread_->SetDrawToFullScreen(event->type() == QEvent::Show);
    // The base result is returned, so Show and Hide still reach the full-screen window.
    return QObject::eventFilter(watched, event);
}

}  // namespace acquisition
