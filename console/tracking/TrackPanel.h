// The "Track" group of the Tools page and the track points' mouse mode on
// the picture: a thin layer over the track controller. Its buttons and spin
// boxes call the controller; a click on the picture in the mode places a
// point on the frame shown, a drag of a point's box places it again there;
// the painters draw the tracks over the main and the full-screen picture.
#pragma once

#include <QObject>
#include <QPointF>
#include <optional>

#include "TrackPainter.h"

class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace window {
class MainWindowParts;
}
namespace platform {
class ImageView;
}

namespace tracking {

class TrackController;
struct Subject;

class TrackPanel : public QObject {
    Q_OBJECT
  public:
    TrackPanel(window::MainWindowParts &form, TrackController &controller);

    // Handlers of the group's controls.
    void AddTrackPointClick();
    void TrackClick();
    void ClearTracksClick();
    void TrackChartClick();
    void ExportTracksClick();
    void TemplateSizeChange();
    void SearchSizeChange();

    // The mouse on the main picture (view coordinates) while the mode is on.
    void MouseDown(Qt::MouseButton button, QPoint view);
    void MouseMove(Qt::MouseButtons buttons, QPoint view);
    void MouseUp(Qt::MouseButton button, QPoint view);

    // Ends the mode and releases its button.
    void EndMode();
    bool ModeOn() const;

    // Draws the tracks of the shown recording into a view of its picture.
    void PaintInto(QPainter &p, const platform::ImageView &view);

    QGroupBox *TrackGB = nullptr;
    QToolButton *AddTrackPointBut = nullptr;
    QPushButton *TrackBut = nullptr;
    QPushButton *ClearTracksBut = nullptr;
    QPushButton *TrackChartBut = nullptr;
    QPushButton *ExportTracksBut = nullptr;
    QSpinBox *TemplateSizeSpin = nullptr;
    QSpinBox *SearchSizeSpin = nullptr;
    QSpinBox *SmoothingSpin = nullptr;
    QLabel *TrackStatus = nullptr;

  private:
    void build();
    void showLines(const QStringList &lines);
    void repaint();
    // The picture position of a view position (pixel x covers [x, x + 1)).
    QPointF pictureAt(QPoint view) const;

    window::MainWindowParts &form_;
    TrackController &controller_;
    bool searchFollows_ = true;  // the search box stays 3 templates until chosen
    // A drag of a point's box: which point, where it was taken.
    struct Drag {
        int number = 0;
        QPointF from;       // the point's position when taken
        QPointF pressedAt;  // the picture position of the press
        QPointF to;
    };
    std::optional<Drag> drag_;
};

// The panel of a window, or null when it has none.
TrackPanel *TrackPanelOf(const window::MainWindowParts &form);

}  // namespace tracking
