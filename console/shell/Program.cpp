#include "Program.h"

#include <QApplication>
#include <QScreen>

#include "MainForm.h"
#include "Splash.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FullView.h"
#include "remote/RemoteControl.h"
#include "saveout/Save.h"
#include "state/Settings.h"
#include "tracking/TrackEntryPoints.h"
#include "window/WindowPlacement.h"

namespace shell {

void PlaceOnScreen(QWidget &window) {
    const QScreen *screen = window.screen() ? window.screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    // The frame a window manager adds is known only once the window is shown;
    // before that it counts as none.
    const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    const QRect available = screen->availableGeometry() - frame;
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    window.setGeometry(window::PlaceWindow(window.size(), least, available));
}

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;

std::unique_ptr<ProgramWindows> StartProgram() {
    state::ReadSettings();

    TSplashForm splash;
    splash.show();
    platform::ProcessEvents();

    // The application title goes on the message boxes. It is not Qt's
    // display name, which Qt would append to every window caption on Linux.
    platform::SetApplicationTitle(QStringLiteral("Quen Tarvo Link"));

    auto windows = std::make_unique<ProgramWindows>();
    windows->MasterForm = std::make_unique<TMasterForm>();
    PlaceOnScreen(*windows->MasterForm);
    windows->FullScreenForm = std::make_unique<playback::TFullScreenForm>();
    windows->MasterForm->FullScreenWindow = windows->FullScreenForm.get();
    windows->MasterForm->FullScreenImage = windows->FullScreenForm->Fullscreen;
    tracking::AttachFullScreen(*windows->MasterForm);
    windows->SvForm = std::make_unique<saveout::TSvForm>(windows->MasterForm.get());
    windows->MasterForm->Remote().Start();
    return windows;
}

}  // namespace shell
