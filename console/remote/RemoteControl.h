// The remote control of the console: the socket scripts talk to and the
// commands it runs on the main window. The main window makes it; the
// program starts it after the windows exist, when the setting RemoteOn is
// set. Whether it listens, and why not, goes to standard error and to the
// diagnostic log (never into a box: a second console on the same socket
// simply runs without it). After the Default Settings dialog it follows a
// changed RemoteOn.
#pragma once

#include <QObject>
#include <QString>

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
    // when listening, otherwise why not.
    QString Listen(const QString &path);
    void Stop();

    RemoteCommands &Commands() { return commands_; }
    RemoteServer &Server() { return server_; }

  private:
    void applySetting();
    void log(const QString &line);

    RemoteCommands commands_;
    RemoteServer server_;
    bool started_ = false;
};

}  // namespace remote
