// The installed programs: tarvo started offscreen on the simulated board,
// driven by tarvo-remote; a second console on the same socket, a socket
// left by a console that was killed, RemoteOn switched off, and quit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include "FileSupport.h"
#include "RemoteClientSupport.h"
#include "registry/RegistryStore.h"
#include "state/CameraInventoryFile.h"
#include "state/Settings.h"

using testsupport::ProgramReply;

namespace {

// A program folder of its own (the programs copied, the libraries beside
// it), set up by tarvo-setup, with one camera in the inventory.
class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        bin = dir.filePath("bin");
        QDir().mkpath(bin);
        const QString built = QFileInfo(QStringLiteral(TARVO_PROGRAM)).absolutePath();
        // Linked, not copied: the folder lies in the build tree, on its disk.
        for (const char *program : {"tarvo", "tarvo-setup"})
            ASSERT_EQ(::link(QFile::encodeName(built + "/" + program).constData(),
                             QFile::encodeName(bin + "/" + program).constData()),
                      0)
                << program;
        ASSERT_TRUE(QFile::link(QDir(built + "/../lib").absolutePath(), dir.filePath("lib")));
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("TARVO_REGISTRY", dir.filePath("registry.reg"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("TARVO_REMOTE", socket());
        env.insert("LUMOPCI_CONTROL", dir.filePath("ctl.sock"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("LUMOPCI_CONFIG");
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.start(bin + "/tarvo-setup", {});
        ASSERT_TRUE(setup.waitForFinished(60000));
        ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
        state::CameraInventory cams{};
        cams[0] = {QStringLiteral("Cam1"), 0, 1, 0, 1};
        ASSERT_TRUE(state::WriteCameraInventory(bin + "/CameraInv.bin", cams));
    }

    void TearDown() override {
        for (QProcess *p : {&console, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }

    QString socket() const { return dir.filePath("run/tarvo.sock"); }

    void setSetting(const char *name, std::uint32_t value) {
        registry::RegistryStore store(dir.filePath("registry.reg").toStdString());
        std::string key = "HKEY_LOCAL_MACHINE\\";  // appended: see state/SettingsFixture.h
        key += state::kSettingsKey;
        store.setValue(key, name, registry::RegValue::fromDword(value));
    }
    void setRemoteOn(bool on) { setSetting("RemoteOn", on ? 1 : 0); }

    // Waits for a line of the console's standard error.
    bool saysOnStderr(QProcess &p, const QString &text, int ms = 20000) {
        QElapsedTimer waited;
        waited.start();
        while (!stderrOf(p).contains(text) && waited.elapsed() < ms)
            p.waitForReadyRead(200);
        return stderrOf(p).contains(text);
    }

    // Starts a console; true once its line about the socket came.
    bool start(QProcess &p) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(bin + "/tarvo", {});
        if (!p.waitForStarted(10000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!stderrOf(p).contains("Remote control") && waited.elapsed() < 60000)
            p.waitForReadyRead(200);
        return stderrOf(p).contains("Remote control");
    }

    QString stderrOf(QProcess &p) {
        errors[&p] += QString::fromLocal8Bit(p.readAllStandardError());
        return errors[&p];
    }

    ProgramReply remote(const QStringList &args) {
        return testsupport::runRemoteProgram(socket(), args);
    }

    QTemporaryDir dir{QStringLiteral(TEST_TMP "/remote-program-XXXXXX")};
    QString bin;
    QProcessEnvironment env;
    QProcess console, second;
    std::map<QProcess *, QString> errors;
};

mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

TEST_F(Installed, ConsoleServesScriptsAloneOnItsSocketAndQuitsWhenAsked) {
    ASSERT_TRUE(start(console)) << stderrOf(console).toStdString();
    EXPECT_TRUE(stderrOf(console).contains("Remote control listening on " + socket()));
    EXPECT_EQ(modeOf(socket()) & 07777, 0600u);

    const ProgramReply empty = remote({"status"});
    ASSERT_EQ(empty.status, 0) << empty.output.toStdString();
    EXPECT_TRUE(empty.reply["cameras"].toArray().isEmpty());
    const ProgramReply connected = remote({"connect"});
    ASSERT_EQ(connected.status, 0) << connected.output.toStdString();
    const QJsonObject cam = connected.reply["cameras"].toArray().at(0).toObject();
    EXPECT_EQ(cam["name"].toString(), "Cam1");
    EXPECT_EQ(cam["state"].toString(), "Ready");

    // A second console runs without a server and says so, not in a box.
    ASSERT_TRUE(start(second)) << stderrOf(second).toStdString();
    EXPECT_TRUE(
        stderrOf(second).contains("Remote control not started: another console already "
                                  "listens on " +
                                  socket()))
        << stderrOf(second).toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);
    ::kill(pid_t(second.processId()), SIGTERM);
    EXPECT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(remote({"status"}).status, 0) << "the first one still answers";

    const ProgramReply quit = remote({"quit"});
    EXPECT_EQ(quit.status, 0) << quit.output.toStdString();
    EXPECT_TRUE(quit.reply["closed"].toBool());
    ASSERT_TRUE(console.waitForFinished(30000));
    EXPECT_EQ(console.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(socket())) << "the socket goes with the console";
    EXPECT_EQ(remote({"status"}).status, 2) << "nobody listens now";
}

TEST_F(Installed, ConsoleReplacesTheSocketOfOneThatWasKilled) {
    ASSERT_TRUE(start(console));
    console.kill();
    ASSERT_TRUE(console.waitForFinished(10000));
    ASSERT_TRUE(S_ISSOCK(modeOf(socket()))) << "a killed console leaves its socket";
    EXPECT_EQ(remote({"status"}).status, 2);

    ASSERT_TRUE(start(second)) << stderrOf(second).toStdString();
    EXPECT_TRUE(stderrOf(second).contains("replaced the stale socket"))
        << stderrOf(second).toStdString();
    EXPECT_EQ(remote({"status"}).status, 0);
}

TEST_F(Installed, ConsoleWithRemoteOffHasNoSocket) {
    setRemoteOn(false);
    console.setProcessEnvironment(env);
    console.start(bin + "/tarvo", {});
    ASSERT_TRUE(console.waitForStarted(10000));
    QThread::msleep(3000);  // well past its start
    EXPECT_EQ(console.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(socket()));
    const ProgramReply r = remote({"status"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.reply["error"].toString().contains("cannot reach the console"))
        << r.output.toStdString();
}

// With Auto Run the console connects and arms by itself: a request sent as
// soon as the socket exists is refused at once with what to wait for, the
// wait for ARMED ends, and quit ends the console.
TEST_F(Installed, AutoRunTellsScriptsToWaitForItsArmingAndQuitEndsTheConsole) {
    setSetting("ARUN", 1);
    ASSERT_TRUE(start(console)) << stderrOf(console).toStdString();
    const ProgramReply connect = remote({"connect"});
    const ProgramReply rate = remote({"set", "framerate", "500"});
    const ProgramReply armed = remote({"wait", "ARMED", "30"});
    const ProgramReply quit = remote({"quit", "--yes"});
    EXPECT_EQ(connect.status, 1) << connect.output.toStdString();
    EXPECT_TRUE(connect.reply["error"].toString().contains(
        "Auto Run is connecting the cameras and arms them next; wait for ARMED"))
        << connect.output.toStdString();
    EXPECT_EQ(rate.status, 1) << rate.output.toStdString();
    ASSERT_EQ(armed.status, 0) << armed.output.toStdString();
    EXPECT_EQ(quit.status, 0) << quit.output.toStdString();
    ASSERT_TRUE(console.waitForFinished(30000));
    EXPECT_EQ(console.exitCode(), 0);
}

// A second console stands by while the first holds the socket, and takes
// it over when the first quits.
TEST_F(Installed, SecondConsoleTakesTheSocketOverWhenTheFirstQuits) {
    ASSERT_TRUE(start(console));
    ASSERT_TRUE(start(second)) << stderrOf(second).toStdString();
    EXPECT_TRUE(stderrOf(second).contains("this console takes the socket over when that one ends"))
        << stderrOf(second).toStdString();
    const ProgramReply quit = remote({"quit"});
    ASSERT_EQ(quit.status, 0) << quit.output.toStdString();
    ASSERT_TRUE(console.waitForFinished(30000));
    ASSERT_TRUE(saysOnStderr(second, "taken over from the console that held it"))
        << stderrOf(second).toStdString();
    const ProgramReply status = remote({"status"});
    EXPECT_EQ(status.status, 0) << status.output.toStdString();
    EXPECT_TRUE(S_ISSOCK(modeOf(socket())));
}

}  // namespace
