// The mouse on Image1 for the record settings' two modes: a click while
// white-balance picking is on reports the pixel, a drag while area
// selection is on shows a rubber band and reports the area. It stands in
// until the image's shared mouse handling of the tools serves these modes;
// both report through the same entry points of the window's parts, which do
// nothing once their mode is off, so a pick is never taken twice.
#pragma once

#include <QObject>
#include <QPoint>

class QRubberBand;

namespace window {
class MainWindowParts;
}

namespace acquisition {

class ImagePickMouse : public QObject {
    Q_OBJECT
  public:
    explicit ImagePickMouse(window::MainWindowParts &form);

  private:
    void pressed(Qt::MouseButton button, QPoint viewPos);
    void moved(Qt::MouseButtons buttons, QPoint viewPos);
    void released(QPoint viewPos);

    window::MainWindowParts &form_;
    QRubberBand *band_ = nullptr;
    QPoint start_;
    bool dragging_ = false;
};

}  // namespace acquisition
