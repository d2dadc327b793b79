#include "RemoteControl.h"

#include <QAction>
#include <QPushButton>
#include <cstdio>

#include "SocketPath.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace remote {

RemoteControl::RemoteControl(window::MainWindowParts &form, saveout::SaveOutController &saveOut,
                             acquisition::ImageTriggerController &imageTrigger, ShellCommands shell)
    : QObject(&form),
      commands_(form, saveOut, imageTrigger, std::move(shell), this),
      server_([this](const QByteArray &line,
                     const ReplyChannel &reply) { commands_.Handle(line, reply); },
              this) {
    // Connected after the Default Settings controller, so this runs once
    // the dialog has stored its values.
    connect(form.SettingsBtn, &QPushButton::clicked, this, [this] { applySetting(); });
    connect(form.DefaultSettings1, &QAction::triggered, this, [this] { applySetting(); });
}

void RemoteControl::Start() {
    started_ = true;
    applySetting();
}

void RemoteControl::applySetting() {
    if (!started_)
        return;
    const bool on = state::Lumoreg().RemoteOn;
    if (on && !server_.Listening()) {
        Listen(RemoteSocketPath());
    } else if (!on && server_.Listening()) {
        Stop();
    }
}

QString RemoteControl::Listen(const QString &path) {
    const QString problem = server_.Start(path);
    if (!problem.isEmpty()) {
        log(QStringLiteral("Remote control not started: ") + problem);
        return problem;
    }
    if (server_.ReplacedStaleSocket())
        log(QStringLiteral("Remote control replaced the stale socket ") + path);
    log(QStringLiteral("Remote control listening on ") + path);
    return {};
}

void RemoteControl::Stop() {
    if (!server_.Listening())
        return;
    const QString path = server_.Path();
    server_.Stop();
    log(QStringLiteral("Remote control stopped listening on ") + path);
}

void RemoteControl::log(const QString &line) {
    std::fprintf(stderr, "tarvo: %s\n", qPrintable(line));
    state::LogIfOn(line);
}

}  // namespace remote
