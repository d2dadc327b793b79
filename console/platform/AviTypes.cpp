/*
 * Builds the frame format the AVI writer records from a Qt image. 24-bit BGR images map directly,
 * while 8-bit images carry a colour table: either the image's own or a generated 256-level grey
 * ramp.
 */
#include "AviTypes.h"

namespace platform {

std::vector<QRgb> GreyColorTable() {
    std::vector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    return table;
}

bool FrameFormatOf(const QImage &bitmap, AviFrameFormat &format, QString *reason) {
    auto fail = [&](const char *why) {
        if (reason)
            *reason = QString::fromLatin1(why);
        return false;
    };
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return fail("The frame bitmap is empty.");
    AviFrameFormat f;
    f.width = bitmap.width();
    f.height = bitmap.height();
    switch (bitmap.format()) {
        case QImage::Format_BGR888:
            f.bitCount = 24;
            break;
        case QImage::Format_Indexed8: {
            const QList<QRgb> table = bitmap.colorTable();
            // An 8-bit frame needs a table of 1 to 256 entries, so an indexed image outside that
            // range is refused.
            if (table.isEmpty() || table.size() > 256)
                return fail("The frame bitmap has no usable colour table.");
            f.bitCount = 8;
            f.colorTable.assign(table.begin(), table.end());
            break;
        }
        case QImage::Format_Grayscale8:
            f.bitCount = 8;
            f.colorTable = GreyColorTable();
            break;
        default:
            return fail("The frame bitmap is neither 24-bit colour nor 8-bit.");
    }
    // format is written only on success, so a failed call leaves the caller's value as it was.
    format = std::move(f);
    return true;
}

}  // namespace platform
