// The "Track" group of the Tools page: a thin layer over the track
// controller. Its buttons and spin boxes call the controller; "Add Track
// Point" turns the mouse mode of the picture (TrackMouse.h) on and off.
#pragma once

#include <QObject>

#include "TrackMouse.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace window {
class MainWindowParts;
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

    // Ends the mode and releases its button.
    void EndMode();
    bool ModeOn() const;

    // The mouse mode on the picture and the tracks drawn over it.
    TrackMouse &Mouse() { return *mouse_; }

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

    window::MainWindowParts &form_;
    TrackController &controller_;
    TrackMouse *mouse_ = nullptr;
    bool searchFollows_ = true;  // the search box stays 3 templates until chosen
};

// The panel of a window, or null when it has none.
TrackPanel *TrackPanelOf(const window::MainWindowParts &form);

}  // namespace tracking
