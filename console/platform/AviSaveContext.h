// One save's AVI: the file with its video stream, the stream header and the
// compression-options entry it was opened with. It lives only for one save.
#pragma once

#include <memory>

#include "AviFile.h"
#include "AviTypes.h"

namespace platform {

struct AviSaveContext {
    std::unique_ptr<AviFile> file;  // empty when the file could not be created
    AviStreamInfo header;
    std::unique_ptr<AviCompressOptions> options;  // allocated per save
};

}  // namespace platform
