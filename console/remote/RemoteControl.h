// The remote control of the console: the socket scripts talk to and the
// commands it runs on the main window. The main window makes it; the
// program starts it after the windows exist, when the setting RemoteOn is
// set. Whether it listens, and why not, goes to standard error and to the
// diagnostic log (never into a box: a second console on the same socket
// simply runs without it, and takes the socket over once the console that
// held it has ended). After the Default Settings dialog it follows a
// changed RemoteOn.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "RemoteCommands.h"
#include "RemoteServer.h"

namespace remote {

class RemoteControl : public QObject {
    Q_OBJECT
  public:
    RemoteControl(window::MainWindowParts &form, saveout::SaveOutController &saveOut,
                  acquisition::ImageTriggerController &imageTrigger, ShellCommands shell);

    // Listens on RemoteSocketPath() when RemoteOn is set, otherwise stops.
    // From then on, a confirmed Default Settings dialog applies RemoteOn again.
    void Start();
    // Listens on path (tests and measurements choose their own); empty
    // when listening, otherwise why not. When another console listens
    // there, this one stands by and takes the path over once it has ended.
    QString Listen(const QString &path);
    void Stop();
    // Standing by for the socket of another console.
    bool StandingBy() const { return standby_.isActive(); }

    RemoteCommands &Commands() { return commands_; }
    RemoteServer &Server() { return server_; }

    // How often a console standing by looks at the path, and every how many
    // looks it asks the socket there whether a console still answers (one
    // that was killed leaves its socket behind).
    static constexpr int kStandbyLookMs = 500;
    static constexpr int kStandbyLooksPerProbe = 4;

  private:
    void applySetting();
    void lookAtSocket();
    void log(const QString &line);

    RemoteCommands commands_;
    RemoteServer server_;
    QTimer standby_;
    QString standbyPath_;
    std::optional<FileIdentity> standbyFile_;
    int standbyLooks_ = 0;
    bool started_ = false;
};

}  // namespace remote
