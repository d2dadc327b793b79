#include "Admission.h"

namespace remote {

namespace {

AdmissionDecision refuse(const QString &reason) {
    return {Admission::Refuse, reason};
}

bool stopsCapture(Command c) {
    return c == Command::Stop || c == Command::Quit;
}

}  // namespace

AdmissionDecision Admit(Command command, const ConsoleActivity &a) {
    if (!a.dialog.isEmpty())
        return refuse(
            QStringLiteral("The console has a dialog open (\"%1\"); it must be answered at the "
                           "console first.")
                .arg(a.dialog));
    if (command == Command::Status || command == Command::Wait)
        return {};
    if (!a.runningRequest.isEmpty()) {
        if (a.captureBusy && stopsCapture(command))
            return {};
        return refuse(QStringLiteral("The console is busy with \"%1\"; only status and wait%2 are "
                                     "answered until it ends.")
                          .arg(a.runningRequest,
                               a.captureBusy ? QStringLiteral(", stop and quit") : QString()));
    }
    if (a.captureBusy) {
        if (stopsCapture(command))
            return {};
        return refuse(
            QStringLiteral("The cameras are arming or ending their capture; only status, wait, "
                           "stop and quit are answered until they are armed or recorded."));
    }
    if (a.handlerFinishing && !a.waitingForTrigger)
        return {Admission::Defer, {}};
    if (!a.working.isEmpty())
        return refuse(QStringLiteral("The console is busy (%1); only status and wait are "
                                     "answered until it ends.")
                          .arg(a.working));
    return {};
}

}  // namespace remote
