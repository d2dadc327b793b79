// The full-screen picture window: borderless, maximised, black, on top; one
// image that centres the picture and keeps its aspect ratio. Escape hides it;
// Alt+S hides it for "Save As". Every key then reaches the main window's key
// handling, so its commands work in full screen too.
#pragma once

#include <QWidget>
#include <functional>

namespace platform {
class ImageView;
}

namespace playback {

class TFullScreenForm : public QWidget {
    Q_OBJECT
  public:
    explicit TFullScreenForm(QWidget *parent = nullptr);

    platform::ImageView *Fullscreen = nullptr;
    // Every key is passed on to the main window's key handling afterwards.
    std::function<void(QKeyEvent *)> forwardKey;
    // Alt+S, after the window was hidden.
    std::function<void()> saveAs;

  signals:
    void hidden();

  protected:
    void keyPressEvent(QKeyEvent *e) override;
};

}  // namespace playback
