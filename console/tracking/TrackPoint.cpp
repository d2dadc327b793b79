/*
 * Validates, builds and restarts track points. nearestPixel decides which pixel a sub-pixel
 * position belongs to, and TemplateBox and SearchBox are laid out around that pixel. CheckNewPoint
 * checks the sizes and the point count, then shares checkPlace's frame, position and box checks
 * with CheckMove; the first failure comes back as a sentence for the operator. NewPoint and
 * MovePoint do no checks of their own: they take a template already read around the position and
 * start one or both sides from it, and LossText words a side's loss.
 */
#include "TrackPoint.h"

#include <cmath>

namespace tracking {

namespace {

// Rounds halves upward, so pixel n covers [n - 0.5, n + 0.5) and every position falls in exactly
// one pixel: 2.5 gives 3, and -2.5 gives -2.
int nearestPixel(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

QString pointText(QPointF p) {
    return QStringLiteral("%1, %2").arg(p.x(), 0, 'g', 6).arg(p.y(), 0, 'g', 6);
}

QString sizeText(QSize s) {
    return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
}

std::optional<QString> checkPlace(std::int32_t frame, QPointF position, int templateSize,
                                  const Recording &recording) {
    // Both ends of the recording's frame range are allowed.
    if (frame < recording.FirstFrame || frame > recording.LastFrame)
        return QStringLiteral("Frame %1 is outside the recording, which runs from frame %2 to %3.")
            .arg(frame)
            .arg(recording.FirstFrame)
            .arg(recording.LastFrame);
    const QRect picture(QPoint(0, 0), recording.Picture);
    // Non-finite coordinates are refused before rounding, because converting NaN or infinity to
    // int is undefined. A position of -0.6 rounds to pixel -1 and is outside.
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()) ||
        !picture.contains(nearestPixel(position.x()), nearestPixel(position.y())))
        return QStringLiteral("The point %1 lies outside the picture (%2 pixels).")
            .arg(pointText(position), sizeText(recording.Picture));
    // This case gets its own message ahead of the box check, which would also fail for such a
    // template.
    if (templateSize > recording.Picture.width() || templateSize > recording.Picture.height())
        return QStringLiteral(
                   "The template (%1 x %1 pixels) is larger than the picture (%2 pixels).")
            .arg(templateSize)
            .arg(sizeText(recording.Picture));
    // Example: a template of 31 at x = 10.4 gives pixel 10 and a box from -5 to 25. The point must
    // therefore be at least 15 pixels from each edge.
    if (!picture.contains(TemplateBox(position, templateSize)))
        return QStringLiteral(
                   "The template box (%1 x %1 pixels) around the point %2 reaches outside the "
                   "picture (%3 pixels); place the point farther from the edge.")
            .arg(templateSize)
            .arg(pointText(position), sizeText(recording.Picture));
    return std::nullopt;
}

}  // namespace

// Shown in messages, for example "P3".
QString TrackPoint::Name() const {
    return QStringLiteral("P%1").arg(Number);
}

const TrackSample *TrackPoint::At(std::int32_t frame) const {
    const auto it = Samples.find(frame);
    return it == Samples.end() ? nullptr : &it->second;
}

// For the odd sizes CheckNewPoint allows, the box is centred on the pixel: size 31 at pixel (100,
// 50) spans 85..115 by 35..65.
QRect TemplateBox(QPointF position, int templateSize) {
    const int half = (templateSize - 1) / 2;
    return QRect(nearestPixel(position.x()) - half, nearestPixel(position.y()) - half, templateSize,
                 templateSize);
}

// Any size is accepted. 93 at pixel 100 spans 54..146, while an even 94 spans 53..146, with the
// extra column falling left of the pixel (and the extra row above it).
QRect SearchBox(QPointF position, int searchSize) {
    return QRect(nearestPixel(position.x()) - searchSize / 2,
                 nearestPixel(position.y()) - searchSize / 2, searchSize, searchSize);
}

std::optional<QString> CheckNewPoint(const PointRequest &r, const Recording &recording,
                                     int pointsNow) {
    // For example, 31 passes, while 32 and 7 are refused.
    if (r.TemplateSize < kSmallestTemplate || r.TemplateSize > kLargestTemplate ||
        r.TemplateSize % 2 == 0)
        return QStringLiteral("The template size must be odd, from %1 to %2 pixels, not %3.")
            .arg(kSmallestTemplate)
            .arg(kLargestTemplate)
            .arg(r.TemplateSize);
    if (r.SearchSize <= r.TemplateSize)
        return QStringLiteral(
                   "The search box (%1 pixels) must be larger than the template (%2 pixels).")
            .arg(r.SearchSize)
            .arg(r.TemplateSize);
    if (r.SearchSize > kLargestSearch)
        return QStringLiteral("The search box may be at most %1 pixels, not %2.")
            .arg(kLargestSearch)
            .arg(r.SearchSize);
    // pointsNow counts the points already there, so when there are 99 the next point is refused.
    if (pointsNow >= kMaxPoints)
        return QStringLiteral("This recording has %1 track points already, the most it can have.")
            .arg(kMaxPoints);
    // The size checks come first, so a bad size is reported even where the place is also wrong.
    return checkPlace(r.Frame, r.Position, r.TemplateSize, recording);
}

std::optional<QString> CheckMove(const TrackPoint &point, std::int32_t frame, QPointF position,
                                 const Recording &recording) {
    // The point keeps its own template size, and its search size is not checked again.
    return checkPlace(frame, position, point.TemplateSize, recording);
}

namespace {

void startSide(TrackSide &side, std::int32_t frame, QPointF position, const GreyPicture &templ,
               int templateSize) {
    side.KeyFrame = frame;
    side.Template = templ;
    // Offset keeps the sub-pixel part that the centre pixel drops. Position 10.3 gives centre 10
    // and offset 0.3; 10.5 gives centre 11 and offset -0.5. Each coordinate of the offset
    // therefore lies in [-0.5, 0.5).
    side.Offset = position - QPointF(TemplateBox(position, templateSize).center());
    // Clearing the loss lets a side that was lost be tracked again from its new start.
    side.Loss.reset();
}

}  // namespace

TrackPoint NewPoint(int number, const PointRequest &request, const GreyPicture &templ) {
    TrackPoint p;
    p.Number = number;
    p.TemplateSize = request.TemplateSize;
    p.SearchSize = request.SearchSize;
    p.Origin = request.Frame;
    // The placed sample scores 1, and both sides start from the same frame and template.
    p.Samples[request.Frame] = TrackSample{request.Position, 1.0};
    startSide(p.Forward, request.Frame, request.Position, templ, p.TemplateSize);
    startSide(p.Backward, request.Frame, request.Position, templ, p.TemplateSize);
    return p;
}

void MovePoint(TrackPoint &point, std::int32_t frame, QPointF position, const GreyPicture &templ) {
    auto &s = point.Samples;
    // When the point is dragged on its origin frame, the whole track is dropped.
    if (frame == point.Origin) {
        s.clear();
        startSide(point.Forward, frame, position, templ, point.TemplateSize);
        startSide(point.Backward, frame, position, templ, point.TemplateSize);
    } else if (frame > point.Origin) {
        // Example: origin 100, dragged on 150. Samples from 150 on are dropped; 100..149 and the
        // backward side stay.
        s.erase(s.lower_bound(frame), s.end());
        startSide(point.Forward, frame, position, templ, point.TemplateSize);
    } else {
        // Example: origin 100, dragged on 40. Samples up to and including 40 are dropped; 41
        // onwards stay.
        s.erase(s.begin(), s.upper_bound(frame));
        startSide(point.Backward, frame, position, templ, point.TemplateSize);
    }
    // Origin is not changed, so the origin frame still decides which side a later drag restarts.
    s[frame] = TrackSample{position, 1.0};
}

// Scores are shown to two decimals. Leaving the picture and an unreadable frame are given no
// score.
QString LossText(const TrackPoint &point, const TrackLoss &loss) {
    QString why;
    switch (loss.Reason) {
        case LossReason::LowMatch:
            why = QStringLiteral("match %1").arg(loss.Score, 0, 'f', 2);
            break;
        case LossReason::LeftPicture:
            why = QStringLiteral("left the picture");
            break;
        case LossReason::LeftSearch:
            why =
                QStringLiteral("moved beyond the search box, match %1").arg(loss.Score, 0, 'f', 2);
            break;
        case LossReason::Unreadable:
            why = QStringLiteral("frame not readable");
            break;
    }
    return QStringLiteral("%1 lost at frame %2 (%3)").arg(point.Name()).arg(loss.Frame).arg(why);
}

}  // namespace tracking
