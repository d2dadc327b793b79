/*
 * Turns AVI result codes into their names and maps FFmpeg error values onto those codes.
 * AviResultFromFfmpeg tries FFmpeg's own error tags first. Failing that, it unwraps the system
 * error number inside the AVERROR through fromSystemError, and as a last resort it falls back
 * according to the writing step. The step matters because one error means different things at
 * different stages: ENOSPC while opening counts as an open failure, but as a write failure
 * anywhere else. IsAviFileError then sorts the resulting codes into faults of the file itself and
 * everything else.
 */
#include "AviErrors.h"

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>

namespace platform {

// Covers exactly the named error constants; AVIERR_OK (0) and any other value fall to the default
// and yield nullptr.
const char *AviErrorName(AviResult code) {
    switch (code) {
        case AVIERR_UNSUPPORTED:
            return "AVIERR_UNSUPPORTED";
        case AVIERR_BADFORMAT:
            return "AVIERR_BADFORMAT";
        case AVIERR_MEMORY:
            return "AVIERR_MEMORY";
        case AVIERR_INTERNAL:
            return "AVIERR_INTERNAL";
        case AVIERR_BADFLAGS:
            return "AVIERR_BADFLAGS";
        case AVIERR_BADPARAM:
            return "AVIERR_BADPARAM";
        case AVIERR_BADSIZE:
            return "AVIERR_BADSIZE";
        case AVIERR_BADHANDLE:
            return "AVIERR_BADHANDLE";
        case AVIERR_FILEREAD:
            return "AVIERR_FILEREAD";
        case AVIERR_FILEWRITE:
            return "AVIERR_FILEWRITE";
        case AVIERR_FILEOPEN:
            return "AVIERR_FILEOPEN";
        case AVIERR_COMPRESSOR:
            return "AVIERR_COMPRESSOR";
        case AVIERR_NOCOMPRESSOR:
            return "AVIERR_NOCOMPRESSOR";
        case AVIERR_READONLY:
            return "AVIERR_READONLY";
        case AVIERR_NODATA:
            return "AVIERR_NODATA";
        case AVIERR_BUFFERTOOSMALL:
            return "AVIERR_BUFFERTOOSMALL";
        case AVIERR_CANTCOMPRESS:
            return "AVIERR_CANTCOMPRESS";
        case AVIERR_USERABORT:
            return "AVIERR_USERABORT";
        case AVIERR_ERROR:
            return "AVIERR_ERROR";
        default:
            return nullptr;
    }
}

namespace {

// Errors of the operating system, the same in every step but opening.
AviResult fromSystemError(AviStep step, int error) {
    // Returns 0 for an error number it does not list, and the caller takes that as "not a system
    // error" and moves on to the step fallback.
    switch (error) {
        case ENOMEM:
            return AVIERR_MEMORY;
        case EROFS:
            return AVIERR_READONLY;
        case EACCES:
        case EPERM:
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EEXIST:
        case ETXTBSY:
        case EMFILE:
        case ENFILE:
            return AVIERR_FILEOPEN;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO:
        case EPIPE:
            // Running out of space or an input/output error while the file is being opened is
            // reported as an open failure, and as a write failure in every later step.
            return step == AviStep::OpenFile ? AVIERR_FILEOPEN : AVIERR_FILEWRITE;
        case ENOSYS:
        case EOPNOTSUPP:
            return AVIERR_UNSUPPORTED;
        case ERANGE:
        case E2BIG:
        case EOVERFLOW:
            return AVIERR_BADSIZE;
        case EINVAL:
            // The library's answer to parameters it cannot use: while the
            // compressor is chosen or opened that is the frame format,
            // elsewhere a bad argument.
            return step == AviStep::SetFormat || step == AviStep::MakeCompressed ? AVIERR_BADFORMAT
                                                                                 : AVIERR_BADPARAM;
        default:
            return 0;
    }
}

}  // namespace

AviResult AviResultFromFfmpeg(AviStep step, int averror) {
    // Every non-negative value counts as success, not just 0.
    if (averror >= 0)
        return AVIERR_OK;
    switch (averror) {
        case AVERROR_ENCODER_NOT_FOUND:
            return AVIERR_NOCOMPRESSOR;
        case AVERROR_MUXER_NOT_FOUND:
        case AVERROR_PROTOCOL_NOT_FOUND:
        case AVERROR_PATCHWELCOME:
        case AVERROR_OPTION_NOT_FOUND:
            return AVIERR_UNSUPPORTED;
        case AVERROR_INVALIDDATA:
            return AVIERR_BADFORMAT;
        case AVERROR_BUG:
        case AVERROR_BUG2:
            return AVIERR_INTERNAL;
        case AVERROR_EXIT:
            return AVIERR_USERABORT;
        case AVERROR_EXTERNAL:
            return AVIERR_COMPRESSOR;
        case AVERROR_BUFFER_TOO_SMALL:
            return AVIERR_BUFFERTOOSMALL;
        case AVERROR_EOF:
            return AVIERR_NODATA;
        default:
            break;
    }
    // AVUNERROR strips the sign: AVERROR(ENOSPC) in the Write step becomes ENOSPC, which maps to
    // AVIERR_FILEWRITE, and IsAviFileError is true for that.
    if (const AviResult code = fromSystemError(step, AVUNERROR(averror)))
        return code;
    // Whatever else goes wrong while compressing is the compressor's refusal.
    if (step == AviStep::MakeCompressed || step == AviStep::SetFormat || step == AviStep::Write)
        return AVIERR_CANTCOMPRESS;
    return AVIERR_ERROR;
}

// Only these three codes count as file errors; AVIERR_FILEREAD and the codec codes do not.
bool IsAviFileError(AviResult code) {
    return code == AVIERR_FILEWRITE || code == AVIERR_FILEOPEN || code == AVIERR_READONLY;
}

}  // namespace platform
