/*
 * Shows the compressor-choice dialog against a real AVI stream and stores the choice in the
 * settings. ChooseCodec and ProbeCodec both reserve a unique name in the temporary folder and
 * create a file there with one 'vids' stream of 'DIB ' frames from probeHeader. Both seed the
 * dialog from the active Handler and Quality through activeOptions and write the choice back only
 * when the operator confirms. Afterwards the file is discarded and its name removed. ChooseCodec
 * also names the codec with codecName and returns the fields to display, while ProbeCodec builds a
 * compressed stream to try the choice.
 */
#include "CodecChoosers.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <memory>

#include "CompressorChoice.h"
#include "platform/AviFile.h"
#include "platform/FourCC.h"
#include "platform/VideoEncoders.h"
#include "state/Settings.h"

namespace saveout {

namespace {

constexpr std::uint32_t kProbeBufferSize = 0x3C0000;  // 1280 x 1024 x 3

// A name in the temporary folder that no other program can predict and
// nothing has, for the video writer to make its file new; empty text when
// none could be found.
QString throwAwayFile(const QString &pattern) {
    // The QTemporaryFile is destroyed on return and removes itself by default, so only its unique
    // name is left behind.
    QTemporaryFile file(QDir::tempPath() + "/" + pattern);
    if (!file.open())
        return QString();
    // The writer makes the file itself and refuses a name that is taken.
    return file.fileName();
}

platform::AviStreamInfo probeHeader(int width, int height, std::uint32_t bufferSize) {
    platform::AviStreamInfo h;
    h.fccType = platform::kFourCCVids;
    h.fccHandler = platform::kFourCCDib;
    h.dwScale = 1;
    h.dwRate = 25;
    h.rcFrame.right = width;
    h.rcFrame.bottom = height;
    h.dwLength = 10;
    h.dwSuggestedBufferSize = bufferSize;
    return h;
}

platform::AviCompressOptions activeOptions() {
    const state::TLumoregistry &reg = state::Lumoreg();
    platform::AviCompressOptions o;
    o.fccType = platform::kFourCCDib;
    o.fccHandler = static_cast<std::uint32_t>(reg.Handler);
    o.dwQuality = reg.Quality;
    o.dwFlags = platform::AVICOMPRESSF_VALID;
    return o;
}

QWidget *ownerOr(QWidget *owner) {
    // With no owner the dialog is parented to the active window, which may itself be null.
    return owner ? owner : QApplication::activeWindow();
}

QString codecName(std::uint32_t fourcc) {
    if (fourcc == platform::kFourCCDib)
        return QStringLiteral("Full Frames (Uncompressed)");
    if (const auto *encoder = platform::FindVideoEncoder(fourcc))
        return encoder->shortName.left(16);
    return platform::FourCCText(fourcc);
}

}  // namespace

CodecDisplay CurrentCodecDisplay() {
    const state::TLumoregistry &reg = state::Lumoreg();
    // Integer division: a CodecQual of 7550 shows as "75".
    return {QString::fromStdString(reg.CodecName), QString::number(reg.CodecQual / 100)};
}

CodecDisplay ChooseCodec(QWidget *owner) {
    const QString path = throwAwayFile("PPDelMe-XXXXXX.avi");
    std::unique_ptr<platform::AviFile> file;
    // Without a throw-away file or its stream no dialog is shown and the settings stay as they
    // were, yet the current fields are still returned.
    if (!path.isEmpty() && platform::AviFile::Create(path, file) == platform::AVIERR_OK) {
        if (file->CreateStream(probeHeader(10, 10, kProbeBufferSize)) == platform::AVIERR_OK) {
            platform::AviCompressOptions options = activeOptions();
            if (ChooseCompressor(ownerOr(owner), options)) {
                state::TLumoregistry &reg = state::Lumoreg();
                // The remembered codec and the active codec get the same handler and quality.
                reg.CodecFCC = reg.Handler = static_cast<std::int32_t>(options.fccHandler);
                reg.CodecQual = reg.Quality = options.dwQuality;
                reg.CodecName = codecName(options.fccHandler).toStdString();
            }
        }
        file->Discard();
    }
    QFile::remove(path);
    return CurrentCodecDisplay();
}

bool ProbeCodec(QWidget *owner, const QString &about) {
    // The dialog needs no file; the throw-away file only carries the trial.
    const QString path = throwAwayFile("delme-XXXXXX.AVI");
    std::unique_ptr<platform::AviFile> file;
    if (!path.isEmpty() && platform::AviFile::Create(path, file) == platform::AVIERR_OK)
        file->CreateStream(probeHeader(1280, 1024, kProbeBufferSize));
    // Unlike ChooseCodec, this shows the dialog even when the file or its stream could not be
    // made.
    platform::AviCompressOptions options = activeOptions();
    const bool confirmed = ChooseCompressor(ownerOr(owner), options, about);
    if (confirmed) {
        if (file)
            file->MakeCompressedStream(options);  // only to try it
        state::TLumoregistry &reg = state::Lumoreg();
        reg.Handler = static_cast<std::int32_t>(options.fccHandler);
        reg.Quality = options.dwQuality;
    }
    if (file)
        file->Discard();
    if (!path.isEmpty())
        QFile::remove(path);
    return confirmed;
}

}  // namespace saveout
