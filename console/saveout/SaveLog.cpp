/*
 * Writes save diagnostics to the debug log only while the settings' dbon flag is on. Each helper
 * checks the flag itself, so callers in the save loops need no check of their own.
 */
#include "SaveLog.h"

#include "camera/FrameNumbering.h"
#include "state/DebugLog.h"
#include "state/Settings.h"

namespace saveout {

void LogSave(const char *label, std::int64_t number) {
    if (state::Lumoreg().dbon)
        state::DebugLog(QString::fromLatin1(label) + QString::number(number));
}

void LogSave(const char *line) {
    if (state::Lumoreg().dbon)
        state::DebugLog(QString::fromLatin1(line));
}

void LogFrameBuffers(const camera::SegmentRecord *segment, std::int32_t frame,
                     const char *firstLabel) {
    // Logs nothing when there is no segment.
    if (!segment || !state::Lumoreg().dbon)
        return;
    // The sum is taken in 64 bits, so a large TriggerBuffer plus frame cannot overflow before it
    // is logged.
    LogSave(firstLabel, std::int64_t{segment->TriggerBuffer} + frame);
    LogSave("Adjusted Current Buffer : ", camera::BufferForFrame(*segment, frame));
}

}  // namespace saveout
