// Brightness and contrast of the shown frame (BrightSpin, ContrastSpin):
// every change restarts the one-shot timer Timer1 (300 ms), so a burst of
// changes, such as a held spin arrow, renders once with the last values.
#pragma once

#include <QObject>

namespace window {
class MainWindowParts;
}

namespace playback {

class BrightContrastDebounce : public QObject {
  public:
    static constexpr int kIntervalMs = 300;

    // Takes Timer1 of the window as its one-shot timer.
    explicit BrightContrastDebounce(window::MainWindowParts &form);

    // A spin changed: (re)starts Timer1.
    void BrightContSpinChange();
    // Timer1 fired: in video review, or without a connected selected camera,
    // the operator is told why nothing changes; otherwise the camera takes
    // both values and its current frame is shown again.
    void Timer1Timer();

  private:
    window::MainWindowParts &form_;
};

}  // namespace playback
