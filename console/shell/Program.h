// Program entry in its order: settings, splash, application title, main
// window, full-screen window, save window, message loop.
#pragma once

#include <memory>

class QWidget;

namespace playback {
class TFullScreenForm;
}
namespace saveout {
class TSvForm;
}

namespace shell {

class TMasterForm;

struct ProgramWindows {
    std::unique_ptr<TMasterForm> MasterForm;
    std::unique_ptr<playback::TFullScreenForm> FullScreenForm;
    std::unique_ptr<saveout::TSvForm> SvForm;
    ProgramWindows();
    ~ProgramWindows();
};

// Sizes and places the main window on its screen (window::PlaceWindow) from
// the size it was built with.
void PlaceOnScreen(QWidget &window);

// Steps 2 to 5 of the start (the application object exists already).
std::unique_ptr<ProgramWindows> StartProgram();

}  // namespace shell
