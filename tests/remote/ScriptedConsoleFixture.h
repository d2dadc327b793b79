// A window on the simulated boards with its remote control listening, and
// tarvo-remote run from a script's thread against it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "RemoteClientSupport.h"
#include "acquisition/RecordFixture.h"
#include "remote/RemoteControl.h"
#include "state/Settings.h"

namespace testsupport {

// Short memory segments: a recording fills its ring in a fraction of a second.
inline constexpr int kScriptSegmentFrames = 40;
inline constexpr const char *kOneBoard = "[global]\nboards=1\n[board1]\nmemory_mib=64\n";
// Board 2's head never answers its control line.
inline constexpr const char *kSecondBoardMute =
    "[global]\nboards=2\n[board1]\nmemory_mib=64\n[board2]\nmemory_mib=64\nanswers=0\n";

class ScriptedConsoleFixture : public ::testing::Test {
  protected:
    ScriptedConsoleFixture(const char *ini, std::initializer_list<ConnectFixture::Cam> cams)
        : fx(ini, kScriptSegmentFrames) {
        fx.storeInventory(cams);
    }

    void SetUp() override {
        fx.setInt("Finfo", 0);  // the capture stamps stay readable in saved frames
        out = QDir(fx.dir.filePath("out")).absolutePath();
        QDir().mkpath(out);
        fx.setText("SavePath", out.toStdString());
        state::ReadSettings();
        form = std::make_unique<shell::TMasterForm>();
        fx.start(*form);
        ASSERT_TRUE(camera::CameraInSlot(0) && camera::CameraInSlot(0)->Connected);
        socket = fx.dir.filePath("run/tarvo.sock");
        ASSERT_EQ(form->Remote().Listen(socket), "");
    }

    void TearDown() override {
        if (form)
            form->FormClose();
        form.reset();
    }

    // tarvo-remote with the arguments, from the script's thread.
    ProgramReply remote(const QStringList &args) { return runRemoteProgram(socket, args); }

    static QString error(const ProgramReply &r) { return r.reply["error"].toString(); }

    static QJsonObject camera1(const ProgramReply &status) {
        return status.reply["cameras"].toArray().at(0).toObject();
    }

    RecordFixture fx;
    MessageRecorder boxes;
    std::unique_ptr<shell::TMasterForm> form;
    QString socket;
    QString out;
};

}  // namespace testsupport
