// The pictures of the play controls and of the play indicator, drawn.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace playback {

enum class PlayButtonPicture {
    Rewind,
    StepBack,
    PlayBack,
    Play,
    StepForward,
    End,
    MarkIn,
    MarkOut
};
QIcon PlayButtonIcon(PlayButtonPicture which);

// The play indicator playimage: stopped, playing forwards or backwards,
// looping forwards or backwards.
enum class PlayIndicator { NoPlay, PlayForwards, PlayBackwards, LoopForwards, LoopBackwards };
QPixmap PlayIndicatorPicture(PlayIndicator which);
// The picture's name as the design calls it ("noplayimage", "Playfimage",
// "playbimage", "loopfImage", "loopbImage").
QString PlayIndicatorName(PlayIndicator which);

}  // namespace playback
