/*
 * Holds one picture and an optional overlay, and paints them into the viewport at a zoom factor
 * or, in fit mode, scaled to the window and centred. Calls to setPicture, setZoom, setFit and
 * resizing recompute the scroll ranges through updateScrollBars and ask for a repaint. Each paint
 * finds the picture's place through pictureRect, which reads the scroll bar values, then fills the
 * background around it, draws the visible part and the overlay, and finally calls paintHook. Mouse
 * events are passed on as signals in viewport coordinates.
 */
#include "ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

// paintEvent covers every viewport pixel itself, so Qt need not clear it first; mouse tracking
// makes move events arrive with no button held, so viewMouseMove also reports hovering.
ImageView::ImageView(QWidget *parent) : QAbstractScrollArea(parent) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setBackgroundColor(Qt::black);
}

void ImageView::setPicture(const QImage &image, Overlay overlay) {
    // Scroll ranges depend only on picture size, zoom and fit, so a new frame of the same size,
    // e.g. 640x480 after 640x480, keeps the scroll position and skips the recomputation.
    const bool resized = image.size() != picture_.size();
    picture_ = image;
    overlay_ = std::move(overlay);
    if (resized)
        updateScrollBars();
    viewport()->update();
}

QImage ImageView::composedPicture() const {
    // The copy is painted on, so the overlay never reaches picture_; a null picture gives a null
    // image without calling the overlay.
    QImage out = picture_.copy();
    if (!out.isNull() && overlay_) {
        QPainter p(&out);
        overlay_(p, picture_.size());
    }
    return out;
}

void ImageView::clearPicture() {
    setPicture(QImage());
}

void ImageView::setBackgroundColor(const QColor &c) {
    background_ = c;
    viewport()->update();
}

void ImageView::setZoom(double zoom) {
    // With zoom at 0.1, zoomBy(-0.1) clamps back to 0.1 and the tolerance check then returns
    // without a repaint.
    zoom = std::clamp(zoom, 0.1, 16.0);
    if (std::abs(zoom - zoom_) < 1e-9)
        return;
    zoom_ = zoom;
    updateScrollBars();
    viewport()->update();
}

QPoint ImageView::scrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ImageView::setScrollPosition(const QPoint &p) {
    horizontalScrollBar()->setValue(p.x());
    verticalScrollBar()->setValue(p.y());
}

void ImageView::setFit(bool fit) {
    fit_ = fit;
    // In fit mode the picture always fits, and updateScrollBars sets both ranges to 0 because r is
    // empty.
    setHorizontalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateScrollBars();
    viewport()->update();
}

QRect ImageView::pictureRect() const {
    if (picture_.isNull())
        return {};
    const QSize vp = viewport()->size();
    if (fit_) {
        // A 640x480 picture in an 800x400 viewport scales to 533x400 and is placed at x =
        // (800-533)/2 = 133, y = 0.
        const QSize s = picture_.size().scaled(vp, Qt::KeepAspectRatio);
        return QRect(QPoint((vp.width() - s.width()) / 2, (vp.height() - s.height()) / 2), s);
    }
    // At zoom 1.5 a 640-pixel width becomes 960; the origin moves left and up by the scroll
    // values, so at 100 the view starts at zoomed x 100.
    const QSize s(static_cast<int>(std::lround(picture_.width() * zoom_)),
                  static_cast<int>(std::lround(picture_.height() * zoom_)));
    return QRect(QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()), s);
}

void ImageView::updateScrollBars() {
    const QSize vp = viewport()->size();
    const QRect r = fit_ ? QRect() : QRect(QPoint(), picture_.size() * zoom_);
    // The range is the part the zoomed picture exceeds the viewport by, e.g. 960 - 800 = 160; a
    // picture that fits gives 0.
    horizontalScrollBar()->setRange(0, std::max(0, r.width() - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, r.height() - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
}

void ImageView::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    const QRect shown = picture_.isNull() ? QRect() : pictureRect() & viewport()->rect();
    // The background only where the picture leaves the viewport free.
    for (const QRect &r : QRegion(viewport()->rect()) - shown)
        p.fillRect(r, background_);
    // drawPicture gets the whole, unclipped rectangle so that it can derive the scale from the
    // full picture.
    if (!shown.isEmpty())
        drawPicture(p, pictureRect());
    if (paintHook)
        paintHook(p);
}

void ImageView::drawPicture(QPainter &p, const QRect &target) const {
    // With the target at x = -160, width 960 for a 640 picture, sx is 1.5; the visible span 0..800
    // maps back to source x 106.7, width 533.3.
    const double sx = double(target.width()) / picture_.width();
    const double sy = double(target.height()) / picture_.height();
    // Only the part of the picture inside the viewport is converted and drawn.
    const QRect visible = target & viewport()->rect();
    const QRectF source((visible.x() - target.x()) / sx, (visible.y() - target.y()) / sy,
                        visible.width() / sx, visible.height() / sy);
    // Scaled nearest-neighbour, as a stretched bitmap of the original console
    // was: the values stay those measured, and a smooth downscale of a full
    // frame costs several times the paint itself.
    p.drawImage(QRectF(visible), picture_, source);
    // Translating to the target origin and scaling lets the overlay draw in picture pixels; save
    // and restore hand paintHook the painter untransformed and unclipped.
    if (overlay_) {
        p.save();
        p.setClipRect(visible);
        p.translate(target.topLeft());
        p.scale(sx, sy);
        overlay_(p, picture_.size());
        p.restore();
    }
}

void ImageView::resizeEvent(QResizeEvent *e) {
    QAbstractScrollArea::resizeEvent(e);
    // A resize changes how far the picture exceeds the viewport, so the ranges and page steps are
    // recomputed.
    updateScrollBars();
}

void ImageView::scrollContentsBy(int, int) {
    // Nothing is shifted here: pictureRect reads the new scroll values, so a full repaint places
    // the picture.
    viewport()->update();
}

void ImageView::mousePressEvent(QMouseEvent *e) {
    // Positions are viewport coordinates, not picture pixels; a receiver maps them through
    // pictureRect.
    emit viewMouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void ImageView::mouseMoveEvent(QMouseEvent *e) {
    emit viewMouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
}

void ImageView::mouseReleaseEvent(QMouseEvent *e) {
    emit viewMouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

}  // namespace platform
