// Whether a raw recording read from its header can be loaded into a camera:
// the ".BIN" file must hold every frame the header names, and the camera's
// sensor must capture pictures of the recording's size.
#pragma once

#include <QString>
#include <cstdint>

#include "RawHeader.h"
#include "camera/SensorWindow.h"

namespace saveout {

// binBytes: the size of the ".BIN" file, negative when there is none. Empty
// when the recording fits; otherwise the message saying why it does not,
// naming the file and the camera.
QString RawRecordingMisfit(const HdcHeader &header, const QString &binName, std::int64_t binBytes,
                           const camera::SensorGeometry &sensor, const QString &cameraName);

}  // namespace saveout
