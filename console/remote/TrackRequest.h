// The arguments of the "track" command, as typed after tarvo-remote:
//   track add --camera N --frame F --x X --y Y [--size S] [--search S]
//   track run --camera N [--from F] [--to T]
//   track export --camera N PATH
//   track clear --camera N
// Options take their value as the next argument or after "=". Numbers are
// checked for their form here; whether they suit the recording (a point
// inside the picture, an odd template smaller than the search box, frames
// of the recording) is the console's to say.
#pragma once

#include <QString>
#include <QStringList>

#include "RemoteRequest.h"

namespace remote {

bool ParseTrack(const QStringList &args, TrackArguments &track, QString &error);

QString TrackActionWord(TrackAction action);

}  // namespace remote
