// Runs the requests of scripts on the main window. Each command presses the
// window's own control (button, menu entry, list entry), so the window runs
// the same handlers as for the operator, and then reports what came of it;
// the save command hands its arguments to the save-out pipeline the "Save
// As" command uses once its file chooser has closed.
//
// How requests meet the window's own loops is decided by Admission (see
// there). Replies:
//  - a command is answered when its handler returns, except arm, which is
//    answered as soon as every camera row reads ARMED (the ring holds its
//    pre-trigger frames and a trigger is taken); its handler goes on waiting
//    for the trigger in the window's loop, as for the operator;
//  - wait is answered from the event loop once every ticked camera row
//    reads the state, or with an error when its time is up or when the
//    console shows a message box meanwhile (the box holds the window's
//    loops until it is answered);
//  - a command's handler opens no box or dialog until the command is
//    answered (see BoxSeams); what the console shows after that (an armed
//    console waiting for the trigger, a script's wait) is shown to the
//    operator as usual, so the operator's own work is never answered by a
//    script, and requests are refused while it is open.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "Admission.h"
#include "BoxSeams.h"
#include "RemoteReply.h"
#include "RemoteRequest.h"
#include "RemoteServer.h"

namespace window {
class MainWindowParts;
}
namespace saveout {
class SaveOutController;
}
namespace acquisition {
class ImageTriggerController;
}

namespace remote {

// Commands of the program shell, which the window's subsystems cannot
// reach themselves.
struct ShellCommands {
    // The connect button with its inventory answered by "Connect Selected
    // Cameras" (false) or "Recover Data From Buffer" (true).
    std::function<void(bool recover)> connectCameras;
    // The orderly close of the main window; false when it stays open.
    std::function<bool()> closeWindow;
};

class RemoteCommands : public QObject {
    Q_OBJECT
  public:
    RemoteCommands(window::MainWindowParts &form, saveout::SaveOutController &saveOut,
                   acquisition::ImageTriggerController &imageTrigger, ShellCommands shell,
                   QObject *parent = nullptr);
    ~RemoteCommands() override;

    // One request line; the reply goes to reply, now or later.
    void Handle(const QByteArray &line, const ReplyChannel &reply);

    // What the window is doing, as the admission of requests sees it.
    ConsoleActivity Activity() const;
    // The status reply.
    ConsoleStatus Status() const;

    // The states a camera row shows.
    static QStringList KnownStates();

    // How often a pending wait looks for a box the console shows.
    static constexpr int kBoxWatchMs = 100;

  private:
    struct Running;
    using RunningPtr = std::shared_ptr<Running>;
    // What a handler came to: the reply's fields, or why it did not do
    // what was asked.
    struct Outcome {
        QJsonObject result;
        QString failure;
    };

    void dispatch(const RunningPtr &r);
    void runHandler(const RunningPtr &r);
    Outcome execute(Running &r);
    void answer(Running &r, QJsonObject reply);
    void startWait(const RunningPtr &r);
    void scheduleCheck();
    void checkProgress();
    void flushDeferred();
    std::optional<BoxSeams::Target> boxTarget();

    Outcome view();
    Outcome arm(Running &r);
    Outcome trigger();
    Outcome stop();
    Outcome connectCameras(bool recover);
    Outcome select(int position);
    Outcome frame(std::int32_t n);
    Outcome set(const Request &request);
    Outcome setImageTrigger(const ImageTriggerArguments &given);
    Outcome quit();

    bool allRowsRead(const QString &state, bool tickedOnly) const;
    QString rowStates(bool tickedOnly) const;
    QJsonObject modeResult() const;

    window::MainWindowParts &form_;
    saveout::SaveOutController &saveOut_;
    acquisition::ImageTriggerController &imageTrigger_;
    ShellCommands shell_;
    BoxSeams seams_;
    std::vector<RunningPtr> handlers_;  // remote handlers running, innermost last
    std::vector<RunningPtr> waits_;
    std::vector<RunningPtr> deferred_;
    QTimer boxWatch_;
    QString comment_;  // for the saves that follow "set comment"
    bool checkScheduled_ = false;
};

}  // namespace remote
