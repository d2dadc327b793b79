/*
 * Sends a TimingPlan to a head group by group over its control line, following each group's
 * pauses, notices, error text and failure flags.
 */
#include "TimingWriter.h"

#include "platform/MessageBox.h"
#include "platform/Pause.h"

namespace camera {

namespace {

bool WriteGroup(HeadProtocol &head, const RegisterGroup &group) {
    for (const RegisterWrite &w : group.Writes) {
        // The first refused write ends the group: its remaining writes are not sent, and no pause
        // follows the refused one.
        if (!head.SetRegister(w.Register, w.Value))
            return false;
        platform::Pause(group.PauseAfterEachWriteMs);
    }
    return true;
}

}  // namespace

int WriteTimingPlan(HeadProtocol &head, const TimingPlan &plan, bool dbon) {
    int result = 0;
    for (const RegisterGroup &group : plan.Groups) {
        if (dbon && !group.NoticeBefore.isEmpty())
            platform::ShowInformation(group.NoticeBefore);
        const bool ok = WriteGroup(head, group);
        if (!ok) {
            result = -1;
            if (dbon && !group.ErrorText.isEmpty())
                platform::ShowError(group.ErrorText);
            // A failure that does not abort still lets the later groups go out, but the result
            // stays -1.
            if (group.ReconfigureOnFailure)
                head.ConfigureSerial();
            if (group.AbortOnFailure)
                return -1;
        }
        platform::ProcessEvents();
    }
    return result;
}

}  // namespace camera
