// The diagnostic log lines of the save loops (written while dbon is on).
#pragma once

#include <QString>
#include <cstdint>

namespace camera {
struct SegmentRecord;
}

namespace saveout {

// "label" followed by the number.
void LogSave(const char *label, std::int64_t number);
void LogSave(const char *line);

// The frame's buffer lines: firstLabel + TriggerBuffer + frame (before the
// wrap), then "Adjusted Current Buffer : " and the buffer that holds it.
void LogFrameBuffers(const camera::SegmentRecord *segment, std::int32_t frame,
                     const char *firstLabel);

}  // namespace saveout
