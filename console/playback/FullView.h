// The full-screen picture window: borderless, maximised, black, on top; one
// image that centres the picture and keeps its aspect ratio. Escape hides it.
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

  signals:
    void hidden();

  protected:
    void keyPressEvent(QKeyEvent *e) override;
};

}  // namespace playback
