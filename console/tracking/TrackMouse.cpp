/*
 * Turns the mouse on the main picture into placing and dragging points, and draws the tracks over
 * both picture views. A press either takes the first point whose box holds the pointer, or asks
 * the controller to add a point at that pixel. A move only updates the drag's target and repaints,
 * and the release asks the controller to move the point. Until then the drag lives only in drag_,
 * which painting reads to show the point at its new place. Each action fetches the shown subject
 * anew and shows any refusal in a message box.
 */
#include "TrackMouse.h"

#include <QPainter>
#include <cmath>

#include "TrackController.h"
#include "TrackPainter.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "tools/ImagePoint.h"
#include "window/MainWindowParts.h"

namespace tracking {

TrackMouse::TrackMouse(window::MainWindowParts &form, TrackController &controller,
                       std::function<bool()> modeOn, std::function<PointRequest()> newPoint,
                       std::function<void(const QStringList &)> say, QObject *parent)
    : QObject(parent),
      form_(form),
      controller_(controller),
      modeOn_(std::move(modeOn)),
      newPoint_(std::move(newPoint)),
      say_(std::move(say)) {
    setObjectName(QStringLiteral("TrackMouse"));
    // Mouse signals come only from the main picture; the full-screen picture gets the drawing
    // alone, through AttachFullScreen.
    platform::ImageView *view = form_.Image1;
    connect(view, &platform::ImageView::viewMouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { MouseDown(b, p); });
    connect(view, &platform::ImageView::viewMouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) { MouseMove(b, p); });
    connect(view, &platform::ImageView::viewMouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { MouseUp(b, p); });
    // Drawn after everything else the picture's paint hook draws.
    auto earlier = view->paintHook;
    view->paintHook = [this, earlier, view](QPainter &p) {
        if (earlier)
            earlier(p);
        PaintInto(p, *view);
    };
}

void TrackMouse::repaint() {
    // Both views are updated, because the full-screen picture draws the same tracks through its
    // own hook.
    form_.Image1->viewport()->update();
    if (form_.FullScreenImage)
        form_.FullScreenImage->viewport()->update();
}

QPointF TrackMouse::pictureAt(QPoint view) const {
    // The geometry is read on every call, so the mapping follows the current zoom and scroll of
    // the view.
    const tools::ViewGeometry g = tools::GeometryOf(*form_.Image1);
    return tools::ViewToImage(view, g);
}

void TrackMouse::MouseDown(Qt::MouseButton button, QPoint view) {
    // Presses with the mode off, or with any button but the left, are ignored.
    if (!modeOn_() || button != Qt::LeftButton)
        return;
    const OrRefusal<Subject> s = controller_.ShownSubject();
    if (const QString *refusal = std::get_if<QString>(&s)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    const Subject &subject = std::get<Subject>(s);
    const QPointF at = pictureAt(view);
    // A press on a point's box takes the point; elsewhere it places one on
    // the pixel under the pointer.
    TrackDrawing drawing;
    drawing.Frame = subject.CurrentFrame;
    // ShowUntracked matches what is drawn in the mode, so a lost point's dashed box at its nearest
    // tracked position can be taken too.
    drawing.ShowUntracked = true;
    for (const TrackPoint &p : controller_.Points(subject)) {
        const std::optional<QPointF> shown = DrawnPosition(p, drawing);
        // The same box the painter draws, centred on the pixel centre: a 15-pixel template at
        // (100, 100) covers (93, 93) to (108, 108). The first point in list order whose box holds
        // the press wins.
        if (shown &&
            QRectF(*shown - QPointF(p.TemplateSize / 2.0 - 0.5, p.TemplateSize / 2.0 - 0.5),
                   QSizeF(p.TemplateSize, p.TemplateSize))
                .contains(at)) {
            // from and to both start at the shown position, so a release without movement leaves
            // them equal.
            drag_ = Drag{p.Number, *shown, at, *shown};
            return;
        }
    }
    // Floor picks the pixel holding the press, since pixel x covers [x, x + 1): 12.7 gives 12.
    const QPointF pixel(std::floor(at.x()), std::floor(at.y()));
    // newPoint_ gives the sizes from the panel's spin boxes; the frame and position are set here.
    PointRequest request = newPoint_();
    request.Frame = subject.CurrentFrame;
    request.Position = pixel;
    const OrRefusal<int> added = controller_.AddPoint(subject, request);
    if (const QString *refusal = std::get_if<QString>(&added)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    say_({QStringLiteral("P%1 placed at %2, %3 on frame %4")
              .arg(std::get<int>(added))
              .arg(pixel.x())
              .arg(pixel.y())
              .arg(subject.CurrentFrame)});
}

void TrackMouse::MouseMove(Qt::MouseButtons buttons, QPoint view) {
    // A move without the left button held changes nothing, but the drag is kept until the release.
    if (!drag_ || !buttons.testFlag(Qt::LeftButton))
        return;
    const QPointF moved = pictureAt(view) - drag_->pressedAt;
    // The offset is rounded to whole pixels: from (40, 30), pressed at (45.2, 33.9) and moved to
    // (48.7, 31.1), the offset (3.5, -2.8) becomes (4, -3), so to is (44, 27).
    drag_->to = drag_->from + QPointF(std::round(moved.x()), std::round(moved.y()));
    repaint();
}

void TrackMouse::MouseUp(Qt::MouseButton button, QPoint view) {
    if (!drag_ || button != Qt::LeftButton)
        return;
    // The release position counts as a last move. The drag is copied and dropped before anything
    // else, so the repaint shows the point without its drag.
    MouseMove(Qt::LeftButton, view);
    const Drag d = *drag_;
    drag_.reset();
    repaint();
    if (d.to == d.from)
        return;  // a click on a point: nothing to move
    // The subject is fetched again, so the move goes to the recording and frame shown at the
    // release.
    const OrRefusal<Subject> s = controller_.ShownSubject();
    if (const QString *refusal = std::get_if<QString>(&s)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    const Subject &subject = std::get<Subject>(s);
    // The point goes to the pixel nearest its new place.
    const QPointF to(std::round(d.to.x()), std::round(d.to.y()));
    if (const std::optional<QString> refusal =
            controller_.MovePoint(subject, d.number, subject.CurrentFrame, to)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    say_({QStringLiteral("P%1 placed again at %2, %3 on frame %4; its track from there on "
                         "is tracked again by \"Track\"")
              .arg(d.number)
              .arg(to.x())
              .arg(to.y())
              .arg(subject.CurrentFrame)});
}

void TrackMouse::PaintInto(QPainter &p, const platform::ImageView &view) {
    const QImage &picture = view.picture();
    // A view without a picture, or a recording without points, draws nothing.
    if (picture.isNull())
        return;
    const OrRefusal<Subject> s = controller_.ShownSubject();
    const Subject *subject = std::get_if<Subject>(&s);
    if (!subject || controller_.Points(*subject).empty())
        return;
    const QRect shown = view.pictureRect();
    // Maps picture coordinates into the view: for a 1920-wide picture shown 960 wide from x = 20,
    // picture x 100 lands at 20 + 50 = 70.
    QTransform toView;
    toView.translate(shown.left(), shown.top());
    toView.scale(double(shown.width()) / picture.width(),
                 double(shown.height()) / picture.height());
    TrackDrawing drawing;
    drawing.Frame = subject->CurrentFrame;
    // Untracked positions and the drag show only on the main picture in the mode, because the drag
    // comes from its mouse.
    drawing.ShowUntracked = &view == form_.Image1 && modeOn_();
    if (drag_ && &view == form_.Image1) {
        drawing.Dragged = drag_->number;
        drawing.DraggedTo = drag_->to;
    }
    p.save();
    // The clip is the shown picture within the viewport, so boxes and labels do not spill into the
    // area around the picture.
    p.setClipRect(shown & view.viewport()->rect());
    PaintTracks(p, controller_.Points(*subject), drawing, toView);
    p.restore();
}

}  // namespace tracking
