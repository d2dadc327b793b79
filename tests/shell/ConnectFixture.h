// A program folder installed by the first-run step, a simulation of boards
// given as INI text, and helpers to connect cameras through the inventory.
#pragma once

#include <lumopci.h>

#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <string>

#include "SliderRegistration.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "setup/FirstRun.h"
#include "shell/CamInvent.h"
#include "shell/MainForm.h"
#include "state/CameraInventoryFile.h"
#include "state/Globals.h"
#include "state/SettingsFixture.h"

namespace testsupport {

class ConnectFixture : public SettingsStoreFixture {
  public:
    explicit ConnectFixture(const std::string &ini) {
        setup::InstallDefaults(*store, dir.path(), dir.filePath("home"));
        RegisterSlider(path);
        const std::string iniPath = dir.filePath("sim.ini").toStdString();
        writeFile(iniPath, ini);
        ::setenv("LUMOPCI_CONFIG", iniPath.c_str(), 1);
        // A control socket of this test's own, so parallel tests never meet.
        ::setenv("LUMOPCI_CONTROL", dir.filePath("ctl.sock").toLocal8Bit().constData(), 1);
        state::SetProgramFolderOverride(dir.path());
        setInt("dbon", 0);
    }
    ~ConnectFixture() {
        platform::SetDialogRunner({});
        for (auto &cam : camera::Cameras())
            cam.reset();
        pxd_PIXCIclose();
        state::State() = state::ProgramState{};
        ::unsetenv("LUMOPCI_CONFIG");
        state::SetProgramFolderOverride({});
    }

    // Inventory: (position, name, colour, slave) records.
    struct Cam {
        int position;
        const char *name;
        bool colour = true;
        bool slave = false;
    };
    void storeInventory(std::initializer_list<Cam> cams) {
        state::CameraInventory recs{};
        for (const Cam &c : cams)
            recs[c.position - 1] = {c.name, std::uint8_t(c.slave), std::uint8_t(c.colour), 0, 1};
        state::WriteCameraInventory(dir.filePath("CameraInv.bin"), recs);
    }

    // Answers the inventory dialog with one of its buttons.
    static void answerInventoryWith(const char *button) {
        platform::SetDialogRunner([button](QDialog &d) {
            auto &inv = dynamic_cast<shell::TCamInvForm &>(d);
            if (std::string(button) == "connect")
                inv.BitBtn5Click();
            else if (std::string(button) == "recover")
                inv.RecoverBtnClick();
            else
                inv.reject();
            return inv.result();
        });
    }

    // Shows the window and connects with the inventory answered by button.
    static void connect(shell::TMasterForm &form, const char *button = "connect") {
        form.show();
        answerInventoryWith(button);
        form.ConnectBut->click();
    }

    static QStringList statuses(const shell::TMasterForm &form) {
        QStringList out;
        for (int i = 0; i < form.InputGrid->topLevelItemCount(); ++i)
            out << form.InputGrid->topLevelItem(i)->text(2);
        return out;
    }

    NoPauses noPauses;
};

}  // namespace testsupport
