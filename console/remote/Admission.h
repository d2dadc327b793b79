// Whether a request may run now. The console's handlers run in the window's
// thread and several of them wait in loops that keep processing window
// events (arming, the wait for the trigger, saves, pauses between steps), so
// a request can arrive while a handler is half-way. A request runs now, is
// refused at once with the reason and what to wait for, or waits (bounded
// by its own time limit) for the handler in its way to end. The rules, in
// order:
//  1. While an operator's dialog or message box is open, every request is
//     refused: the operator answers it first.
//  2. status, segments and wait are always answered: they change nothing.
//  3. stop and quit are never refused as busy: they run at once while the
//     cameras arm, are armed or end their capture, and while nothing else
//     runs; otherwise (a save, a connection, a setting being applied, Auto
//     Run on its way to arming) they wait for that to end, a save being
//     cancelled first.
//  4. While a remote request's handler runs and has not been answered yet,
//     the rest is refused as busy.
//  5. While the cameras arm, or the capture ends after the trigger, the
//     rest is refused.
//  6. While an answered remote handler is still finishing (its loop returns
//     to the window), a request waits for it and then runs.
//  7. While Auto Run connects the cameras and has not begun to arm them,
//     the rest is refused: the cameras are about to be armed.
//  8. While the console works on something of its own (busy cursor, a row
//     reading BUSY, SAVING, Connecting... or Initialising..., a progress
//     window), the rest is refused as busy.
//  9. Otherwise the request runs, also while armed cameras wait for the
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
    bool autoRun = false;            // Auto Run connects the cameras and arms them next
    bool saving = false;             // a save runs that Cancel Save can stop
    QString working;                 // what the console is busy with; empty: nothing
    QString workingUntil;            // the state that ends it ("Ready"); empty: none to name
};

enum class Admission { Run, Defer, Refuse };

struct AdmissionDecision {
    Admission admission = Admission::Run;
    QString reason;  // why it is refused, or what it waits for
};

AdmissionDecision Admit(Command command, const ConsoleActivity &activity);

// Whether the command only reports and changes nothing.
bool OnlyReports(Command command);

}  // namespace remote
