/*
 * Decides from a snapshot of the console's activity whether a remote command passes now, is
 * deferred until the named activity ends, or is refused with a reason. An open dialog refuses
 * every command, and report-only commands pass next. Stop and quit pass at once during capture but
 * otherwise wait behind the running work, and other commands are refused while anything is
 * running.
 */
#include "Admission.h"

namespace remote {

namespace {

AdmissionDecision refuse(const QString &reason) {
    return {Admission::Refuse, reason};
}

AdmissionDecision defer(const QString &what) {
    return {Admission::Defer, what};
}

bool stopsCapture(Command c) {
    return c == Command::Stop || c == Command::Quit;
}

const QString &meanwhile() {
    static const QString text =
        QStringLiteral(" Meanwhile status, segments, wait, stop and quit are answered.");
    return text;
}

// What the console works on, and the state a script can wait for.
QString busyWith(const ConsoleActivity &a) {
    // With working "saving" and workingUntil "SAVED", this gives "The console is busy (saving);
    // wait for SAVED." followed by the meanwhile text.
    QString text = QStringLiteral("The console is busy (%1); ").arg(a.working);
    if (!a.workingUntil.isEmpty())
        text += QStringLiteral("wait for %1.").arg(a.workingUntil);
    else
        text += QStringLiteral("try again when it has finished.");
    return text + meanwhile();
}

}  // namespace

bool OnlyReports(Command command) {
    return command == Command::Status || command == Command::Wait || command == Command::Segments;
}

AdmissionDecision Admit(Command command, const ConsoleActivity &a) {
    if (!a.dialog.isEmpty())
        return refuse(
            QStringLiteral("The console has a dialog open (\"%1\"); it must be answered at the "
                           "console first.")
                .arg(a.dialog));
    if (OnlyReports(command))
        return {};
    if (stopsCapture(command)) {
        // Stop and quit must reach an arming or waiting capture at once, so they skip the deferral
        // checks below, which wait behind the first busy item in this order.
        if (a.captureBusy || a.waitingForTrigger)
            return {};
        if (a.saving)
            return defer(QStringLiteral("the save being cancelled"));
        if (!a.runningRequest.isEmpty())
            return defer(QStringLiteral("\"%1\"").arg(a.runningRequest));
        if (a.handlerFinishing)
            return defer(QStringLiteral("the last request's handler"));
        if (a.autoRun)
            return defer(QStringLiteral("Auto Run to begin arming"));
        if (!a.working.isEmpty())
            return defer(a.working);
        return {};
    }
    if (!a.runningRequest.isEmpty())
        return refuse(QStringLiteral("The console is busy with \"%1\"; wait for its reply.")
                          .arg(a.runningRequest) +
                      meanwhile());
    if (a.captureBusy)
        return refuse(
            QStringLiteral("The cameras are arming or ending their capture; wait for ARMED or "
                           "RECORDED.") +
            meanwhile());
    // While waiting for trigger, a finishing handler does not hold other commands back; they go on
    // to the Auto Run and working checks.
    if (a.handlerFinishing && !a.waitingForTrigger)
        return defer(QStringLiteral("the last request's handler"));
    if (a.autoRun)
        return refuse(
            QStringLiteral("Auto Run is connecting the cameras and arms them next; wait for "
                           "ARMED.") +
            meanwhile());
    if (!a.working.isEmpty())
        return refuse(busyWith(a));
    return {};
}

}  // namespace remote
