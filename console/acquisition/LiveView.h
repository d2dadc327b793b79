// The window's side of the live view: starts the capture thread with the
// arguments of its caller, shows what it renders in the main or full-screen
// view and its status line in BuffStatus, points it at another camera, and
// asks it to stop. The window never waits for the thread; a thread asked to
// stop finishes its step and frees itself, and only when the window itself
// goes away are such threads waited for.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "FrameGrabThread.h"

namespace window {
class MainWindowParts;
}

namespace acquisition {

class LiveView : public QObject {
    Q_OBJECT
  public:
    explicit LiveView(window::MainWindowParts &form);
    ~LiveView() override;

    // Starts the capture thread for a camera's board and image size in mode 1
    // (view) or 2 (arm), snapping (in view) into snapBuffer; withPictures
    // false: only the status line is kept up to date. A running thread is
    // asked to stop first.
    void Start(int boardNumber, int width, int height, int snapBuffer, int mode, bool withPictures);
    // Terminate: the thread finishes its step; the window forgets it at once.
    void Stop();
    bool Running() const { return !thread_.isNull(); }
    // Points a running thread at another camera: its board and image size.
    void PointAt(int boardNumber, int width, int height);
    // The cross-hair option and colour, from the next frame on.
    void SetCrossHair(bool on, const QColor &colour);
    // The running thread, or null.
    TFrameGrabThread *Thread() const { return thread_.data(); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void capterm();
    void watchFullScreen();
    bool fullScreenVisible() const;

    window::MainWindowParts &form_;
    QPointer<TFrameGrabThread> thread_;
    std::vector<QPointer<TFrameGrabThread>> stopping_;
    QObject *watchedFullScreen_ = nullptr;
};

}  // namespace acquisition
