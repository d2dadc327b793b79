// One multi-page TIFF written page by page through libtiff: every page of
// the same size and depth (8-bit grey or 24-bit RGB), uncompressed, one
// strip per page.
//
// Layout: the header, then the pixels of page 1, 2, ... N back to back with
// nothing between them, then every page's directory. Readers that walk the
// directories find each page as usual; readers that take a stack as one
// block from the first page's pixels (ImageJ does so when the first page's
// description says "images=N") find the same pages. The first directory
// carries the description; no page carries an Orientation tag, which would
// make ImageJ ignore "images=".
//
// Contract:
// - Create() makes the file new (OpenNewFile: a file or link of its name
//   makes it fail, nothing is written through a link) for exactly `pages`
//   pages (at least one) and decides classic TIFF or BigTIFF from the size
//   the stack will have (NeedsBigTiff), unless BigTIFF is asked for.
// - WritePage() takes the pages in order, each of the format's size:
//   Format_Grayscale8 for grey stacks, Format_BGR888 for colour ones. A
//   page of another size or format is refused without harm to the file.
// - Close() after the last page writes what is left, flushes the file to
//   the disk and keeps it. Closing before every page was written, or after
//   any failure, deletes the file and says why.
// - Discard() deletes the file (a cancelled save); so does the destructor
//   of a file never closed. A file that failed is never left on the disk.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace platform {

struct TiffPageFormat {
    int width = 0;
    int height = 0;
    bool grey = false;  // 8-bit grey, else 24-bit RGB
};

// Bytes of one page's pixels.
std::uint64_t TiffPageBytes(const TiffPageFormat &format);

// Whether a stack of `pages` pages of pageBytes each must be BigTIFF: a
// classic TIFF reaches its bytes through 32-bit offsets, so everything must
// lie below 4 GiB: the pixels, every page's directory (at most 256 bytes
// with the values this writer gives every page) and textBytes, the texts
// besides (the description, every page's Software text).
bool NeedsBigTiff(std::uint64_t pageBytes, std::uint64_t pages, std::uint64_t textBytes);

// Pixels per unit written as the X and Y resolution of every page.
struct TiffResolution {
    enum class Unit { None, Inch, Centimeter };  // the ResolutionUnit tag
    double x = 0;                                // 0: no resolution tags at all
    double y = 0;
    Unit unit = Unit::None;
};

struct TiffStackOptions {
    TiffPageFormat format;
    std::int64_t pages = 0;
    QByteArray description;  // ImageDescription of the first page; empty: none
    TiffResolution resolution;
    QByteArray software;  // Software tag of every page; empty: none
    // BigTIFF even when a classic file would do (for readers that want it);
    // otherwise only when NeedsBigTiff says so.
    bool bigTiff = false;
};

class TiffStackFile {
  public:
    // Null, with the reason in error (FileFailureCause for the system's),
    // when the file cannot be made or the options are not a stack that can
    // be written.
    static std::unique_ptr<TiffStackFile> Create(const QString &path,
                                                 const TiffStackOptions &options, QString *error);
    ~TiffStackFile();
    TiffStackFile(const TiffStackFile &) = delete;
    TiffStackFile &operator=(const TiffStackFile &) = delete;

    // False, with failureText() saying why (in the operator's words for a
    // failure of the file, FileFailureCause), when the page cannot be
    // written; a refused page leaves the file usable, a failed write does
    // not (every later step fails).
    bool WritePage(const QImage &page);
    bool Close();
    void Discard();

    const QString &path() const { return path_; }
    bool bigTiff() const;
    std::int64_t pagesWritten() const;
    QString failureText() const;
    // The system's error number of the first failed read or write, 0 when
    // none failed (the failure was the library's or a refusal).
    int systemError() const;

  private:
    struct Impl;
    TiffStackFile(QString path, std::unique_ptr<Impl> impl);
    bool fail(const QString &why);
    void release(bool remove);

    QString path_;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
