/*
 * Builds notes for values the console changed. Each one is empty when nothing changed, so the
 * caller shows a note only when there is text.
 */
#include "AdjustedValues.h"

namespace acquisition {

QString ShutterLimitedNote(const QString &askedEntry, int askedShutter, int frameRate) {
    // At 1000 fps, an asked 1/500 gives a note that 1/1000 is used, while an asked 1/2000 gives no
    // note.
    if (askedShutter >= frameRate || frameRate <= 0)
        return {};
    return QStringLiteral("Shutter %1 is longer than one frame at %2 fps: 1/%2 is used.")
        .arg(askedEntry)
        .arg(frameRate);
}

QString SizeAdjustedNote(QSize asked, QSize taken) {
    if (asked == taken)
        return {};
    return QStringLiteral("Size %1 x %2 asked; the sensor takes %3 x %4.")
        .arg(asked.width())
        .arg(asked.height())
        .arg(taken.width())
        .arg(taken.height());
}

}  // namespace acquisition
