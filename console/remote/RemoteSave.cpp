/*
 * Carries out a script's save of one camera's selected memory segment through the same Save As
 * pipeline the console's chooser uses. SaveTargetFor turns PATH into the path handed to the
 * pipeline and the name reported back, with FolderProblem checking the target folder. FramesToSave
 * sizes the work ahead of a save. RunRemoteSave checks the camera, capture mode, segment, frame
 * range and codec, asks the overwrite question, sets the registry's Handler and Quality, runs
 * SaveCameraAs and builds the JSON reply; every refusal comes back as an empty result with its
 * reason.
 */
#include "RemoteSave.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTreeWidget>
#include <algorithm>

#include "camera/TarvoClass.h"
#include "platform/FourCC.h"
#include "platform/VideoEncoders.h"
#include "playback/SelectedSegment.h"
#include "saveout/SaveChooser.h"
#include "saveout/SaveNames.h"
#include "saveout/SaveOutController.h"
#include "saveout/StackMetadata.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace remote {

namespace {

// A stack uses lowercase ".tif" while single images use ".TIF"; the check in SaveTargetFor ignores
// case, so the case only shows in an extension that gets appended.
QString extensionOf(SaveType type) {
    switch (type) {
        case SaveType::Avi:
            return QStringLiteral(".AVI");
        case SaveType::Bmp:
            return QStringLiteral(".BMP");
        case SaveType::Tif:
            return QStringLiteral(".TIF");
        case SaveType::Jpg:
            return QStringLiteral(".JPG");
        case SaveType::Bin:
            return QStringLiteral(".BIN");
        case SaveType::TiffStack:
            return QStringLiteral(".tif");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::uint32_t fourccOf(Codec codec) {
    switch (codec) {
        case Codec::Uncompressed:
            return platform::kFourCCDib;
        case Codec::Mjpeg:
            return platform::MakeFourCC("MJPG");
        case Codec::Ffv1:
            return platform::MakeFourCC("FFV1");
        case Codec::Mpeg4:
            return platform::MakeFourCC("FMP4");
        case Codec::H264:
            return platform::MakeFourCC("H264");
    }
    return 0;
}

// Types saved as one file named by PATH, rather than images named from it.
bool singleFile(SaveType type) {
    return type == SaveType::Avi || type == SaveType::Bin || type == SaveType::TiffStack;
}

// A SaveReport with an empty result; a non-empty failure is what marks the save as refused.
SaveReport failed(const QString &why) {
    return {{}, why};
}

}  // namespace

SaveTarget SaveTargetFor(const SaveArguments &args, const QString &saveFolder, QString *error) {
    QString path = args.path;
    // Checked before PATH is joined to the save folder, so a trailing slash or an existing folder
    // named as given is refused early.
    if (path.endsWith(u'/') || QFileInfo(path).isDir()) {
        *error = QStringLiteral("PATH names a folder, not a file: %1").arg(args.path);
        return {};
    }
    // A relative PATH is resolved under the save folder, and cleanPath then drops "." and ".."
    // segments.
    if (QDir::isRelativePath(path))
        path = QDir(saveFolder).filePath(path);
    path = QDir::cleanPath(path);
    const QString extension = extensionOf(args.type);
    const bool hasExtension = path.endsWith(extension, Qt::CaseInsensitive);
    SaveTarget t;
    // Example, save folder /data: "run1" as AVI gives written and pipelinePath "/data/run1.AVI";
    // "shot.jpg" as JPG gives written "/data/shot" and pipelinePath "/data/shot.JPG".
    if (singleFile(args.type)) {
        t.written = hasExtension ? path : path + extension;
        t.pipelinePath = t.written;
    } else {
        t.written = hasExtension ? path.chopped(extension.size()) : path;
        t.pipelinePath = t.written + extension;
    }
    // Checked again because the appended extension can name an existing folder, e.g. "run1" where
    // "run1.AVI" is a folder.
    const QFileInfo info(t.written);
    if (info.isDir()) {
        *error = QStringLiteral("PATH names a folder, not a file: %1").arg(args.path);
        return {};
    }
    if (const QString problem = FolderProblem(info.absolutePath()); !problem.isEmpty()) {
        *error = problem;
        return {};
    }
    return t;
}

QString FolderProblem(const QString &path) {
    const QFileInfo folder(path);
    // The checks run in this order and the first that fails gives the reason.
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist").arg(folder.absoluteFilePath());
    if (!folder.isDir())
        return QStringLiteral("%1 is not a folder").arg(folder.absoluteFilePath());
    if (!folder.isWritable())
        return QStringLiteral("no permission to write in the folder %1")
            .arg(folder.absoluteFilePath());
    return {};
}

std::int64_t FramesToSave(window::MainWindowParts &form, const SaveArguments &args) {
    // Slots count from 0 while camera positions count from 1.
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(args.camera - 1);
    if (!cam || !cam->Connected)
        return 0;
    // A raw save counts every buffer, whatever range was asked for.
    if (args.type == SaveType::Bin)
        return cam->BufferTotal();
    const camera::SegmentRecord *seg = playback::SelectedSegment(form, *cam);
    if (!seg)
        return 0;
    const std::int64_t first = args.from.value_or(seg->MarkIn);
    const std::int64_t last = args.to.value_or(seg->MarkOut);
    // Example: MarkIn 10, MarkOut 19 gives 10 frames; a reversed range gives 0 rather than a
    // negative count.
    return std::max<std::int64_t>(0, last - first + 1);
}

SaveReport RunRemoteSave(window::MainWindowParts &form, saveout::SaveOutController &saveOut,
                         const SaveArguments &args, const QString &comment) {
    // The grid row is looked up by the 1-based position, while the camera slot is looked up by
    // position minus one.
    QTreeWidgetItem *row = window::CameraRowAt(form.InputGrid, args.camera);
    camera::TSonOfLumoCam *cam = row ? camera::CameraInSlot(args.camera - 1) : nullptr;
    if (!cam || !cam->Connected)
        return failed(QStringLiteral("no camera is connected in position %1").arg(args.camera));
    const QString name = row->text(window::NameColumn);
    if (form.CaptureMode != window::CaptureModes::Idle)
        return failed(QStringLiteral("saving needs the cameras stopped; press stop first"));
    const camera::SegmentRecord *seg = playback::SelectedSegment(form, *cam);
    // The error message numbers the segment from 1, as the memory segment list shows it.
    if (!seg || seg->Recorded == 0)
        return failed(QStringLiteral("memory segment %1 of %2 holds no recording")
                          .arg(form.MemSegCB->currentIndex() + 1)
                          .arg(name));

    const std::int32_t first = args.from.value_or(seg->MarkIn);
    const std::int32_t last = args.to.value_or(seg->MarkOut);
    // The recorded range is kept for the reply of a raw save, which reports it instead of the
    // marks.
    const std::int32_t recordedFirst = seg->FirstFrame, recordedLast = seg->LastFrame;
    // A raw file writes every buffer, so the range is checked only for the other types: first
    // within the recording, then the order of first and last.
    if (args.type != SaveType::Bin) {
        if (first < seg->FirstFrame || last > seg->LastFrame)
            return failed(QStringLiteral("frames %1 to %2 are not all recorded: the recording "
                                         "runs from %3 to %4")
                              .arg(first)
                              .arg(last)
                              .arg(seg->FirstFrame)
                              .arg(seg->LastFrame));
        if (first > last)
            return failed(QStringLiteral("--from %1 comes after --to %2").arg(first).arg(last));
    }

    state::TLumoregistry &reg = state::Lumoreg();
    // Without --codec the remembered codec is used unchecked; a codec asked for must have an
    // encoder on this machine.
    std::uint32_t handler = static_cast<std::uint32_t>(reg.CodecFCC);
    if (args.codec) {
        handler = fourccOf(*args.codec);
        if (!platform::FindVideoEncoder(handler))
            return failed(QStringLiteral("this machine has no %1 encoder for AVI files")
                              .arg(CodecWord(*args.codec)));
    }

    QString error;
    const SaveTarget target = SaveTargetFor(args, QString::fromStdString(reg.SavePath), &error);
    // An empty pipelinePath is how SaveTargetFor reports a refusal, with the reason already in
    // error.
    if (target.pipelinePath.isEmpty())
        return failed(error);
    const saveout::SaveChoice choice{target.pipelinePath, first, last, false,
                                     args.type == SaveType::TiffStack};
    // The same overwrite question as the file chooser, listing the save's files that already
    // exist; only Free lets the save go on.
    switch (saveout::MayWriteSaveFiles(saveout::ChoiceFiles(choice), &form)) {
        case saveout::ReplaceAnswer::Free:
            break;
        case saveout::ReplaceAnswer::Declined:
            return failed(QStringLiteral("files of the save are there already and were kept"));
        case saveout::ReplaceAnswer::Failed:
            return failed(QStringLiteral("files of the save that are there cannot be replaced"));
    }

    // As the file chooser makes the remembered codec the active one, with
    // the codec asked for in its place.
    reg.Handler = static_cast<std::int32_t>(handler);
    reg.Quality = reg.CodecQual;

    saveout::SaveOptions options;
    // The output and reference sizes are both taken from the camera's shared bitmap.
    options.output = options.reference = cam->BitmapShared().size();
    options.comment = comment;
    const saveout::SaveOutcome outcome = saveOut.SaveCameraAs(row, *cam, options, choice);
    // SelectRowAgain is optional and runs after every outcome, before the outcome is turned into a
    // reply.
    if (form.SelectRowAgain)
        form.SelectRowAgain();

    switch (outcome) {
        case saveout::SaveOutcome::Saved:
            break;
        case saveout::SaveOutcome::Cancelled:
            return failed(QStringLiteral("the save was cancelled at the console"));
        case saveout::SaveOutcome::Failed:
            return failed(QStringLiteral("the save failed"));
    }
    // The same fields for every type. A raw file holds every buffer of the
    // memory: its frames are those buffers, and its frame range the one of
    // the segment asked for, which it holds among them.
    QJsonObject result;
    result.insert(QStringLiteral("camera"), args.camera);
    result.insert(QStringLiteral("type"), SaveTypeWord(args.type));
    result.insert(QStringLiteral("segment"), form.MemSegCB->currentIndex() + 1);
    // The key tells a single file ("file") from an image series' base name ("base").
    result.insert(singleFile(args.type) ? QStringLiteral("file") : QStringLiteral("base"),
                  target.written);
    const bool raw = args.type == SaveType::Bin;
    const std::int32_t firstSaved = raw ? recordedFirst : first;
    const std::int32_t lastSaved = raw ? recordedLast : last;
    result.insert(QStringLiteral("files"),
                  QJsonArray::fromStringList(saveout::ChoiceFiles(choice)));
    result.insert(QStringLiteral("first_frame"), firstSaved);
    result.insert(QStringLiteral("last_frame"), lastSaved);
    // The count is worked out in 64 bits so last - first + 1 cannot overflow; e.g. 10 to 19 gives
    // 10, while a raw save reports every buffer.
    result.insert(QStringLiteral("frames"), raw ? static_cast<qint64>(cam->BufferTotal())
                                                : static_cast<qint64>(last) - first + 1);
    return {result, {}};
}

}  // namespace remote
