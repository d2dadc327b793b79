// Runs the requests of scripts on the main window. Each command presses the
// window's own control (button, menu entry, list entry, a tool's or a
// dialog's own controller), so the window runs the same handlers as for the
// operator and shows the result, and then reports what came of it; the save
// command hands its arguments to the save-out pipeline the "Save As"
// command uses once its file chooser has closed.
//
// How requests meet the window's own loops is decided by Admission (see
// there). Every request ends: it is done, refused at once with the reason,
// or answered with an error once its own time limit (RequestLimits) has
// passed; a request waiting for a handler in its way waits no longer than
// that either. Replies:
//  - a command is answered when its handler returns, except
//    - arm, answered as soon as every camera taking part reads ARMED (the
//      ring holds its pre-trigger frames and a trigger is taken), or has
//      recorded already (a trigger input during the arming); its handler
//      goes on waiting for the trigger in the window's loop, as for the
//      operator;
//    - trigger while armed, answered once the recording it ends is made,
//      with the trigger's buffer and the recording's frame range;
//  - wait is answered from the event loop once every ticked camera row
//    reads the state, or with an error when its time is up or when the
//    console shows a message box meanwhile (the box holds the window's
//    loops until it is answered);
//  - state checks pass over a camera whose row reads "Not Responding" or
//    "No Board" (it takes no part in arming or recording), unless that is
//    the state asked for;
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
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "Admission.h"
#include "BoxSeams.h"
#include "RemoteReply.h"
#include "RemoteRequest.h"
#include "RemoteServer.h"
#include "RemoteSettings.h"
#include "RequestLimits.h"

class QTreeWidgetItem;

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

    // How often pending requests look at the console (a box it shows, a
    // handler in their way that has ended).
    static constexpr int kWatchMs = 100;

    // Time limits shorter than RequestLimits gives (tests): every limit is
    // multiplied by this.
    void ScaleTimeLimits(double factor) { limitScale_ = factor; }

  private:
    struct Running;
    using RunningPtr = std::shared_ptr<Running>;
    using Outcome = CommandOutcome;

    // Runs then() once, ms from now, unless the request has been freed.
    void startDeadline(const RunningPtr &r, std::chrono::milliseconds ms,
                       std::function<void(const RunningPtr &)> then);
    void dispatch(const RunningPtr &r);
    void runHandler(const RunningPtr &r);
    Outcome execute(Running &r);
    void answer(Running &r, QJsonObject reply);
    void releaseSeams(Running &r);
    void startTimeLimit(const RunningPtr &r);
    void timeLimitPassed(const RunningPtr &r);
    void startWait(const RunningPtr &r);
    void follow(const RunningPtr &r);
    void scheduleCheck();
    void checkProgress();
    void flushDeferred();
    void watch();
    std::optional<BoxSeams::Target> boxTarget();
    bool cancelSave();

    Outcome view();
    Outcome arm(Running &r);
    Outcome trigger(Running &r);
    Outcome stop();
    Outcome connectCameras(bool recover);
    Outcome select(int position);
    Outcome frame(std::int32_t n);
    Outcome set(Running &r);
    Outcome quit();

    // Rows the state checks look at: every camera row (ticked ones only when
    // asked), but one that reads a fault unless that fault is asked for.
    std::vector<QTreeWidgetItem *> consideredRows(const QString &state, bool tickedOnly) const;
    bool allRowsRead(const QString &state, bool tickedOnly) const;
    bool anyRowReads(const QString &state) const;
    QString rowStates(bool tickedOnly) const;
    QJsonObject modeResult() const;
    QJsonObject recordingResult(bool triggered) const;
    // What the request's time limit depends on.
    LimitFacts limitFacts(const Request &request) const;

    window::MainWindowParts &form_;
    saveout::SaveOutController &saveOut_;
    acquisition::ImageTriggerController &imageTrigger_;
    ShellCommands shell_;
    BoxSeams seams_;
    std::vector<RunningPtr> handlers_;  // remote handlers running, innermost last
    std::vector<RunningPtr> pending_;   // waits, and replies that follow the console
    std::vector<RunningPtr> deferred_;  // waiting for a handler in their way
    QTimer watch_;
    QString comment_;  // for the saves that follow "set comment"
    double limitScale_ = 1.0;
    bool checkScheduled_ = false;
    bool flushScheduled_ = false;
};

}  // namespace remote
