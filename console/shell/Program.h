// Program entry in its order: settings, splash, application title, main
// window, full-screen window, save window, message loop.
#pragma once

#include <memory>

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

// Steps 2 to 5 of the start (the application object exists already).
std::unique_ptr<ProgramWindows> StartProgram();

}  // namespace shell
