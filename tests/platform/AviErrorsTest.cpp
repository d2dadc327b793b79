// The AVI result codes: their names, and which code each failure of the
// video library becomes.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>

#include "platform/AviErrors.h"

using namespace platform;

namespace {

TEST(AviErrorNames, EveryCodeOfTheTableHasItsName) {
    // n is the offset added to 0x80044000 to form each code.
    const struct {
        unsigned n;
        const char *name;
    } table[] = {
        {101, "AVIERR_UNSUPPORTED"},    {102, "AVIERR_BADFORMAT"},    {103, "AVIERR_MEMORY"},
        {104, "AVIERR_INTERNAL"},       {105, "AVIERR_BADFLAGS"},     {106, "AVIERR_BADPARAM"},
        {107, "AVIERR_BADSIZE"},        {108, "AVIERR_BADHANDLE"},    {109, "AVIERR_FILEREAD"},
        {110, "AVIERR_FILEWRITE"},      {111, "AVIERR_FILEOPEN"},     {112, "AVIERR_COMPRESSOR"},
        {113, "AVIERR_NOCOMPRESSOR"},   {114, "AVIERR_READONLY"},     {115, "AVIERR_NODATA"},
        {116, "AVIERR_BUFFERTOOSMALL"}, {117, "AVIERR_CANTCOMPRESS"}, {198, "AVIERR_USERABORT"},
        {199, "AVIERR_ERROR"},
    };
    for (const auto &row : table) {
        const char *name = AviErrorName(0x80044000u + row.n);
        ASSERT_NE(name, nullptr) << row.n;
        EXPECT_STREQ(name, row.name);
    }
}

TEST(AviErrorNames, OtherCodesHaveNone) {
    // Read as offsets from 0x80044000, these are 0 and 100, just below 101, then 118, just past
    // 117, then 197 and 200, on each side of 198 and 199; 0x00044065 is offset 101 with the top
    // bit cleared.
    for (AviResult code : {0u, 0x80044000u, 0x80044064u, 0x80044076u, 0x800440C5u, 0x800440C8u,
                           0x80004005u, 0x00044065u})
        EXPECT_EQ(AviErrorName(code), nullptr) << std::hex << code;
}

TEST(AviErrorMapping, LibraryFailuresBecomeTheNearestCode) {
    const struct {
        // The step matters: ENOSPC gives FILEOPEN while opening but FILEWRITE while writing or
        // closing, and EINVAL gives BADFORMAT at SetFormat or MakeCompressed but BADPARAM at Write
        // or CreateStream.
        AviStep step;
        // AVERROR(e) is FFmpeg's negated errno, so 0 and the positive 17 are not failures and both
        // map to AVIERR_OK.
        int averror;
        // EDOM shows the fallback: it gives CANTCOMPRESS at SetFormat and Write, but the generic
        // AVIERR_ERROR at Close, the same as AVERROR_UNKNOWN.
        AviResult expected;
    } table[] = {
        {AviStep::Write, 0, AVIERR_OK},
        {AviStep::Write, 17, AVIERR_OK},
        // Files.
        {AviStep::OpenFile, AVERROR(ENOENT), AVIERR_FILEOPEN},
        {AviStep::OpenFile, AVERROR(EACCES), AVIERR_FILEOPEN},
        {AviStep::OpenFile, AVERROR(EISDIR), AVIERR_FILEOPEN},
        {AviStep::OpenFile, AVERROR(ENOSPC), AVIERR_FILEOPEN},
        {AviStep::OpenFile, AVERROR(EROFS), AVIERR_READONLY},
        {AviStep::Write, AVERROR(ENOSPC), AVIERR_FILEWRITE},
        {AviStep::Write, AVERROR(EDQUOT), AVIERR_FILEWRITE},
        {AviStep::Write, AVERROR(EFBIG), AVIERR_FILEWRITE},
        {AviStep::Write, AVERROR(EIO), AVIERR_FILEWRITE},
        {AviStep::Close, AVERROR(ENOSPC), AVIERR_FILEWRITE},
        {AviStep::Close, AVERROR(EIO), AVIERR_FILEWRITE},
        // Memory, sizes, parameters.
        {AviStep::SetFormat, AVERROR(ENOMEM), AVIERR_MEMORY},
        {AviStep::Write, AVERROR(ERANGE), AVIERR_BADSIZE},
        {AviStep::SetFormat, AVERROR(EINVAL), AVIERR_BADFORMAT},
        {AviStep::MakeCompressed, AVERROR(EINVAL), AVIERR_BADFORMAT},
        {AviStep::Write, AVERROR(EINVAL), AVIERR_BADPARAM},
        {AviStep::CreateStream, AVERROR(EINVAL), AVIERR_BADPARAM},
        {AviStep::Write, AVERROR_BUFFER_TOO_SMALL, AVIERR_BUFFERTOOSMALL},
        // Compressors.
        {AviStep::MakeCompressed, AVERROR_ENCODER_NOT_FOUND, AVIERR_NOCOMPRESSOR},
        {AviStep::SetFormat, AVERROR_EXTERNAL, AVIERR_COMPRESSOR},
        {AviStep::Write, AVERROR_INVALIDDATA, AVIERR_BADFORMAT},
        {AviStep::SetFormat, AVERROR(EDOM), AVIERR_CANTCOMPRESS},
        {AviStep::Write, AVERROR(EDOM), AVIERR_CANTCOMPRESS},
        {AviStep::SetFormat, AVERROR_PATCHWELCOME, AVIERR_UNSUPPORTED},
        {AviStep::CreateStream, AVERROR_MUXER_NOT_FOUND, AVIERR_UNSUPPORTED},
        {AviStep::SetFormat, AVERROR(ENOSYS), AVIERR_UNSUPPORTED},
        // The rest.
        {AviStep::Write, AVERROR_BUG, AVIERR_INTERNAL},
        {AviStep::Write, AVERROR_EXIT, AVIERR_USERABORT},
        {AviStep::Close, AVERROR_EOF, AVIERR_NODATA},
        {AviStep::Close, AVERROR(EDOM), AVIERR_ERROR},
        {AviStep::CreateStream, AVERROR_UNKNOWN, AVIERR_ERROR},
    };
    // EXPECT rather than ASSERT, so every mismatching row is reported; the step is printed as an
    // int because AviStep is a scoped enum.
    for (const auto &row : table)
        EXPECT_EQ(AviResultFromFfmpeg(row.step, row.averror), row.expected)
            << "step " << static_cast<int>(row.step) << ", error " << row.averror;
}

TEST(AviErrorMapping, FileErrorsAreTheOnesOfTheFileItself) {
    // Only the codes about the file on disk count as file errors; the compression and format
    // failures and OK do not.
    EXPECT_TRUE(IsAviFileError(AVIERR_FILEWRITE));
    EXPECT_TRUE(IsAviFileError(AVIERR_FILEOPEN));
    EXPECT_TRUE(IsAviFileError(AVIERR_READONLY));
    EXPECT_FALSE(IsAviFileError(AVIERR_CANTCOMPRESS));
    EXPECT_FALSE(IsAviFileError(AVIERR_BADFORMAT));
    EXPECT_FALSE(IsAviFileError(AVIERR_OK));
}

}  // namespace
