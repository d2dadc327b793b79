/*
 * Checks a raw recording against a camera in a fixed order and returns the first message that
 * applies: a missing ".BIN", then one shorter than the header's frames need, then a picture size
 * the sensor cannot capture.
 */
#include "RawLoadCheck.h"

namespace saveout {

QString RawRecordingMisfit(const HdcHeader &header, const QString &binName, std::int64_t binBytes,
                           const camera::SensorGeometry &sensor, const QString &cameraName) {
    // A negative size is how the caller reports that the file does not exist.
    if (binBytes < 0)
        return QStringLiteral("The raw file \"%1\" could not be found.").arg(binName);
    const std::int64_t needed = RawFileBytes(header);
    // Only a shortfall is refused; a ".BIN" longer than the header needs passes.
    if (needed < 0 || binBytes < needed)
        return QStringLiteral(
                   "The raw file \"%1\" holds %2 bytes, fewer than the %3 bytes of the "
                   "%4 frames of %5 x %6 its header describes: it is incomplete.")
            .arg(binName)
            .arg(binBytes)
            .arg(needed)
            .arg(header.BufferTotal)
            .arg(header.ImageWidth)
            .arg(header.ImageHeight);
    // The size goes through the same centring and capture rounding a camera applies. If either
    // changes it, the sensor cannot deliver pictures of exactly that size.
    const camera::ImageSize size =
        camera::CapturedSize(camera::CentreWindow(header.ImageWidth, header.ImageHeight, sensor));
    if (size.Width != header.ImageWidth || size.Height != header.ImageHeight)
        return QStringLiteral(
                   "The recording in \"%1\" has pictures of %2 x %3, a size %4 cannot "
                   "capture.")
            .arg(binName)
            .arg(header.ImageWidth)
            .arg(header.ImageHeight)
            .arg(cameraName);
    return {};
}

}  // namespace saveout
