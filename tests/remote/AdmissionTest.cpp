// Which requests run while the window is busy with what.
#include <gtest/gtest.h>

#include "remote/Admission.h"

using namespace remote;

namespace {

// Each function below builds one ConsoleActivity as the window would report it. idle is the
// default-constructed one, with no dialog, request, save or run in progress.
ConsoleActivity idle() {
    return {};
}
// An operator's dialog, identified by its title, which a refusal quotes.
ConsoleActivity dialogOpen() {
    ConsoleActivity a;
    a.dialog = "Save Left";
    return a;
}
// A save started by a remote request: runningRequest names the request, and working and
// workingUntil say what the window waits for, which reasons may quote.
ConsoleActivity savingRemotely() {
    ConsoleActivity a;
    a.runningRequest = "save";
    a.saving = true;
    a.working = "Cam1 reads SAVING";
    a.workingUntil = "Ready";
    return a;
}
// A remote set in progress. saving stays false here, so quit waits on the "set" request itself.
ConsoleActivity settingRemotely() {
    ConsoleActivity a;
    a.runningRequest = "set";
    a.working = "Cam1 reads BUSY";
    a.workingUntil = "Ready";
    return a;
}
// Auto Run while it connects: there is no runningRequest, so what stands in the way is the run
// itself.
ConsoleActivity autoRunConnecting() {
    ConsoleActivity a;
    a.autoRun = true;
    a.working = "the cameras are connecting";
    a.workingUntil = "Ready";
    return a;
}
// Auto Run after connecting and before arming: it has no working text, yet set and connect are
// still refused until ARMED.
ConsoleActivity autoRunAfterConnecting() {
    ConsoleActivity a;
    a.autoRun = true;
    return a;
}
// The operator reprograms the cameras: working text with no runningRequest, so refusals point to
// workingUntil ("wait for Ready").
ConsoleActivity operatorReprogramming() {
    ConsoleActivity a;
    a.working = "Cam1 reads BUSY";
    a.workingUntil = "Ready";
    return a;
}
// A remote arm in progress: captureBusy together with a running request, where only stop and quit
// run.
ConsoleActivity armingRemotely() {
    ConsoleActivity a;
    a.runningRequest = "arm";
    a.captureBusy = true;
    a.working = "a command is running";
    return a;
}
// The operator's own arming: captureBusy with nothing else set, which refuses trigger but runs
// stop.
ConsoleActivity arming() {
    ConsoleActivity a;
    a.captureBusy = true;
    return a;
}
// The arm's handler is still returning but the cameras already wait for a trigger, so trigger and
// view run.
ConsoleActivity armedAfterRemoteArm() {
    ConsoleActivity a;
    a.handlerFinishing = true;
    a.waitingForTrigger = true;
    return a;
}
// The handler is still returning after the recording: save waits until it has returned rather than
// being refused, while status runs.
ConsoleActivity remoteArmUnwinding() {
    ConsoleActivity a;
    a.handlerFinishing = true;
    return a;
}
// An operator's save: saving with working text and no runningRequest. Stop waits for the save to
// be cancelled, and a second save is refused.
ConsoleActivity operatorSaving() {
    ConsoleActivity a;
    a.saving = true;
    a.working = "Save Progress Cam1 Segment 1";
    return a;
}

// One row of the table: a label that also becomes the test name, a function that builds the
// activity, the command, the expected admission, and a text the reason must contain.
struct Case {
    const char *what;
    ConsoleActivity (*activity)();
    Command command;
    Admission expected;
    // An empty reasonPart is contained in every reason, so rows without one check only the
    // admission.
    const char *reasonPart = "";
};

class AdmissionTable : public ::testing::TestWithParam<Case> {};

TEST_P(AdmissionTable, DecidesAsTheRulesSay) {
    const Case &c = GetParam();
    // The activity is built fresh for each row by calling the stored function.
    const AdmissionDecision d = Admit(c.command, c.activity());
    EXPECT_EQ(d.admission, c.expected) << c.what << ": " << d.reason.toStdString();
    EXPECT_TRUE(d.reason.contains(QString::fromUtf8(c.reasonPart))) << d.reason.toStdString();
    // A refusal says why; so does a request that waits (what is in its way).
    EXPECT_EQ(d.admission != Admission::Run, !d.reason.isEmpty()) << c.what;
}

// The rows are grouped by what the window is busy with. The lambda at the end turns each label
// into a test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, AdmissionTable,
    ::testing::Values(
        Case{"idle runs anything", idle, Command::Save, Admission::Run},
        Case{"an operator's dialog refuses even status", dialogOpen, Command::Status,
             Admission::Refuse, "dialog open (\"Save Left\")"},
        Case{"an operator's dialog refuses stop", dialogOpen, Command::Stop, Admission::Refuse,
             "answered at the console"},
        Case{"status while a remote save runs", savingRemotely, Command::Status, Admission::Run},
        Case{"wait while a remote save runs", savingRemotely, Command::Wait, Admission::Run},
        Case{"connect while a remote save runs", savingRemotely, Command::Connect,
             Admission::Refuse, "busy with \"save\""},
        Case{"segments while a remote save runs", savingRemotely, Command::Segments,
             Admission::Run},
        Case{"a busy refusal says what to wait for", settingRemotely, Command::View,
             Admission::Refuse, "wait for its reply"},
        // Stop and quit are never refused as busy: they wait for what is in
        // their way (a save being cancelled first).
        Case{"stop while a remote save runs", savingRemotely, Command::Stop, Admission::Defer,
             "the save being cancelled"},
        Case{"quit while a remote setting is applied", settingRemotely, Command::Quit,
             Admission::Defer, "\"set\""},
        Case{"stop while the operator reprograms the cameras", operatorReprogramming, Command::Stop,
             Admission::Defer, "Cam1 reads BUSY"},
        Case{"a view while the operator reprograms the cameras", operatorReprogramming,
             Command::View, Admission::Refuse, "wait for Ready"},
        Case{"connect while Auto Run connects", autoRunConnecting, Command::Connect,
             Admission::Refuse,
             "Auto Run is connecting the cameras and arms them next; wait for "
             "ARMED"},
        Case{"a frame rate while Auto Run is about to arm", autoRunAfterConnecting, Command::Set,
             Admission::Refuse, "wait for ARMED"},
        Case{"stop while Auto Run connects", autoRunConnecting, Command::Stop, Admission::Defer,
             "Auto Run"},
        Case{"quit while Auto Run is about to arm", autoRunAfterConnecting, Command::Quit,
             Admission::Defer, "Auto Run"},
        Case{"status while Auto Run connects", autoRunConnecting, Command::Status, Admission::Run},
        Case{"stop when nothing runs", idle, Command::Stop, Admission::Run},
        Case{"stop while a remote arm arms", armingRemotely, Command::Stop, Admission::Run},
        Case{"quit while a remote arm arms", armingRemotely, Command::Quit, Admission::Run},
        Case{"view while a remote arm arms", armingRemotely, Command::View, Admission::Refuse,
             "stop and quit"},
        Case{"trigger while the operator's arming runs", arming, Command::Trigger,
             Admission::Refuse, "arming"},
        Case{"stop while the operator's arming runs", arming, Command::Stop, Admission::Run},
        Case{"trigger when armed by a remote arm", armedAfterRemoteArm, Command::Trigger,
             Admission::Run},
        Case{"view when armed by a remote arm", armedAfterRemoteArm, Command::View, Admission::Run},
        Case{"save right after a remote recording, its handler finishing", remoteArmUnwinding,
             Command::Save, Admission::Defer},
        Case{"status right after a remote recording", remoteArmUnwinding, Command::Status,
             Admission::Run},
        Case{"save while the operator saves", operatorSaving, Command::Save, Admission::Refuse,
             "busy (Save Progress"},
        Case{"stop while the operator saves", operatorSaving, Command::Stop, Admission::Defer,
             "cancelled"},
        Case{"status while the operator saves", operatorSaving, Command::Status, Admission::Run}),
    [](const auto &info) {
        // Test parameter names may hold only letters, digits and underscores, so every other
        // character, spaces and quotes included, becomes '_'. The labels must therefore stay
        // distinct after this mapping.
        std::string name = info.param.what;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

}  // namespace
