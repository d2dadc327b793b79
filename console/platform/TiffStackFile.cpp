/*
 * Writes a fixed-size stack of uncompressed pages through libtiff's client I/O, with TiffStackIo
 * in place of the file so that every page's pixels land in one contiguous block after the header
 * while libtiff's directories follow the block. Create checks the options and sizes that block up
 * front from the page count. WritePage packs a page, points the I/O at that page's slot, writes it
 * as one raw strip and then writes its directory. Close finishes, syncs and keeps the file. The
 * first failure is recorded in Impl, and release then closes libtiff and the descriptor and
 * deletes the file.
 */
#include "TiffStackFile.h"

#include <QFile>

#include "FileFailure.h"

#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

constexpr std::uint64_t kClassicLimit = std::uint64_t{1} << 32;
// Header sizes: the first page's pixels start right after them, as pixelsStart in Create.
constexpr std::uint64_t kClassicHeader = 8;
constexpr std::uint64_t kBigHeader = 16;
// A classic page directory: at most 15 entries (186 bytes) and the values
// that do not fit in them (bits per sample, resolutions: 22 bytes), with
// room for alignment. Should it ever be short, libtiff refuses to pass
// 4 GiB and the save fails with that message; nothing is cut.
constexpr std::uint64_t kDirectoryBytesPerPage = 256;

QString systemText(int error) {
    return FileFailureCause(error);
}

}  // namespace

// The file under libtiff. libtiff puts whatever it adds at what it is told
// is the end of the file: while a page's pixels are written that "end" is
// the page's place in the block of pixels; otherwise it is the real end,
// after the block, where the directories go.
struct TiffStackIo {
    int fd = -1;
    // Reads and writes use pread and pwrite at this offset, so the descriptor's own offset is
    // never used.
    std::uint64_t position = 0;
    // Page k's slot in the block starts at pixelsStart + k * pageBytes.
    std::uint64_t pixelsStart = 0;
    std::uint64_t pageBytes = 0;
    std::uint64_t end = 0;   // the block of pixels and what was written after it
    std::int64_t page = -1;  // the page whose pixels are being written, -1 for none
    int systemError = 0;     // errno of the first failed call
    // Set just before libtiff is closed on a file that is to be deleted; writes then report
    // success without touching the disk.
    bool discarding = false;

    // Advances position by the bytes read; a failure is recorded in systemError before libtiff
    // sees -1.
    static tmsize_t read(thandle_t h, void *buffer, tmsize_t size) {
        auto *io = static_cast<TiffStackIo *>(h);
        const ssize_t n =
            ::pread(io->fd, buffer, static_cast<size_t>(size), static_cast<off_t>(io->position));
        if (n < 0) {
            io->remember(errno);
            return -1;
        }
        io->position += static_cast<std::uint64_t>(n);
        return n;
    }

    // Loops until every byte is out, retrying on EINTR, so a short pwrite is continued rather than
    // reported to libtiff as a short write.
    static tmsize_t write(thandle_t h, void *buffer, tmsize_t size) {
        auto *io = static_cast<TiffStackIo *>(h);
        if (io->discarding)
            return size;
        auto *bytes = static_cast<const char *>(buffer);
        tmsize_t left = size;
        while (left > 0) {
            const ssize_t n = ::pwrite(io->fd, bytes, static_cast<size_t>(left),
                                       static_cast<off_t>(io->position));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                io->remember(errno);
                return -1;
            }
            bytes += n;
            left -= n;
            io->position += static_cast<std::uint64_t>(n);
        }
        // end only grows: a page written inside the block leaves it unchanged, because Create
        // already set end past the whole block.
        io->end = std::max(io->end, io->position);
        return size;
    }

    static toff_t seek(thandle_t h, toff_t offset, int whence) {
        auto *io = static_cast<TiffStackIo *>(h);
        // SEEK_END is redirected while a page is written: for page 2 of 1000-byte pages in a
        // classic file, the end is 8 + 2 * 1000 = 2008, so libtiff appends the strip there;
        // otherwise it is end, past the block.
        std::uint64_t base = 0;
        if (whence == SEEK_CUR)
            base = io->position;
        else if (whence == SEEK_END)
            base =
                io->page >= 0 ? io->pixelsStart + std::uint64_t(io->page) * io->pageBytes : io->end;
        else if (whence != SEEK_SET)
            return static_cast<toff_t>(-1);
        // A backward move comes as the two's complement of its distance.
        const std::uint64_t to = base + offset;
        // A target beyond off_t's range is refused, and that includes a backward move before
        // offset 0, which wraps to a huge value.
        if (to > std::uint64_t(std::numeric_limits<off_t>::max()))
            return static_cast<toff_t>(-1);
        io->position = to;
        return to;
    }

    static int close(thandle_t) { return 0; }  // the owner closes the descriptor
    // libtiff sees end as the file size, not the descriptor's real size.
    static toff_t size(thandle_t h) { return static_cast<TiffStackIo *>(h)->end; }
    static int map(thandle_t, void **, toff_t *) { return 0; }
    static void unmap(thandle_t, void *, toff_t) {}

    // Only the first error is kept, so a later failure during cleanup does not hide the cause.
    void remember(int error) {
        if (!systemError)
            systemError = error;
    }
};

// Zero for an empty or negative size, which Create refuses; 640 x 480 in colour gives 640 * 480 *
// 3 = 921600 bytes.
std::uint64_t TiffPageBytes(const TiffPageFormat &format) {
    if (format.width <= 0 || format.height <= 0)
        return 0;
    return std::uint64_t(format.width) * std::uint64_t(format.height) * (format.grey ? 1u : 3u);
}

bool NeedsBigTiff(std::uint64_t pageBytes, std::uint64_t pages, std::uint64_t textBytes) {
    // Sums that could overflow are BigTIFF anyway.
    if (textBytes >= kClassicLimit || pages >= kClassicLimit ||
        (pages != 0 && pageBytes > kClassicLimit / pages))
        return true;
    // The checks above keep this sum far from 64-bit overflow. For example, 4,000,000-byte pages
    // in a stack of 1073 pages give 4,292,274,696 bytes plus the text, which stays classic, while
    // 1074 pages pass 4,294,967,296 and need BigTIFF.
    const std::uint64_t bytes =
        kClassicHeader + pageBytes * pages + kDirectoryBytesPerPage * pages + textBytes;
    return bytes >= kClassicLimit;
}

struct TiffStackFile::Impl {
    TiffStackIo io;
    TIFF *tif = nullptr;
    TiffStackOptions options;
    bool bigTiff = false;
    std::uint64_t pageBytes = 0;
    std::vector<std::uint8_t> pixels;  // one page in file order
    // Pages whose strip and directory both went out; this is also the index of the next page.
    std::int64_t written = 0;
    QString libraryError;  // libtiff's first error message
    // failure is what failureText reports; failed makes every later step fail, and refusals set
    // failure without setting failed.
    QString failure;
    bool failed = false;
    // Set by release; after it the TIFF handle and the descriptor are gone.
    bool closed = false;

    // Keeps only the first message, formatted into a fixed buffer that cuts it at 511 characters,
    // so the first cause survives later errors.
    static int onError(TIFF *, void *user, const char *module, const char *format, va_list ap) {
        auto *self = static_cast<Impl *>(user);
        if (self->libraryError.isEmpty()) {
            char text[512];
            std::vsnprintf(text, sizeof text, format, ap);
            self->libraryError = QString::fromLocal8Bit(module ? module : "libtiff") +
                                 QStringLiteral(": ") + QString::fromLocal8Bit(text);
        }
        return 1;  // handled: nothing goes to standard error
    }
    // Warnings are dropped entirely.
    static int onWarning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

    // What went wrong in the last library call: the system's words when a
    // read or write failed, else libtiff's.
    QString lastFailure(const QString &fallback) const {
        // A failed read or write takes precedence over libtiff's message.
        if (io.systemError)
            return systemText(io.systemError);
        return libraryError.isEmpty() ? fallback : libraryError;
    }

    // Called for every page because libtiff starts a fresh directory after each
    // TIFFWriteDirectory. ROWSPERSTRIP equal to the height makes the whole page one strip, which
    // matches the single raw strip that WritePage writes.
    bool setPageFields(bool first) {
        const TiffPageFormat &f = options.format;
        bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(f.width)) &&
                  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(f.height)) &&
                  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
                  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, f.grey ? 1 : 3) &&
                  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                               f.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB) &&
                  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
                  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(f.height));
        // The description goes only into the first page's directory.
        if (ok && first && !options.description.isEmpty())
            ok = TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, options.description.constData());
        const TiffResolution &r = options.resolution;
        // A zero or negative resolution on either axis leaves out all three resolution tags.
        if (ok && r.x > 0 && r.y > 0) {
            const int unit = r.unit == TiffResolution::Unit::Inch         ? RESUNIT_INCH
                             : r.unit == TiffResolution::Unit::Centimeter ? RESUNIT_CENTIMETER
                                                                          : RESUNIT_NONE;
            ok = TIFFSetField(tif, TIFFTAG_XRESOLUTION, r.x) &&
                 TIFFSetField(tif, TIFFTAG_YRESOLUTION, r.y) &&
                 TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, unit);
        }
        if (ok && !options.software.isEmpty())
            ok = TIFFSetField(tif, TIFFTAG_SOFTWARE, options.software.constData());
        return ok;
    }

    // The page's rows in file order: grey as they are, colour as RGB.
    void packPage(const QImage &page) {
        const int width = options.format.width;
        // rowBytes is also the output stride, so output rows are packed without padding; input
        // rows are read through constScanLine, which allows for QImage's own padding.
        const std::size_t rowBytes = std::size_t(width) * (options.format.grey ? 1 : 3);
        for (int y = 0; y < options.format.height; ++y) {
            const std::uint8_t *in = page.constScanLine(y);
            std::uint8_t *out = pixels.data() + std::size_t(y) * rowBytes;
            if (options.format.grey) {
                std::memcpy(out, in, rowBytes);
                continue;
            }
            // Format_BGR888 stores blue first, so swapping bytes 0 and 2 gives the RGB order that
            // the Photometric tag declares.
            for (int x = 0; x < width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
    }
};

// The options are checked and the buffer is allocated before the descriptor is opened, so those
// failures leave no file. Once the TiffStackFile exists, each failure goes through release, which
// removes the partial file.
std::unique_ptr<TiffStackFile> TiffStackFile::Create(const QString &path,
                                                     const TiffStackOptions &options,
                                                     QString *error) {
    // say returns nullptr, so each failure is a single return; error may be null.
    auto say = [error](const QString &text) {
        if (error)
            *error = text;
        return nullptr;
    };
    const std::uint64_t pageBytes = TiffPageBytes(options.format);
    if (pageBytes == 0 || options.format.width > 0xFFFF || options.format.height > 0xFFFF)
        return say(QStringLiteral("A page of %1 x %2 pixels cannot be written.")
                       .arg(options.format.width)
                       .arg(options.format.height));
    if (options.pages <= 0)
        return say(QStringLiteral("A stack needs at least one page."));
    const QByteArray name = QFile::encodeName(path);
    // An empty encoded name is reported as "no such file".
    if (name.isEmpty())
        return say(systemText(ENOENT));

    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->pageBytes = pageBytes;
    const auto pages = std::uint64_t(options.pages);
    // Each text counts its terminating byte. Software is counted once per page because every
    // directory carries it: a 10-byte name on 100 pages adds 1100 bytes.
    const std::uint64_t textBytes = std::uint64_t(options.description.size()) + 1 +
                                    pages * (std::uint64_t(options.software.size()) + 1);
    impl->bigTiff = options.bigTiff || NeedsBigTiff(pageBytes, pages, textBytes);
    try {
        // One page's buffer is allocated before the file is made, so a lack of memory leaves
        // nothing on the disk.
        impl->pixels.resize(pageBytes);
    } catch (const std::bad_alloc &) {
        return say(systemText(ENOMEM));
    }
    impl->io.fd = OpenNewFile(path, true);
    if (impl->io.fd < 0)
        return say(systemText(errno));
    impl->io.pixelsStart = impl->bigTiff ? kBigHeader : kClassicHeader;
    impl->io.pageBytes = pageBytes;
    // end starts past the whole block, so libtiff places the first directory after where the last
    // page will go, not right after the header.
    impl->io.end = impl->io.pixelsStart + pageBytes * std::uint64_t(options.pages);

    std::unique_ptr<TiffStackFile> file(new TiffStackFile(path, std::move(impl)));
    // d serves as the user data of the callbacks and handlers; Impl is owned by file and outlives
    // the TIFF handle, which release closes.
    Impl &d = *file->d;
    TIFFOpenOptions *open = TIFFOpenOptionsAlloc();
    if (!open) {
        file->release(true);
        return say(systemText(ENOMEM));
    }
    TIFFOpenOptionsSetErrorHandlerExtR(open, &Impl::onError, &d);
    TIFFOpenOptionsSetWarningHandlerExtR(open, &Impl::onWarning, &d);
    // '8' selects BigTIFF and 'l' selects little-endian byte order; all I/O goes through
    // TiffStackIo with d.io as the handle.
    d.tif = TIFFClientOpenExt(name.constData(), d.bigTiff ? "w8l" : "wl", &d.io, &TiffStackIo::read,
                              &TiffStackIo::write, &TiffStackIo::seek, &TiffStackIo::close,
                              &TiffStackIo::size, &TiffStackIo::map, &TiffStackIo::unmap, open);
    TIFFOpenOptionsFree(open);
    if (!d.tif) {
        const QString why = d.lastFailure(QStringLiteral("libtiff cannot create the file."));
        file->release(true);
        return say(why);
    }
    return file;
}

TiffStackFile::TiffStackFile(QString path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), d(std::move(impl)) {}

// A file that was never closed is removed, as with Discard.
TiffStackFile::~TiffStackFile() {
    if (!d->closed)
        release(true);
}

bool TiffStackFile::bigTiff() const {
    return d->bigTiff;
}

std::int64_t TiffStackFile::pagesWritten() const {
    return d->written;
}

QString TiffStackFile::failureText() const {
    return d->failure;
}

int TiffStackFile::systemError() const {
    return d->io.systemError;
}

// Keeps the first reason and always returns false, so callers can return it directly.
bool TiffStackFile::fail(const QString &why) {
    if (!d->failed) {
        d->failed = true;
        d->failure = why;
    }
    return false;
}

bool TiffStackFile::WritePage(const QImage &page) {
    if (d->closed)
        return fail(QStringLiteral("The stack is closed."));
    // After a failure, later pages are refused without a new reason, so failureText keeps the
    // first one.
    if (d->failed)
        return false;
    const TiffPageFormat &f = d->options.format;
    // Refusals that leave the file as it is.
    if (d->written >= d->options.pages) {
        // Refusals set failure but not failed, so the file stays writable, and Close later judges
        // only the page count.
        d->failure =
            QStringLiteral("The stack holds %1 pages; no more can be added.").arg(d->options.pages);
        return false;
    }
    const QImage::Format wanted = f.grey ? QImage::Format_Grayscale8 : QImage::Format_BGR888;
    if (page.width() != f.width || page.height() != f.height || page.format() != wanted) {
        d->failure = QStringLiteral("Page %1 is not a %2 x %3 %4 picture.")
                         .arg(d->written + 1)
                         .arg(f.width)
                         .arg(f.height)
                         .arg(f.grey ? QStringLiteral("8-bit grey") : QStringLiteral("24-bit"));
        return false;
    }
    // The buffer holds this page before any libtiff call; the fields are set again because every
    // directory starts empty.
    d->packPage(page);
    if (!d->setPageFields(d->written == 0))
        return fail(d->lastFailure(QStringLiteral("The page's fields were refused.")));
    // Setting page points SEEK_END at this page's slot, so libtiff's append of the strip lands in
    // the block. It is reset right after, so the directory goes to the real end.
    d->io.page = d->written;
    const tmsize_t size = static_cast<tmsize_t>(d->pageBytes);
    // Strip 0 is the whole page because ROWSPERSTRIP equals the height.
    const tmsize_t put = TIFFWriteRawStrip(d->tif, 0, d->pixels.data(), size);
    d->io.page = -1;
    if (put != size)
        return fail(
            d->lastFailure(QStringLiteral("Page %1 could not be written.").arg(d->written + 1)));
    // Writing each directory right after its page keeps the directories after the block and lets a
    // failure name the page.
    if (!TIFFWriteDirectory(d->tif))
        return fail(d->lastFailure(
            QStringLiteral("The directory of page %1 could not be written.").arg(d->written + 1)));
    // A page is counted only once its pixels and its directory are both written.
    ++d->written;
    return true;
}

bool TiffStackFile::Close() {
    // A repeated call only repeats the outcome.
    if (d->closed)
        return !d->failed;
    // A short stack counts as a failure, so the file is deleted below.
    if (!d->failed && d->written != d->options.pages)
        fail(QStringLiteral("Only %1 of the stack's %2 pages were written.")
                 .arg(d->written)
                 .arg(d->options.pages));
    if (d->failed) {
        release(true);
        return false;
    }
    TIFFClose(d->tif);  // the last directory is written: nothing is left to flush
    d->tif = nullptr;
    // Errors recorded while TIFFClose wrote are checked before syncing, because TIFFClose reports
    // nothing itself.
    if (d->io.systemError)
        fail(systemText(d->io.systemError));
    else if (!d->libraryError.isEmpty())
        fail(d->libraryError);
    else if (::fdatasync(d->io.fd) != 0)
        fail(systemText(errno));
    // The descriptor is closed here, not in release, so a failing close can still fail the save;
    // fd is cleared first so release does not close it a second time.
    const int fd = d->io.fd;
    d->io.fd = -1;
    if (::close(fd) != 0 && !d->failed)
        fail(systemText(errno));
    // The file is deleted only when a step above failed.
    release(d->failed);
    return !d->failed;
}

void TiffStackFile::Discard() {
    if (!d->closed)
        release(true);
}

// Every path that ends the file comes through here. It does nothing to a handle or descriptor that
// is already gone, and it always marks the file closed.
void TiffStackFile::release(bool remove) {
    if (d->tif) {
        // Nothing more reaches the disk of a file about to go.
        d->io.discarding = remove;
        TIFFClose(d->tif);
        d->tif = nullptr;
    }
    if (d->io.fd >= 0) {
        ::close(d->io.fd);
        d->io.fd = -1;
    }
    d->closed = true;
    if (remove)
        QFile::remove(path_);
}

}  // namespace platform
