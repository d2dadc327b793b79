// One save's AVI: the file with its video stream, the stream header and the
// compression-options entry it was opened with. It lives only for one save.
#pragma once

#include <QString>
#include <memory>

#include "AviFile.h"
#include "AviTypes.h"

namespace platform {

struct AviSaveContext {
    QString path;                         // the file the save writes
    std::unique_ptr<AviFile> file;        // empty when the file could not be created,
    AviResult createFailure = AVIERR_OK;  // for this reason,
    int createError = 0;                  // which the system gave as this number

    AviStreamInfo header;
    std::unique_ptr<AviCompressOptions> options;  // allocated per save
};

}  // namespace platform
