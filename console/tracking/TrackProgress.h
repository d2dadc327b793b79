// The progress window of a run of "Track", with its Cancel button: it takes
// the input of the program's windows while it is shown, so nothing else
// starts while the run lets window events through between frames.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tracking {

class TTrackProgress : public QWidget {
    Q_OBJECT
  public:
    TTrackProgress(const QString &caption, QWidget *parent);

    // Shows the window.
    void Open();
    // After a frame: updates the bar and lets window events through, now
    // and then (a run tracks hundreds of frames a second); false once
    // Cancel was pressed.
    bool Step(std::int64_t done, std::int64_t total);
    // What Cancel does: the run stops after the frame it is on.
    void Cancel() { cancelled_ = true; }

    QProgressBar *TrackProgressBar = nullptr;
    QLabel *TrackProgressText = nullptr;
    QPushButton *TrackCancelBut = nullptr;

  private:
    QElapsedTimer sinceEvents_;
    bool cancelled_ = false;
};

}  // namespace tracking
