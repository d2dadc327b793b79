/*
 * Opens a saved recording, either an AVI or a numbered image sequence chosen by one of its files,
 * and serves its frames one at a time in Bitmap. Open picks the reader from the file's suffix and
 * sets the frame range FirstFrame..LastFrame, with EndFrame one past the last. GetVideoFrame
 * clamps CurrentFrame into that range and reads that frame. A frame that cannot be read leaves an
 * error text and a drawn placeholder in Bitmap rather than failing.
 */
#include "AVIClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "InfoTextFrames.h"
#include "SaveNames.h"
#include "SequenceNames.h"
#include "platform/AviReader.h"

namespace saveout {

namespace {

// The frame size used when nothing could be read at all.
constexpr int kEmptyWidth = 320;
constexpr int kEmptyHeight = 240;
// More than any information file a save writes; the rest is not read.
constexpr qint64 kInfoTextLimit = 64 * 1024;

}  // namespace

// Bitmap starts as a black 320 x 240 picture, so there is one to show before Open succeeds or when
// it fails.
TAVIinfo::TAVIinfo() : Bitmap(kEmptyWidth, kEmptyHeight, QImage::Format_BGR888) {
    Bitmap.fill(Qt::black);
}

TAVIinfo::~TAVIinfo() = default;

int TAVIinfo::Open(const QString &fileName) {
    // These defaults are set on every Open before anything can fail, so a failed open keeps none
    // of the previous file's rate or trigger.
    FrameRate = 1000;
    TriggerFrame = 0;
    PlaybackStep = 1;
    SecondsPerFrame = 1.0 / FrameRate;
    FileName = fileName;
    if (!QFileInfo(fileName).isFile()) {
        error_ = QStringLiteral("The file %1 does not exist.").arg(fileName);
        return -1;
    }
    const int rc =
        QFileInfo(fileName).suffix().compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0
            ? openAvi()
            : openSequence();
    // MarkIn and MarkOut span the whole range even when opening failed.
    opened_ = rc == 0;
    MarkIn = FirstFrame;
    MarkOut = LastFrame;
    return rc;
}

int TAVIinfo::openAvi() {
    Kind = VideoKind::Avi;
    avi_ = platform::AviReader::Open(FileName, &error_);
    if (!avi_)
        return -1;
    frameSize_ = QSize(avi_->width(), avi_->height());
    Bitmap = QImage(frameSize_, QImage::Format_BGR888);
    Bitmap.fill(Qt::black);
    // The information file a save wrote beside the video numbers its frames
    // as the recording did (and as the burnt-in line reads); else from 0.
    const std::int32_t count = avi_->frameCount();
    FirstFrame = 0;
    InfoFrameRate.reset();
    QFile text(InfoTextPathFor(FileName));
    if (text.open(QIODevice::ReadOnly)) {
        const QByteArray info = text.read(kInfoTextLimit);
        // Without an information file, or without a start read from it, numbering begins at 0.
        // With a start of -100 and 500 frames, FirstFrame is -100, EndFrame 400 and LastFrame 399.
        FirstFrame = InfoTextStartFrame(info, count).value_or(0);
        InfoFrameRate = InfoTextFrameRate(info);
    }
    EndFrame = FirstFrame + count;
    LastFrame = EndFrame - 1;
    CurrentFrame = FirstFrame;
    return 0;
}

bool TAVIinfo::EndsEarly() const {
    return avi_ && avi_->endsEarly();
}

int TAVIinfo::FramesAnnounced() const {
    return avi_ ? avi_->framesAnnounced() : 0;
}

int TAVIinfo::openSequence() {
    if (MinusCount(FileName) >= 2) {
        error_ = QStringLiteral("Invalid filename, too many minuses");
        return -1;
    }
    const QString suffix = QFileInfo(FileName).suffix();
    const QString upper = suffix.toUpper();
    // Any suffix other than TIF or JPG, in any letter case, is taken as Bmp.
    if (upper == QStringLiteral("TIF"))
        Kind = VideoKind::Tif;
    else if (upper == QStringLiteral("JPG"))
        Kind = VideoKind::Jpg;
    else
        Kind = VideoKind::Bmp;
    // File names on this system tell case apart: the sequence's files carry
    // the extension as the chosen one does.
    Extension = u'.' + suffix;
    // The chosen picture fixes the frame size of the whole sequence.
    QImageReader chosen(FileName);
    frameSize_ = chosen.size();
    // When the header does not give the size, the whole picture is decoded to learn it.
    if (!frameSize_.isValid()) {
        const QImage probe = chosen.read();
        frameSize_ = probe.size();
    }
    if (!frameSize_.isValid() || frameSize_.isEmpty()) {
        error_ = QStringLiteral("%1 is not a readable image: %2")
                     .arg(QFileInfo(FileName).fileName(), chosen.errorString());
        return -1;
    }
    Bitmap = QImage(frameSize_, QImage::Format_BGR888);
    Bitmap.fill(Qt::black);

    std::int32_t count = 1;
    if (ParseSequenceName(*this, FileName) == 1) {
        // Counts files with consecutive numbers from FirstFrame until one is missing. n is 64-bit
        // and stops at INT32_MAX, so it cannot overflow.
        std::int64_t n = FirstFrame;
        count = 0;
        QString text = FormatFrameNumber(*this, std::int32_t(n));
        while (n < INT32_MAX && QFileInfo::exists(Prefix + text + Extension)) {
            ++n;
            // While the numbers are negative, DigitCount includes the sign's place. It drops by
            // one when counting reaches 0, or after the loop if counting stopped while still
            // negative. Starting at -2 with files -2 to 1 present, it drops at 0 and count ends at
            // 4, which gives EndFrame 2 and LastFrame 1.
            if (n == 0)
                --DigitCount;  // the sign is gone
            text = FormatFrameNumber(*this, std::int32_t(n));
            ++count;
        }
        if (n < 0)
            --DigitCount;
        if (count == 0) {
            // The chosen name does not follow the sequence's numbering
            // (e.g. "shot-0.bmp"): it is shown on its own.
            SingleImage = true;
            FirstFrame = 0;
            DigitCount = 1;
            count = 1;
        }
    } else {
        FirstFrame = 0;
    }
    EndFrame = count + FirstFrame;
    LastFrame = EndFrame - 1;
    CurrentFrame = FirstFrame;
    if (!SingleImage)
        countAfterGap();
    GetVideoFrame();
    return 0;
}

// Files of the sequence numbered beyond its end mean a file is missing in
// between: the sequence stops at the gap, and the operator is told.
void TAVIinfo::countAfterGap() {
    // Appending "x" and then chopping it splits Prefix into its folder and the start of the file
    // names, even when Prefix ends in a separator.
    const QFileInfo prefix(Prefix + QStringLiteral("x"));
    const QString base = prefix.fileName().chopped(1);
    const QDir folder = prefix.dir();
    const QStringList names = folder.entryList({base + u'*' + Extension}, QDir::Files, QDir::Name);
    framesAfterGap_ = 0;
    for (const QString &name : names) {
        const QString number = name.mid(base.size(), name.size() - base.size() - Extension.size());
        bool ok = false;
        const std::int64_t n = number.toLongLong(&ok);
        // Number texts that start with '+' or a blank are skipped even when toLongLong reads them.
        // A sequence 0 to 9 (EndFrame 10) with files 12 and 13 beside it gives 2.
        if (ok && !number.startsWith(u'+') && !number.startsWith(u' ') && n > EndFrame)
            ++framesAfterGap_;
    }
}

QString TAVIinfo::framePath(std::int32_t n) {
    if (SingleImage)
        return FileName;
    // A negative number needs a place for its sign.
    const bool negative = n < 0;
    // DigitCount is widened only while the number is formatted, so the sign takes the extra place
    // and the digits keep their count.
    if (negative)
        ++DigitCount;
    const QString text = FormatFrameNumber(*this, n);
    if (negative)
        --DigitCount;
    return Prefix + text + Extension;
}

void TAVIinfo::showMissing(const QString &reason) {
    missing_ = true;
    error_ = reason;
    // Bitmap is first brought back to the sequence's size, so the placeholder matches the other
    // frames.
    if (Bitmap.size() != frameSize_ && frameSize_.isValid())
        Bitmap = QImage(frameSize_, QImage::Format_BGR888);
    Bitmap.fill(QColor(64, 64, 64));
    QPainter p(&Bitmap);
    // The line width and font size grow with the picture: 1920 x 1080 gives a 9-pixel cross and
    // 36-pixel text, and small pictures get at least 2 and 10.
    p.setPen(QPen(Qt::red, std::max(2, Bitmap.width() / 200)));
    p.drawLine(0, 0, Bitmap.width() - 1, Bitmap.height() - 1);
    p.drawLine(Bitmap.width() - 1, 0, 0, Bitmap.height() - 1);
    QFont font = p.font();
    font.setPixelSize(std::max(10, Bitmap.height() / 30));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(Bitmap.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Frame %1 missing\n%2").arg(CurrentFrame).arg(reason));
}

const QImage &TAVIinfo::GetVideoFrame() {
    // Out-of-range frame numbers are clamped rather than refused, so callers may step past either
    // end.
    if (CurrentFrame < FirstFrame)
        CurrentFrame = FirstFrame;
    if (CurrentFrame >= LastFrame)
        CurrentFrame = LastFrame;
    missing_ = false;
    if (Kind == VideoKind::Avi) {
        // An AVI that failed to open shows its opening error in the placeholder.
        if (!avi_) {
            showMissing(error_);
            return Bitmap;
        }
        QString why;
        // The reader counts from 0 within the file, so FirstFrame is subtracted.
        if (!avi_->ReadFrame(CurrentFrame - FirstFrame, Bitmap, &why))
            showMissing(why);
        return Bitmap;
    }
    if (SingleImage)
        CurrentFrame = FirstFrame;
    const QString path = framePath(CurrentFrame);
    QImageReader reader(path);
    const QSize size = reader.size();
    // The header's size is compared first, so a picture of the wrong size is not decoded. When the
    // header gives no size, the check falls to the decoded picture below.
    if (size.isValid() && size != frameSize_) {
        showMissing(QStringLiteral("%1 is %2 x %3, the sequence %4 x %5.")
                        .arg(QFileInfo(path).fileName())
                        .arg(size.width())
                        .arg(size.height())
                        .arg(frameSize_.width())
                        .arg(frameSize_.height()));
        return Bitmap;
    }
    QImage read = reader.read();
    if (read.isNull()) {
        showMissing(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reader.errorString()));
        return Bitmap;
    }
    if (read.size() != frameSize_) {
        showMissing(QStringLiteral("%1 is %2 x %3, the sequence %4 x %5.")
                        .arg(QFileInfo(path).fileName())
                        .arg(read.width())
                        .arg(read.height())
                        .arg(frameSize_.width())
                        .arg(frameSize_.height()));
        return Bitmap;
    }
    // The conversion keeps Bitmap in a single format whatever format the file has.
    Bitmap = read.convertToFormat(QImage::Format_BGR888);
    return Bitmap;
}

}  // namespace saveout
