#include "PointStep.h"

#include "TemplateMatch.h"

namespace tracking {

namespace {

int stepOf(Direction d) {
    return d == Direction::Forward ? 1 : -1;
}

// Where the point should be on frame: the last position moved on by the
// last step, when the two frames before it belong to this side's start.
QPointF predicted(const TrackPoint &p, Direction d, std::int32_t frame) {
    const int step = stepOf(d);
    const TrackSample *last = p.At(frame - step);
    const TrackSample *before = p.At(frame - 2 * step);
    const std::int32_t key = p.Side(d).KeyFrame;
    const bool onSide = d == Direction::Forward ? frame - 2 * step >= key : frame - 2 * step <= key;
    if (before && onSide)
        return 2 * last->Position - before->Position;
    return last->Position;
}

StepOutcome lose(TrackSide &side, std::int32_t frame, double score, LossReason why) {
    side.Loss = TrackLoss{frame, score, why};
    return StepOutcome::Lost;
}

}  // namespace

std::optional<std::int32_t> NextFrame(const TrackPoint &point, Direction d) {
    if (point.Side(d).Loss || point.Samples.empty())
        return std::nullopt;
    return d == Direction::Forward ? point.LastFrame() + 1 : point.FirstFrame() - 1;
}

StepOutcome TrackStep(TrackPoint &point, Direction d, std::int32_t frame, PictureSource &source,
                      const StepSettings &settings, QString &error) {
    TrackSide &side = point.Side(d);
    const QRect picture(QPoint(0, 0), source.Size());
    // The search box is centred on the template's predicted centre pixel.
    const QPointF centre = predicted(point, d, frame) - side.Offset;
    const QRect search = SearchBox(centre, point.SearchSize) & picture;
    if (search.width() < point.TemplateSize || search.height() < point.TemplateSize)
        return lose(side, frame, 0, LossReason::LeftPicture);

    GreyPicture area;
    if (!source.Read(frame, search, area, error))
        return lose(side, frame, 0, LossReason::Unreadable);
    const TemplateFit fit = FitTemplate(area, side.Template);
    if (!fit.Inside) {
        // The best place on the edge of the places the template fits: on the
        // picture's edge the template is leaving the picture, elsewhere the
        // point moved beyond the search box.
        const QPointF at = fit.TopLeft;
        const bool atPicture =
            (at.x() == 0 && search.left() == 0) || (at.y() == 0 && search.top() == 0) ||
            (at.x() == search.width() - point.TemplateSize && search.right() == picture.right()) ||
            (at.y() == search.height() - point.TemplateSize && search.bottom() == picture.bottom());
        return lose(side, frame, fit.Score,
                    atPicture ? LossReason::LeftPicture : LossReason::LeftSearch);
    }
    if (fit.Score < settings.LostBelow)
        return lose(side, frame, fit.Score, LossReason::LowMatch);

    const double half = (point.TemplateSize - 1) / 2.0;
    const QPointF position =
        QPointF(search.left(), search.top()) + fit.TopLeft + QPointF(half, half) + side.Offset;
    point.Samples[frame] = TrackSample{position, fit.Score};
    if (fit.Score < settings.RenewBelow) {
        // A new template where the point was found, cut from the search box
        // (the best place is inside it, so the box one pixel beside is too).
        const QRect box = TemplateBox(position, point.TemplateSize);
        side.Template = Cut(area, box.translated(-search.topLeft()));
        side.Offset = position - QPointF(box.center());
    }
    return StepOutcome::Tracked;
}

}  // namespace tracking
