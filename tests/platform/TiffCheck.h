// Reads TIFF stacks back with readers independent of the writer: libtiff's
// reading side walks the directories page by page, and Python's tifffile
// (Debian's python3-tifffile, run as a separate program) reads the pages,
// the ImageJ series as ImageJ takes it, and the ImageJ metadata.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace tiffcheck {

struct Page {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, compression = 0;
    std::uint32_t strips = 0;
    std::uint64_t pixelsOffset = 0;  // of the first strip
    QByteArray pixels;               // the decoded rows, top row first
    QByteArray description;          // empty when the page has none
    bool hasResolution = false;
    float xResolution = 0, yResolution = 0;
    std::uint16_t resolutionUnit = 0;
    bool hasOrientation = false;
};

struct Stack {
    bool opened = false;
    bool bigTiff = false;
    std::vector<Page> pages;
};

// Every directory of the file through libtiff, silently (a file it cannot
// open gives opened == false).
inline Stack ReadWithLibtiff(const QString &path) {
    Stack stack;
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(
        options, [](TIFF *, void *, const char *, const char *, va_list) { return 1; }, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(
        options, [](TIFF *, void *, const char *, const char *, va_list) { return 1; }, nullptr);
    TIFF *tif = TIFFOpenExt(path.toLocal8Bit().constData(), "rc", options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return stack;
    stack.opened = true;
    stack.bigTiff = TIFFIsBigTIFF(tif);
    do {
        Page p;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.bitsPerSample);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &p.samplesPerPixel);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric);
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &p.compression);
        p.strips = TIFFNumberOfStrips(tif);
        int valid = 0;
        p.pixelsOffset = TIFFGetStrileOffsetWithErr(tif, 0, &valid);
        char *description = nullptr;
        if (TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &description) && description)
            p.description = description;
        p.hasResolution = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &p.xResolution) &&
                          TIFFGetField(tif, TIFFTAG_YRESOLUTION, &p.yResolution);
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &p.resolutionUnit);
        std::uint16_t orientation = 0;
        p.hasOrientation = TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation);
        const tmsize_t row = TIFFScanlineSize(tif);
        if (row > 0) {
            p.pixels.resize(qsizetype(row) * p.height);
            for (std::uint32_t y = 0; y < p.height; ++y)
                if (TIFFReadScanline(tif, p.pixels.data() + qsizetype(row) * y, y) < 0) {
                    p.pixels.clear();
                    break;
                }
        }
        stack.pages.push_back(std::move(p));
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return stack;
}

// The rows of a page as the file should hold them: grey levels for an
// 8-bit picture, RGB for a 24-bit one (Format_BGR888).
inline QByteArray FileBytes(const QImage &page) {
    QByteArray bytes;
    const bool grey = page.depth() == 8;
    for (int y = 0; y < page.height(); ++y) {
        const uchar *in = page.constScanLine(y);
        if (grey) {
            bytes.append(reinterpret_cast<const char *>(in), page.width());
            continue;
        }
        for (int x = 0; x < page.width(); ++x) {
            bytes.append(char(in[3 * x + 2]));
            bytes.append(char(in[3 * x + 1]));
            bytes.append(char(in[3 * x]));
        }
    }
    return bytes;
}

inline QString Md5(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// What tifffile makes of the file: its page count, BigTIFF or not, whether
// it is an ImageJ file, the ImageJ metadata, the shape of the first series
// (the ImageJ stack read as ImageJ reads it), and the MD5 of every page's
// pixels read through the series and through the page's own directory.
struct Tifffile {
    bool read = false;
    QString error;
    int pages = 0;
    bool bigTiff = false;
    bool imageJ = false;
    QJsonObject metadata;
    QList<int> shape;
    QStringList seriesMd5, pageMd5;
};

inline Tifffile ReadWithTifffile(const QString &path) {
    static const char *script = R"(
import hashlib, json, sys, tifffile
def md5(a): return hashlib.md5(a.tobytes()).hexdigest()
with tifffile.TiffFile(sys.argv[1]) as t:
    s = t.series[0]
    data = s.asarray()
    n = len(t.pages)
    series = [md5(data[i]) for i in range(n)] if n > 1 else [md5(data)]
    meta = t.imagej_metadata or {}
    print(json.dumps({
        "pages": n, "bigtiff": t.is_bigtiff, "imagej": t.is_imagej,
        "metadata": {k: v for k, v in meta.items() if isinstance(v, (int, float, str))},
        "shape": list(s.shape), "series": series,
        "page": [md5(p.asarray()) for p in t.pages]}))
)";
    Tifffile r;
    QProcess p;
    // Debian's interpreter, where python3-tifffile is installed.
    p.start("/usr/bin/python3", {"-c", script, path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        r.error = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    r.read = !o.isEmpty();
    r.pages = o.value("pages").toInt();
    r.bigTiff = o.value("bigtiff").toBool();
    r.imageJ = o.value("imagej").toBool();
    r.metadata = o.value("metadata").toObject();
    for (const QJsonValue v : o.value("shape").toArray())
        r.shape << v.toInt();
    for (const QJsonValue v : o.value("series").toArray())
        r.seriesMd5 << v.toString();
    for (const QJsonValue v : o.value("page").toArray())
        r.pageMd5 << v.toString();
    return r;
}

}  // namespace tiffcheck
