// Start and stop of the video-file library (FFmpeg). Start quietens the
// library's own console chatter so errors reach the user through the
// console's messages instead; Stop is its counterpart at program end.
#pragma once

#include <QString>

namespace platform {

void VideoLibraryStart();
void VideoLibraryStop();
bool VideoLibraryStarted();
// The library's own words for one of its error codes (AVERROR).
QString VideoLibraryErrorText(int averror);

}  // namespace platform
