#include "UnsavedRecording.h"

#include "camera/TarvoClass.h"
#include "platform/MessageBox.h"
#include "playback/SelectedSegment.h"
#include "window/MainWindowParts.h"

namespace acquisition {

QString UnsavedRecordingQuestion(GuardedChange change) {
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
    }
    return QStringLiteral(
               "The memory Segment has recorded data present which has not been downloaded or "
               "saved, changing ") +
           QString::fromLatin1(what) +
           QStringLiteral(" will delete this recording, Do you wish to continue?");
}

bool MayOverwriteRecording(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                           GuardedChange change) {
    if (form.MemoryKept && change != GuardedChange::AreaOfInterest)
        return true;
    const camera::SegmentRecord *seg = playback::SelectedSegment(form, cam);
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
        if (buffer < seg.FirstBuffer || buffer > seg.LastBuffer || seg.Recorded == 0)
            continue;
        if (seg.Recorded == 1 && !form.Warned)
            return false;
        seg.Recorded = 0;
    }
    return true;
}

void ForgetRecordingsIfResized(camera::TSonOfLumoCam &cam, int oldWidth, int oldHeight) {
    if (cam.ImageWidth == oldWidth && cam.ImageHeight == oldHeight)
        return;
    for (camera::SegmentRecord &seg : cam.Segments())
        seg.Recorded = 0;
}

}  // namespace acquisition
