// The AVI reader on arbitrary bytes, written to a file as an opened video
// would be. Properties:
//  - opening never faults; a file opened has a frame size and at least one
//    frame (fewer than its header gives when it ends early), a refused one
//    says why;
//  - every frame fetched (in order, backwards and by jumps) is either a
//    picture of exactly the video's size in 24 bits, or refused with a
//    reason while the picture handed in stays untouched;
//  - asking for a frame outside the video is refused.
#include <unistd.h>
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/AviReader.h"
#include "platform/VideoLibrary.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

QString scratchFile() {
    static const QString path = [] {
        char name[] = "/tmp/tarvo-fuzz-avi-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return QString::fromLocal8Bit(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const bool quiet = (platform::VideoLibraryStart(), true);
    (void)quiet;
    const QString path = scratchFile();
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    if (!written)
        return 0;

    QString error;
    auto reader = platform::AviReader::Open(path, &error);
    if (!reader) {
        check(!error.isEmpty());
        return 0;
    }
    check(reader->width() > 0 && reader->height() > 0 && reader->frameCount() >= 1);
    // A file that ends early holds fewer frames than its header gives.
    check(!reader->endsEarly() || reader->frameCount() < reader->framesAnnounced());
    // Large pictures are not decoded: the harness looks for faults, not at
    // memory use.
    if (std::int64_t{reader->width()} * reader->height() > 4096 * 4096)
        return 0;
    const int count = reader->frameCount();
    const int last = count - 1;
    const int order[] = {0, 1, 2, last, last - 1, count / 2, 1, 0, -1, count};
    for (int n : order) {
        QImage picture(1, 1, QImage::Format_RGB32);
        const QImage before = picture;
        QString why;
        if (reader->ReadFrame(n, picture, &why)) {
            check(n >= 0 && n < count);
            check(picture.size() == QSize(reader->width(), reader->height()));
            check(picture.format() == QImage::Format_BGR888);
        } else {
            check(!why.isEmpty());
            check(picture.size() == before.size() && picture.format() == before.format());
        }
    }
    return 0;
}
