// Notes for values the console sets other than the operator asked: the
// shutter kept within one frame period, a window size snapped to what the
// sensor takes. The record settings show the note beside the values, so a
// changed value never passes unseen.
#pragma once

#include <QSize>
#include <QString>

namespace acquisition {

// The shutter entry asked for ("1/500", "Custom 5000us") gives way to
// "1/<frameRate>" when its exposure is longer than one frame. Empty when
// the asked shutter (per second) is at least the frame rate.
QString ShutterLimitedNote(const QString &askedEntry, int askedShutter, int frameRate);

// The size asked for against the size the sensor window took. Empty when
// they are the same.
QString SizeAdjustedNote(QSize asked, QSize taken);

}  // namespace acquisition
