/*
 * Carries out the track request's add, run, export and clear actions on the window's
 * motion-analysis controller, and answers work, cancel and status queries about it. RunRemoteTrack
 * finds the controller and the camera's subject once, refusing when either is missing, then
 * dispatches to the action. Each action turns the controller's OrRefusal into a TrackReport: a
 * refusal becomes the failure text with an empty result. TrackWork estimates a run as points times
 * frames, CancelTracking stops a run in progress, and TrackStatusOf lists a camera's points in the
 * selected segment.
 */
#include "RemoteTrack.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "RemoteSave.h"
#include "saveout/SaveChooser.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "tracking/TrackController.h"
#include "window/MainWindowParts.h"

namespace remote {

namespace {

// The result stays empty; the reason is the failure.
TrackReport refused(const QString &why) {
    return {{}, why};
}

QJsonValue lossObject(const std::optional<tracking::TrackLoss> &loss) {
    // The value is null when tracking never stopped in that direction.
    if (!loss)
        return QJsonValue();
    QJsonObject o;
    o.insert(QStringLiteral("frame"), loss->Frame);
    o.insert(QStringLiteral("match"), loss->Score);
    QString reason;
    switch (loss->Reason) {
        case tracking::LossReason::LowMatch:
            // A low match score is reported as the word "match".
            reason = QStringLiteral("match");
            break;
        case tracking::LossReason::LeftPicture:
            reason = QStringLiteral("left the picture");
            break;
        case tracking::LossReason::LeftSearch:
            reason = QStringLiteral("beyond the search box");
            break;
        case tracking::LossReason::Unreadable:
            reason = QStringLiteral("frame not readable");
            break;
    }
    o.insert(QStringLiteral("reason"), reason);
    return o;
}

QJsonObject pointObject(const tracking::TrackPoint &p) {
    QJsonObject o;
    o.insert(QStringLiteral("point"), p.Name());
    o.insert(QStringLiteral("first_frame"), p.FirstFrame());
    o.insert(QStringLiteral("last_frame"), p.LastFrame());
    o.insert(QStringLiteral("frames"), static_cast<qint64>(p.Samples.size()));
    // The losses are given per direction, each null or a frame, score and reason.
    o.insert(QStringLiteral("lost_forward"), lossObject(p.Forward.Loss));
    o.insert(QStringLiteral("lost_backward"), lossObject(p.Backward.Loss));
    return o;
}

TrackReport add(tracking::TrackController &c, const tracking::Subject &s,
                const TrackArguments &args) {
    // The search box defaults from the template size actually used, so giving --size alone scales
    // the search too.
    const int size = args.size.value_or(tracking::kDefaultTemplate);
    const tracking::PointRequest request{args.frame, QPointF(args.x, args.y), size,
                                         args.search.value_or(tracking::DefaultSearchSize(size))};
    const tracking::OrRefusal<int> added = c.AddPoint(s, request);
    if (const QString *refusal = std::get_if<QString>(&added))
        return refused(*refusal);
    QJsonObject o;
    o.insert(QStringLiteral("camera"), args.camera);
    o.insert(QStringLiteral("point"), std::get<int>(added));
    // The name is "P" plus the controller's number: point 3 is "P3".
    o.insert(QStringLiteral("name"), QStringLiteral("P%1").arg(std::get<int>(added)));
    o.insert(QStringLiteral("frame"), args.frame);
    o.insert(QStringLiteral("x"), args.x);
    o.insert(QStringLiteral("y"), args.y);
    o.insert(QStringLiteral("size"), request.TemplateSize);
    o.insert(QStringLiteral("search"), request.SearchSize);
    return {o, {}};
}

TrackReport run(tracking::TrackController &c, const tracking::Subject &s,
                const TrackArguments &args) {
    const tracking::OrRefusal<tracking::RunOutcome> ran = c.Run(s, args.from, args.to);
    if (const QString *refusal = std::get_if<QString>(&ran))
        return refused(*refusal);
    const tracking::RunOutcome &outcome = std::get<tracking::RunOutcome>(ran);
    QJsonArray points;
    const std::vector<tracking::TrackPoint> &all = c.Points(s);
    // Each point in the run's report is matched by Number against all the subject's points. It
    // then carries its full state plus the frames tracked in this run.
    for (const tracking::PointRun &r : outcome.Report.Points)
        for (const tracking::TrackPoint &p : all)
            if (p.Number == r.Number) {
                QJsonObject o = pointObject(p);
                o.insert(QStringLiteral("frames_tracked"), static_cast<qint64>(r.FramesTracked));
                points.append(o);
            }
    QJsonObject o;
    o.insert(QStringLiteral("camera"), args.camera);
    o.insert(QStringLiteral("from"), outcome.From);
    o.insert(QStringLiteral("to"), outcome.To);
    o.insert(QStringLiteral("cancelled"), outcome.Report.Cancelled);
    o.insert(QStringLiteral("points"), points);
    o.insert(QStringLiteral("report"), QJsonArray::fromStringList(outcome.Lines));
    // A cancelled run returns both the result and a failure, so the reply keeps what was tracked
    // while saying it stopped.
    if (outcome.Report.Cancelled)
        return {o, QStringLiteral("tracking was cancelled at the console; what was tracked is "
                                  "kept")};
    return {o, {}};
}

TrackReport exportTracks(window::MainWindowParts &form, tracking::TrackController &c,
                         const tracking::Subject &s, const TrackArguments &args) {
    // A relative PATH is taken from the save folder, as a save's is.
    const QString path =
        QDir(QString::fromStdString(state::Lumoreg().SavePath)).absoluteFilePath(args.path);
    if (const QString problem = FolderProblem(QFileInfo(path).absolutePath()); !problem.isEmpty())
        return refused(problem);
    // An existing file is replaced only when the operator agrees; a declined or failed replacement
    // refuses the export.
    switch (saveout::MayWriteSaveFiles({path}, &form)) {
        case saveout::ReplaceAnswer::Free:
            break;
        case saveout::ReplaceAnswer::Declined:
            return refused(QStringLiteral("%1 exists and was kept").arg(path));
        case saveout::ReplaceAnswer::Failed:
            return refused(QStringLiteral("%1 cannot be replaced").arg(path));
    }
    if (const std::optional<QString> failure = c.Export(s, path))
        return refused(*failure);
    // The line count is the sum of every point's samples.
    qint64 lines = 0;
    for (const tracking::TrackPoint &p : c.Points(s))
        lines += static_cast<qint64>(p.Samples.size());
    QJsonObject o;
    o.insert(QStringLiteral("camera"), args.camera);
    o.insert(QStringLiteral("file"), path);
    o.insert(QStringLiteral("points"), static_cast<qint64>(c.Points(s).size()));
    o.insert(QStringLiteral("lines"), lines);
    o.insert(QStringLiteral("unit"), c.CalibrationFor(s).Unit);
    return {o, {}};
}

}  // namespace

TrackReport RunRemoteTrack(window::MainWindowParts &form, const TrackArguments &args) {
    tracking::TrackController *c = tracking::TrackingOf(form);
    if (!c)
        return refused(QStringLiteral("this console has no motion analysis"));
    const tracking::OrRefusal<tracking::Subject> subject = c->CameraSubject(args.camera);
    if (const QString *refusal = std::get_if<QString>(&subject))
        return refused(*refusal);
    const tracking::Subject &s = std::get<tracking::Subject>(subject);
    switch (args.action) {
        case TrackAction::Add:
            return add(*c, s, args);
        case TrackAction::Run:
            return run(*c, s, args);
        case TrackAction::Export:
            return exportTracks(form, *c, s, args);
        case TrackAction::Clear: {
            // Points are counted before Clear, since the reply reports how many were removed.
            const qint64 points = static_cast<qint64>(c->Points(s).size());
            c->Clear(s);
            QJsonObject o;
            o.insert(QStringLiteral("camera"), args.camera);
            o.insert(QStringLiteral("cleared"), points);
            return {o, {}};
        }
    }
    // This is reached only for an action value outside the four cases.
    return refused(QStringLiteral("not a track command"));
}

std::int64_t TrackWork(window::MainWindowParts &form, const TrackArguments &args) {
    tracking::TrackController *c = tracking::TrackingOf(form);
    // Only a run has work to measure; any other action, or a missing controller or subject, gives
    // 0.
    if (!c || args.action != TrackAction::Run)
        return 0;
    const tracking::OrRefusal<tracking::Subject> subject = c->CameraSubject(args.camera);
    const tracking::Subject *s = std::get_if<tracking::Subject>(&subject);
    if (!s)
        return 0;
    // The subtraction is done in 64 bits and clamped at 0. For frames 100 to 599 with 3 points,
    // the work is 500 * 3 = 1500. All the subject's points are counted.
    const std::int64_t frames = std::int64_t{s->Rec.LastFrame} - s->Rec.FirstFrame + 1;
    return static_cast<std::int64_t>(c->Points(*s).size()) * std::max<std::int64_t>(frames, 0);
}

bool CancelTracking(window::MainWindowParts &form) {
    tracking::TrackController *c = tracking::TrackingOf(form);
    // false when there is no controller or CancelRun reports nothing to stop; the log line is
    // written only for a real cancel.
    if (!c || !c->CancelRun())
        return false;
    state::LogIfOn(QStringLiteral("Remote request cancels the tracking"));
    return true;
}

QJsonArray TrackStatusOf(const window::MainWindowParts &form, int position) {
    QJsonArray out;
    const tracking::TrackController *c = tracking::TrackingOf(form);
    if (!c)
        return out;
    // The position counts from 1, so the slot is position - 1, and the segment is the list's
    // selected index. The array is empty when no set exists.
    if (const tracking::TrackSet *set =
            c->CameraPoints(position - 1, form.MemSegCB->currentIndex()))
        for (const tracking::TrackPoint &p : set->Points)
            out.append(pointObject(p));
    return out;
}

}  // namespace remote
