/*
 * Lists every file each kind of save will make, so the overwrite question can name them before
 * anything is written. Image kinds expand into one numbered name per frame, built from SaveNames.
 * The other kinds give a fixed set of companion files derived from the one chosen name.
 */
#include "SaveFiles.h"

#include "SaveNames.h"
#include "StackMetadata.h"

namespace saveout {

namespace {

QStringList sequenceFiles(const QString &base, ImageType type, std::int32_t first,
                          std::int32_t last) {
    QStringList files;
    if (first > last)
        return files;
    // Every name is padded to the digit count of the span: for first -100 and last 50 the span is
    // 150, so each number gets 3 digits.
    const int digits = SequenceDigitCount(first, last);
    const QString extension = ImageExtension(type);
    // The count is worked out in 64 bits, because last - first + 1 can exceed the 32-bit range for
    // extreme frame numbers.
    files.reserve(static_cast<qsizetype>(std::int64_t{last} - first + 1));
    // A 64-bit counter lets the loop end when last is the largest 32-bit value, where a 32-bit
    // counter would overflow instead of passing it.
    for (std::int64_t n = first; n <= last; ++n)
        files << SequenceName(base, static_cast<std::int32_t>(n), digits) + extension;
    return files;
}

}  // namespace

QStringList FilesOfSave(SaveKind kind, const QString &name, std::int32_t first, std::int32_t last) {
    switch (kind) {
        case SaveKind::Avi:
            return {name, InfoTextPathFor(name)};
        case SaveKind::Bmp:
            return sequenceFiles(name, ImageType::Bmp, first, last);
        case SaveKind::Tif:
            return sequenceFiles(name, ImageType::Tif, first, last);
        case SaveKind::Jpg:
            return sequenceFiles(name, ImageType::Jpg, first, last);
        case SaveKind::Raw:
            return {name, HeaderPathFor(name)};
        case SaveKind::TiffStack:
            if (first > last)
                return {};
            return {name, FrameTablePathFor(name), InfoTextPathFor(name)};
    }
    // Reached only for a value outside the enum, which then lists no file.
    return {};
}

}  // namespace saveout
