/*
 * Connects the main window's recordings to the tracker. It turns a stopped camera's selected
 * memory segment, or a video the window shows, into a Subject carrying the recording's key,
 * signature, frame range, marks and a way to open its pictures. Each subject's track points are
 * kept in store_ under that key and signature. Point edits read a template first and are refused
 * without change when that fails; Run tracks between the marks with a cancellable progress window.
 * Each successful edit, run or smoothing change emits Changed.
 */
#include "TrackController.h"

#include <QComboBox>
#include <QScopeGuard>

#include "CameraPictures.h"
#include "Motion.h"
#include "TemplateMatch.h"
#include "TrackProgress.h"
#include "camera/TarvoClass.h"
#include "platform/Pause.h"
#include "playback/SelectedSegment.h"
#include "tools/ToolEntryPoints.h"
#include "window/MainWindowParts.h"

namespace tracking {

namespace {

// A template box with no grey-level spread (below this) gives the
// correlation nothing to follow.
constexpr double kFlatSpread = 1.0;

// Returned by reference from Points when the subject has no set, so the const lookup needs no set
// to exist.
const std::vector<TrackPoint> kNoPoints;

// store_ looks sets up by key and this signature, so a segment whose buffers, frame range or
// picture size differ gives a different lookup, while moving its marks does not.
RecordingSignature signatureOf(const camera::SegmentRecord &s, QSize picture) {
    // Everything of a recording but its marks and whether it was saved.
    return {s.FirstBuffer,  s.LastBuffer,    s.TriggerBuffer, s.TriggerDelay,
            s.GrabberDelay, s.FirstFrame,    s.LastFrame,     s.OldestBuffer,
            s.NewestBuffer, picture.width(), picture.height()};
}

// The template box read around the point on its frame; the refusal when it
// cannot be read or holds nothing to follow.
OrRefusal<GreyPicture> readTemplate(PictureSource &pictures, std::int32_t frame, QPointF position,
                                    int templateSize) {
    GreyPicture templ;
    QString error;
    if (!pictures.Read(frame, TemplateBox(position, templateSize), templ, error))
        return error;
    // A standard deviation under one grey level is refused: a uniform box of 128 gives 0, and a
    // constant template has no variance for the normalised correlation to use.
    if (Spread(templ) < kFlatSpread)
        return QStringLiteral(
                   "The template box around the point %1, %2 on frame %3 is flat (one grey level "
                   "throughout): there is nothing in it to follow.")
            .arg(position.x(), 0, 'g', 6)
            .arg(position.y(), 0, 'g', 6)
            .arg(frame);
    return templ;
}

}  // namespace

// Parented to the form, so it is destroyed with the main window and TrackingOf finds it as the
// form's direct child.
TrackController::TrackController(window::MainWindowParts &form)
    : QObject(&form), form_(form), smoothing_(kDefaultSmoothing) {
    setObjectName(QStringLiteral("TrackController"));
}

TrackController::~TrackController() = default;

TrackController *TrackingOf(const window::MainWindowParts &form) {
    return form.findChild<TrackController *>(QString(), Qt::FindDirectChildrenOnly);
}

OrRefusal<Subject> TrackController::cameraSubject(int slot) const {
    const int position = slot + 1;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam || !cam->Connected)
        return QStringLiteral("No camera is connected in position %1.").arg(position);
    if (form_.CaptureMode != window::CaptureModes::Idle)
        return QStringLiteral(
            "Tracks are measured in a recording with the cameras stopped; press Stop first.");
    const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
    if (!seg || seg->Recorded == 0)
        return QStringLiteral(
                   "Camera %1 holds no recording in memory segment %2: there is nothing to track "
                   "in.")
            .arg(position)
            .arg(form_.MemSegCB->currentIndex() + 1);
    Subject s;
    const QSize picture(cam->ImageWidth, cam->ImageHeight);
    // Cameras are keyed by slot and memory segment with no video key; ShownSubject keys videos the
    // other way round, with -1 for both.
    s.Key = RecordingKey{slot, form_.MemSegCB->currentIndex(), nullptr};
    s.Signature = signatureOf(*seg, picture);
    s.Name = QStringLiteral("camera %1").arg(position);
    s.Rec = Recording{picture, seg->FirstFrame, seg->LastFrame};
    s.MarkIn = seg->MarkIn;
    s.MarkOut = seg->MarkOut;
    s.CurrentFrame = cam->CurrentFrame;
    s.FrameRate = cam->FrameRate;
    // The unit mask, a copy of the segment record and the size are captured by value, so
    // OpenPictures still works after this function returns.
    const int unit = cam->UnitMask();
    const camera::SegmentRecord segment = *seg;
    s.OpenPictures = [unit, segment, picture] {
        return std::make_unique<CameraPictures>(unit, segment, picture);
    };
    return s;
}

// Positions count from 1: 1 to 4 become slots 0 to 3, and anything else is refused before any
// camera is looked up.
OrRefusal<Subject> TrackController::CameraSubject(int position) const {
    if (position < 1 || position > 4)
        return QStringLiteral("There is no camera position %1; positions run from 1 to 4.")
            .arg(position);
    return cameraSubject(position - 1);
}

OrRefusal<Subject> TrackController::ShownSubject() const {
    // A shown video wins; the current camera is used only when there is no video callback or it
    // gives no video.
    if (video_) {
        if (std::optional<VideoSubject> v = video_()) {
            Subject s;
            s.Key = RecordingKey{-1, -1, v->Key};
            s.Signature = {v->FirstFrame, v->LastFrame, v->Picture.width(), v->Picture.height()};
            s.Name = v->Name;
            s.Rec = Recording{v->Picture, v->FirstFrame, v->LastFrame};
            s.MarkIn = v->MarkIn;
            s.MarkOut = v->MarkOut;
            s.CurrentFrame = v->CurrentFrame;
            s.FrameRate = v->FrameRate;
            s.OpenPictures = v->OpenPictures;
            return s;
        }
    }
    return cameraSubject(camera::CurrentCamera());
}

TrackSet &TrackController::setOf(const Subject &s) {
    // The editing paths go through Of, while the const lookups use Find, which may give null.
    return store_.Of(s.Key, s.Signature);
}

const std::vector<TrackPoint> &TrackController::Points(const Subject &s) const {
    const TrackSet *set = store_.Find(s.Key, s.Signature);
    return set ? set->Points : kNoPoints;
}

const TrackSet *TrackController::CameraPoints(int slot, int segment) const {
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam || segment < 0 || segment >= static_cast<int>(cam->Segments().size()))
        return nullptr;
    return store_.Find(RecordingKey{slot, segment, nullptr},
                       signatureOf(cam->Segments()[static_cast<std::size_t>(segment)],
                                   QSize(cam->ImageWidth, cam->ImageHeight)));
}

OrRefusal<int> TrackController::AddPoint(const Subject &s, const PointRequest &request) {
    TrackSet &set = setOf(s);
    // The request is checked against the recording and point count, then the template is read; a
    // refusal at either step adds no point and emits nothing.
    if (std::optional<QString> refusal =
            CheckNewPoint(request, s.Rec, static_cast<int>(set.Points.size())))
        return *refusal;
    const std::unique_ptr<PictureSource> pictures = s.OpenPictures();
    OrRefusal<GreyPicture> templ =
        readTemplate(*pictures, request.Frame, request.Position, request.TemplateSize);
    if (const QString *refusal = std::get_if<QString>(&templ))
        return *refusal;
    const int number = set.NextNumber();
    set.Points.push_back(NewPoint(number, request, std::get<GreyPicture>(templ)));
    emit Changed();
    return number;
}

std::optional<QString> TrackController::MovePoint(const Subject &s, int number, std::int32_t frame,
                                                  QPointF position) {
    TrackPoint *point = setOf(s).Find(number);
    if (!point)
        return QStringLiteral("There is no track point P%1 in %2.").arg(number).arg(s.Name);
    if (std::optional<QString> refusal = CheckMove(*point, frame, position, s.Rec))
        return refusal;
    const std::unique_ptr<PictureSource> pictures = s.OpenPictures();
    OrRefusal<GreyPicture> templ = readTemplate(*pictures, frame, position, point->TemplateSize);
    if (const QString *refusal = std::get_if<QString>(&templ))
        return *refusal;
    // Qualified, so this calls the namespace's MovePoint on the point rather than this member
    // again.
    tracking::MovePoint(*point, frame, position, std::get<GreyPicture>(templ));
    emit Changed();
    return std::nullopt;
}

void TrackController::Clear(const Subject &s) {
    setOf(s).Points.clear();
    emit Changed();
}

OrRefusal<RunOutcome> TrackController::Run(const Subject &s, std::optional<std::int32_t> from,
                                           std::optional<std::int32_t> to) {
    RunOutcome out;
    // Missing ends default to the marks: with marks 100 and 250 and to given as 180, frames 100 to
    // 180 are tracked.
    out.From = from.value_or(s.MarkIn);
    out.To = to.value_or(s.MarkOut);
    // Both ends must lie in the recording; from equal to to is allowed, but a reversed range is
    // refused.
    for (const std::int32_t f : {out.From, out.To})
        if (f < s.Rec.FirstFrame || f > s.Rec.LastFrame)
            return QStringLiteral(
                       "Frame %1 is outside the recording, which runs from frame %2 to %3.")
                .arg(f)
                .arg(s.Rec.FirstFrame)
                .arg(s.Rec.LastFrame);
    if (out.From > out.To)
        return QStringLiteral("The range to track runs backwards: from frame %1 to %2.")
            .arg(out.From)
            .arg(out.To);
    TrackSet &set = setOf(s);
    if (set.Points.empty())
        return QStringLiteral("There are no track points in %1; add one with \"Add Track Point\".")
            .arg(s.Name);

    // When nothing is left to track, no pictures are opened and the report lists each point with
    // zero frames.
    const std::int64_t frames = FramesToTrack(set.Points, out.From, out.To);
    if (frames > 0) {
        const std::unique_ptr<PictureSource> pictures = s.OpenPictures();
        TTrackProgress progress(QStringLiteral("Track Progress ") + s.Name, &form_);
        // running_ points at this stack dialog only during RunTracking; the scope guard clears it
        // on every exit, so CancelRun never reaches a destroyed dialog.
        running_ = &progress;
        const QScopeGuard notRunning([this] { running_ = nullptr; });
        progress.Open();
        const platform::BusyCursor hourglass;
        out.Report = RunTracking(set.Points, *pictures, out.From, out.To, StepSettings{},
                                 [&progress](std::int64_t done, std::int64_t total) {
                                     return progress.Step(done, total);
                                 });
    } else {
        for (const TrackPoint &p : set.Points)
            out.Report.Points.push_back({p.Number, 0});
    }
    // The first line sums the points' frames: 40 and 35 give "75 frames tracked", with ",
    // cancelled" added when the run was stopped; the loss and read-error lines follow.
    std::int64_t tracked = 0;
    for (const PointRun &p : out.Report.Points)
        tracked += p.FramesTracked;
    out.Lines << QStringLiteral("%1 frames tracked%2")
                     .arg(tracked)
                     .arg(out.Report.Cancelled ? QStringLiteral(", cancelled") : QString());
    out.Lines << out.Report.Losses;
    out.Lines << out.Report.ReadErrors;
    emit Changed();
    return out;
}

// Returns false when no run is in progress; otherwise it asks the open progress dialog to cancel.
bool TrackController::CancelRun() {
    if (!running_)
        return false;
    running_->Cancel();
    return true;
}

Calibration TrackController::CalibrationFor(const Subject &s) const {
    Calibration c;
    // Scale and unit come from the window's distance settings, and the origin from its grid centre
    // for this picture size.
    c.Scale = form_.DistanceFactor;
    c.Unit = form_.DistanceUnit;
    c.Origin = tools::GridCentreFor(form_, s.Rec.Picture);
    return c;
}

void TrackController::SetSmoothing(int k) {
    // Clamped to 1 to 10 frames each side, so 0 becomes 1 and 15 becomes 10; Changed is emitted
    // even when the value stays the same.
    smoothing_ = std::clamp(k, kSmallestSmoothing, kLargestSmoothing);
    emit Changed();
}

QByteArray TrackController::Csv(const Subject &s) const {
    return TrackCsv(Points(s), CalibrationFor(s), s.FrameRate, smoothing_);
}

std::optional<QString> TrackController::Export(const Subject &s, const QString &path) {
    // An empty path is refused before the CSV is built, and a write failure's reason is reported
    // with the path.
    if (path.isEmpty())
        return QStringLiteral("No file was given to export the tracks to.");
    if (std::optional<QString> failure = WriteTrackCsv(path, Csv(s)))
        return QStringLiteral("The tracks could not be written to %1: %2").arg(path, *failure);
    return std::nullopt;
}

}  // namespace tracking
