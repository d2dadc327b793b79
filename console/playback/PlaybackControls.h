// The playback controls on the main window: along the top of the bottom
// panel the play buttons (Rewind .. To End), the play indicator, the place of
// the frame slider Cadra1, the play rate and "Lock"; in the "Recorded
// Informaiton" group the mark buttons with their edits and the current
// frame, time, file size and record time fields.
#pragma once

#include <QWidget>
#include <functional>

namespace window {
class MainWindowParts;
}

namespace playback {

// The place of the slider on the window (Cadra1). The slider's window lives
// inside it; before its children go, the host lets the slider's owner
// disconnect from the control, so no event reaches a window being taken
// apart.
class SliderHost : public QWidget {
  public:
    using QWidget::QWidget;
    ~SliderHost() override {
        if (Closing)
            Closing();
    }
    std::function<void()> Closing;
};

// Creates the controls; the slider itself is placed into Cadra1 by the
// playback controller.
void BuildPlaybackControls(window::MainWindowParts &form);

}  // namespace playback
