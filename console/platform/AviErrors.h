// The AVI result codes the console reports (0x80044000 + n: severity bit,
// facility 4) and how failures of the video library map onto them.
#pragma once

#include <cstdint>

namespace platform {

using AviResult = std::uint32_t;

constexpr AviResult AviErrorCode(unsigned n) {
    return 0x80044000u + n;
}

inline constexpr AviResult AVIERR_OK = 0;
inline constexpr AviResult AVIERR_UNSUPPORTED = AviErrorCode(101);
inline constexpr AviResult AVIERR_BADFORMAT = AviErrorCode(102);
inline constexpr AviResult AVIERR_MEMORY = AviErrorCode(103);
inline constexpr AviResult AVIERR_INTERNAL = AviErrorCode(104);
inline constexpr AviResult AVIERR_BADFLAGS = AviErrorCode(105);
inline constexpr AviResult AVIERR_BADPARAM = AviErrorCode(106);
inline constexpr AviResult AVIERR_BADSIZE = AviErrorCode(107);
inline constexpr AviResult AVIERR_BADHANDLE = AviErrorCode(108);
inline constexpr AviResult AVIERR_FILEREAD = AviErrorCode(109);
inline constexpr AviResult AVIERR_FILEWRITE = AviErrorCode(110);
inline constexpr AviResult AVIERR_FILEOPEN = AviErrorCode(111);
inline constexpr AviResult AVIERR_COMPRESSOR = AviErrorCode(112);
inline constexpr AviResult AVIERR_NOCOMPRESSOR = AviErrorCode(113);
inline constexpr AviResult AVIERR_READONLY = AviErrorCode(114);
inline constexpr AviResult AVIERR_NODATA = AviErrorCode(115);
inline constexpr AviResult AVIERR_BUFFERTOOSMALL = AviErrorCode(116);
inline constexpr AviResult AVIERR_CANTCOMPRESS = AviErrorCode(117);
inline constexpr AviResult AVIERR_USERABORT = AviErrorCode(198);
inline constexpr AviResult AVIERR_ERROR = AviErrorCode(199);

// "AVIERR_FILEWRITE" for a code of the table, nullptr for any other code.
const char *AviErrorName(AviResult code);

// The step of writing a video file a failure happened in; the same library
// error means different things in different steps.
enum class AviStep { OpenFile, CreateStream, MakeCompressed, SetFormat, Write, Close };

// The AVI code nearest to a negative FFmpeg error (AVERROR) in a step; 0
// for results that are not errors.
AviResult AviResultFromFfmpeg(AviStep step, int averror);

// Write errors of the file itself (disk full, input/output error), as
// opposed to a codec refusing the frames.
bool IsAviFileError(AviResult code);

}  // namespace platform
