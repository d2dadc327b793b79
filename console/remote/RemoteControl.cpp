/*
 * Owns the command handler and the socket server, whose callback passes each request line and its
 * reply channel to commands_.Handle. Listening follows the RemoteOn setting, but only after Start,
 * and is checked again whenever settings are applied. When another console already listens on the
 * socket, this one stands by. A timer then watches the socket file and, now and then, asks whether
 * the socket still answers, and takes the socket over once it is free.
 */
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
    // The standby timer runs only while another console holds the socket.
    standby_.setInterval(kStandbyLookMs);
    connect(&standby_, &QTimer::timeout, this, [this] { lookAtSocket(); });
}

// Settings applied before Start are ignored, so nothing listens until this is called.
void RemoteControl::Start() {
    started_ = true;
    applySetting();
}

void RemoteControl::applySetting() {
    if (!started_)
        return;
    const bool on = state::Lumoreg().RemoteOn;
    // A running standby counts as on, so applying settings again does not call Listen a second
    // time; turning the setting off while standing by stops the timer.
    if (on && !server_.Listening() && !standby_.isActive()) {
        Listen(RemoteSocketPath());
    } else if (!on && (server_.Listening() || standby_.isActive())) {
        Stop();
    }
}

// Returns an empty string on success, otherwise the problem text from the server.
QString RemoteControl::Listen(const QString &path) {
    standby_.stop();
    const QString problem = server_.Start(path);
    if (!problem.isEmpty()) {
        if (server_.LastProblem() == StartProblem::OtherListens) {
            log(QStringLiteral("Remote control not started: ") + problem +
                QStringLiteral("; this console takes the socket over when that one ends"));
            standbyPath_ = path;
            // The file's identity is kept so that lookAtSocket can tell when a new file has taken
            // its place.
            standbyFile_ = IdentityOf(path);
            standbyLooks_ = 0;
            standby_.start();
        } else {
            log(QStringLiteral("Remote control not started: ") + problem);
        }
        return problem;
    }
    if (server_.ReplacedStaleSocket())
        log(QStringLiteral("Remote control replaced the stale socket ") + path);
    log(QStringLiteral("Remote control listening on ") + path);
    return {};
}

void RemoteControl::lookAtSocket() {
    // The socket is free once its file is gone or another file took its
    // place; a console that was killed is found out by asking now and then.
    const std::optional<FileIdentity> now = IdentityOf(standbyPath_);
    const bool changed = !now || now != standbyFile_;
    // Only every kStandbyLooksPerProbe-th look connects to the socket; with a value of 5, looks 5,
    // 10, 15 and so on probe it.
    const bool probe = ++standbyLooks_ % kStandbyLooksPerProbe == 0;
    if (!changed && !(probe && !SocketAnswers(standbyPath_)))
        return;
    standby_.stop();
    const QString problem = server_.Start(standbyPath_);
    if (problem.isEmpty()) {
        log(QStringLiteral("Remote control listening on ") + standbyPath_ +
            QStringLiteral(", taken over from the console that held it"));
        return;
    }
    if (server_.LastProblem() == StartProblem::OtherListens) {
        // A third console was quicker: stand by for it in turn.
        standbyFile_ = IdentityOf(standbyPath_);
        standby_.start();
        return;
    }
    // Any other failure leaves the timer stopped, so a new attempt waits until applySetting runs
    // again.
    log(QStringLiteral("Remote control not started: ") + problem);
}

// The standby timer stops even when nothing is listening.
void RemoteControl::Stop() {
    standby_.stop();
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
