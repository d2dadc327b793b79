/*
 * Guards recordings whose segment has Recorded 1, meaning neither downloaded nor saved.
 * MayOverwriteRecording asks once and stores a Yes in form.Warned; ReleaseRecordingAt then reads
 * that flag to let a snap free such a segment. UnsavedRecordings checks the same condition over
 * every connected camera for the closing question. ForgetRecordingsIfResized clears segments
 * without asking.
 */
#include "UnsavedRecording.h"

#include <QTreeWidget>

#include "camera/TarvoClass.h"
#include "platform/MessageBox.h"
#include "playback/SelectedSegment.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace acquisition {

QString UnsavedRecordingQuestion(GuardedChange change) {
    // A snap has a sentence of its own. The other changes share one sentence with the setting's
    // name inserted, and "this setting" stays when no case replaces it.
    if (change == GuardedChange::Snap)
        return QStringLiteral(
            "The memory Segment has recorded data present which has not been downloaded or "
            "saved, a snap will delete this recording, Do you wish to continue?");
    const char *what = "this setting";
    switch (change) {
        case GuardedChange::FrameRate:
            break;
        case GuardedChange::AreaOfInterest:
            what = "the frame rate";
            break;
        case GuardedChange::Gain:
            what = "the gain";
            break;
        case GuardedChange::Gamma:
            what = "the gamma";
            break;
        case GuardedChange::Snap:
            break;
    }
    return QStringLiteral(
               "The memory Segment has recorded data present which has not been downloaded or "
               "saved, changing ") +
           QString::fromLatin1(what) +
           QStringLiteral(" will delete this recording, Do you wish to continue?");
}

bool MayOverwriteRecording(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                           GuardedChange change) {
    // These three changes are let through once a recovering connection has set MemoryKept; an
    // area-of-interest change or a snap still asks.
    const bool keptMemorySkips = change == GuardedChange::FrameRate ||
                                 change == GuardedChange::Gain || change == GuardedChange::Gamma;
    if (form.MemoryKept && keptMemorySkips)
        return true;
    const camera::SegmentRecord *seg = playback::SelectedSegment(form, cam);
    // No question when Yes was already given, when no segment is selected, or when its recording
    // is not an unsaved one (Recorded other than 1).
    if (form.Warned || !seg || seg->Recorded != 1)
        return true;
    if (!platform::Confirm(UnsavedRecordingQuestion(change), &form,
                           platform::MessageIcon::Information))
        return false;
    form.Warned = true;
    return true;
}

bool ReleaseRecordingAt(window::MainWindowParts &form, camera::TSonOfLumoCam &cam, int buffer) {
    for (camera::SegmentRecord &seg : cam.Segments()) {
        // Only segments whose buffer range holds buffer and that hold anything are handled: for
        // buffer 5, segment 1..10 qualifies and 11..20 is passed over.
        if (buffer < seg.FirstBuffer || buffer > seg.LastBuffer || seg.Recorded == 0)
            continue;
        // An unsaved recording stops the release unless the operator already agreed. Other nonzero
        // states are forgotten without asking.
        if (seg.Recorded == 1 && !form.Warned)
            return false;
        camera::ForgetRecording(seg);
    }
    return true;
}

QStringList UnsavedRecordings(window::MainWindowParts &form) {
    QStringList unsaved;
    // Missing or disconnected cameras are skipped. Segment numbers shown are one-based, so index 0
    // reads "segment 1".
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        const camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (!cam || !cam->Connected)
            continue;
        const std::vector<camera::SegmentRecord> &segments = cam->Memory.Segments;
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (segments[i].Recorded == 1)
                unsaved << row->text(window::NameColumn) + QStringLiteral(" segment ") +
                               QString::number(i + 1);
    }
    return unsaved;
}

QString CloseWithUnsavedRecordingsQuestion(const QStringList &segments) {
    return QStringLiteral(
               "These memory segments hold recordings that have not been downloaded "
               "or saved: ") +
           segments.join(QStringLiteral(", ")) +
           QStringLiteral(
               ".\nAfter closing they are only in the grabber memory, from which \"Recover Data "
               "From Buffer\" can take them back. Do you wish to close anyway?");
}

bool MayCloseWithUnsavedRecordings(window::MainWindowParts &form) {
    const QStringList unsaved = UnsavedRecordings(form);
    // With nothing unsaved, no dialog is shown and closing goes ahead.
    return unsaved.isEmpty() || platform::Confirm(CloseWithUnsavedRecordingsQuestion(unsaved),
                                                  &form, platform::MessageIcon::Warning);
}

void ForgetRecordingsIfResized(camera::TSonOfLumoCam &cam, int oldWidth, int oldHeight) {
    // An unchanged size keeps every segment. Any change in width or height forgets all of them,
    // whatever their state.
    if (cam.ImageWidth == oldWidth && cam.ImageHeight == oldHeight)
        return;
    for (camera::SegmentRecord &seg : cam.Segments())
        camera::ForgetRecording(seg);
}

}  // namespace acquisition
