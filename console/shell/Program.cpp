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

namespace shell {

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
    if (const QScreen *screen = QApplication::primaryScreen()) {
        QRect r = windows->MasterForm->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        windows->MasterForm->move(r.topLeft());
    }
    windows->FullScreenForm = std::make_unique<playback::TFullScreenForm>();
    windows->MasterForm->FullScreenWindow = windows->FullScreenForm.get();
    windows->MasterForm->FullScreenImage = windows->FullScreenForm->Fullscreen;
    windows->SvForm = std::make_unique<saveout::TSvForm>(windows->MasterForm.get());
    windows->MasterForm->Remote().Start();
    return windows;
}

}  // namespace shell
