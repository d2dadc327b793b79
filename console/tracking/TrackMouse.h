// The track points' mouse mode on the main picture, and the tracks drawn
// over the main and the full-screen picture. In the mode a click places a
// point on the pixel under the pointer, on the frame shown; a press on a
// point's box (or, for a point not tracked on this frame, on its box at the
// nearest frame it was) drags it, and the release places it again there.
#pragma once

#include <QObject>
#include <QPointF>
#include <QStringList>
#include <functional>
#include <optional>

#include "TrackPoint.h"

class QPainter;

namespace window {
class MainWindowParts;
}
namespace platform {
class ImageView;
}

namespace tracking {

class TrackController;

class TrackMouse : public QObject {
    Q_OBJECT
  public:
    // modeOn: whether the mode is on; newPoint: the sizes a new point gets;
    // say: the lines the panel shows.
    TrackMouse(window::MainWindowParts &form, TrackController &controller,
               std::function<bool()> modeOn, std::function<PointRequest()> newPoint,
               std::function<void(const QStringList &)> say, QObject *parent);

    // The mouse on the main picture (view coordinates).
    void MouseDown(Qt::MouseButton button, QPoint view);
    void MouseMove(Qt::MouseButtons buttons, QPoint view);
    void MouseUp(Qt::MouseButton button, QPoint view);
    // A drag under way is dropped.
    void CancelDrag() { drag_.reset(); }

    // Draws the tracks of the shown recording into a view of its picture.
    void PaintInto(QPainter &p, const platform::ImageView &view);

  private:
    // The picture position of a view position (pixel x covers [x, x + 1)).
    QPointF pictureAt(QPoint view) const;
    void repaint();

    window::MainWindowParts &form_;
    TrackController &controller_;
    std::function<bool()> modeOn_;
    std::function<PointRequest()> newPoint_;
    std::function<void(const QStringList &)> say_;
    // A drag of a point's box: which point, where it was taken.
    struct Drag {
        int number = 0;
        QPointF from;       // the point's position when taken
        QPointF pressedAt;  // the picture position of the press
        QPointF to;
    };
    std::optional<Drag> drag_;
};

}  // namespace tracking
