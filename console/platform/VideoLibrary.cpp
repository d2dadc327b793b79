/*
 * Counts starts so that nested start and stop pairs change the library's log level only at the
 * outermost pair.
 */
#include "VideoLibrary.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace platform {

namespace {
int g_starts = 0;
}

void VideoLibraryStart() {
    if (g_starts++ == 0)
        av_log_set_level(AV_LOG_ERROR);
}

void VideoLibraryStop() {
    // A stop with no start left does nothing, so the count never goes below zero.
    if (g_starts > 0 && --g_starts == 0)
        av_log_set_level(AV_LOG_INFO);
}

bool VideoLibraryStarted() {
    return g_starts > 0;
}

QString VideoLibraryErrorText(int averror) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

}  // namespace platform
