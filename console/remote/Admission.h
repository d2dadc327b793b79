// Whether a request may run now. The console's handlers run in the window's
// thread and several of them wait in loops that keep processing window
// events (arming, the wait for the trigger, saves, pauses between steps), so
// a request can arrive while a handler is half-way. The rules, in order:
//  1. While an operator's dialog or message box is open, every request is
//     refused: the operator answers it first.
//  2. status and wait are always answered: they change nothing.
//  3. While a remote request's handler runs and has not been answered yet,
//     only stop and quit run besides (while the cameras arm); the rest is
//     refused as busy.
//  4. While the cameras arm, or the capture ends after the trigger, only
//     stop and quit run.
//  5. While an answered remote handler is still finishing (its loop returns
//     to the window), a request waits for it and then runs.
//  6. While the console works on something of its own (busy cursor, a row
//     reading BUSY, SAVING, Connecting... or Initialising..., a progress
//     window), the rest is refused as busy.
//  7. Otherwise the request runs, also while armed cameras wait for the
//     trigger: the window is usable then, as for the operator.
#pragma once

#include <QString>

#include "RemoteRequest.h"

namespace remote {

struct ConsoleActivity {
    QString dialog;                 // caption or text of an operator's open dialog; empty: none
    QString runningRequest;         // the unanswered remote request whose handler runs; empty: none
    bool handlerFinishing = false;  // an answered remote handler has not returned yet
    bool captureBusy = false;       // the cameras arm, or a capture ends after the trigger
    bool waitingForTrigger = false;  // the cameras are armed and ready
    QString working;                 // what the console is busy with; empty: nothing
};

enum class Admission { Run, Defer, Refuse };

struct AdmissionDecision {
    Admission admission = Admission::Run;
    QString reason;  // why it is refused
};

AdmissionDecision Admit(Command command, const ConsoleActivity &activity);

}  // namespace remote
