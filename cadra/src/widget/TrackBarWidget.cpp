/*
 * Implements the trackbar's own painting and input on a TrackbarState. The channel with its
 * selection, the thumb and the focus frame are drawn from a BarLayout that is recomputed from the
 * current size and range on each use. A press on the thumb starts a drag that maps pointer pixels
 * back to positions. A press elsewhere pages towards the pointer, once straight away and then on a
 * timer, and keys step by line or page or jump to the ends. Each change goes out through
 * notifyScroll, and a release, or a real key release, ends tracking.
 */
#include "widget/TrackBarWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace cadra {

namespace {

QRect toQRect(const BarRect &r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// Adds in 64 bits and saturates, so stepping from near INT32_MAX cannot wrap; setPos then clamps
// the result to the range.
std::int32_t steppedBy(std::int32_t pos, std::int32_t step) {
    const long long v = static_cast<long long>(pos) + step;
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Strong focus lets the bar take keys, and mouse tracking delivers moves without a pressed button,
// which the hover tooltips of subclasses depend on.
TrackBarWidget::TrackBarWidget(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    pageTimer_.setSingleShot(false);
    // start(kPageRepeatDelayMs) makes the first repeat wait 400 ms. After that the interval is 100
    // ms until the next press restarts it at 400.
    connect(&pageTimer_, &QTimer::timeout, this, [this] {
        pageTimer_.setInterval(kPageRepeatIntervalMs);
        pageStep();
    });
}

void TrackBarWidget::setThumbLength(int length) {
    thumbLength_ = length;
    update();
}

// Built anew on each call, so it always reflects the current size, range and thumb length.
BarLayout TrackBarWidget::barLayout() const {
    return ComputeBarLayout(width(), height(), state_.min, state_.max, thumbLength_);
}

QSize TrackBarWidget::sizeHint() const {
    return QSize(300, 40);
}

// With no handler set, the code is dropped.
void TrackBarWidget::notifyScroll(int code) {
    if (onScroll_)
        onScroll_(code);
}

void TrackBarWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const BarLayout layout = barLayout();
    QStyle *st = style();

    QStyleOptionFrame channel;
    channel.initFrom(this);
    channel.rect = toQRect(layout.channel);
    channel.state |= QStyle::State_Sunken;
    channel.lineWidth = 1;
    p.fillRect(channel.rect, palette().brush(QPalette::Base));
    st->drawPrimitive(QStyle::PE_Frame, &channel, &p, this);

    // The selection (the marked sub-range) is highlighted inside the channel.
    if (state_.selEnd >= state_.selStart) {
        // The +1 includes the end pixel, so a selection with selStart equal to selEnd still draws
        // a one-pixel line.
        const int x0 = layout.positionToPixel(state_.selStart);
        const int x1 = layout.positionToPixel(state_.selEnd);
        p.fillRect(QRect(x0, layout.channel.top + 1, x1 - x0 + 1, layout.channel.height() - 2),
                   palette().brush(QPalette::Highlight));
    }

    if (state_.thumbVisible) {
        QStyleOptionButton thumb;
        thumb.initFrom(this);
        thumb.rect = toQRect(layout.thumbAt(state_.pos));
        thumb.state |= draggingThumb_ ? QStyle::State_Sunken : QStyle::State_Raised;
        st->drawPrimitive(QStyle::PE_PanelButtonCommand, &thumb, &p, this);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        st->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void TrackBarWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = event->position().toPoint();
    const BarLayout layout = barLayout();
    const BarRect thumb = layout.thumbAt(state_.pos);
    if (state_.thumbVisible && thumb.containsInclusive(pt.x(), pt.y())) {
        draggingThumb_ = true;
        // The grab offset keeps the pressed point of the thumb under the pointer while the thumb
        // moves.
        grabOffset_ = pt.x() - layout.positionToPixel(state_.pos);
        update();
        return;
    }
    // One page step happens straight away, and the timer repeats it while the button is held.
    paging_ = true;
    pageTargetX_ = pt.x();
    pageStep();
    pageTimer_.start(kPageRepeatDelayMs);
}

void TrackBarWidget::pageStep() {
    const BarLayout layout = barLayout();
    const BarRect thumb = layout.thumbAt(state_.pos);
    // Paging stops once the thumb has reached the pointer.
    if (pageTargetX_ >= thumb.left && pageTargetX_ < thumb.right) {
        pageTimer_.stop();
        return;
    }
    // A page size of 0 would never move; step by at least one position.
    const std::int32_t page = std::max(1, state_.pageSize);
    // The direction comes from the pointer's x against the thumb's centre pixel. A step that
    // leaves the position unchanged, because the range end is reached, stops the repeat.
    const bool towardsMin = pageTargetX_ < layout.positionToPixel(state_.pos);
    const std::int32_t before = state_.pos;
    state_.setPos(steppedBy(state_.pos, towardsMin ? -page : page));
    if (state_.pos == before) {
        pageTimer_.stop();
        return;
    }
    update();
    notifyScroll(towardsMin ? TB_PAGEUP : TB_PAGEDOWN);
}

void TrackBarWidget::mouseMoveEvent(QMouseEvent *event) {
    if (!draggingThumb_)
        return;
    const BarLayout layout = barLayout();
    const int half = layout.thumbWidth / 2;
    // Unlike pixelToPosition, this rounds: with 100 usable pixels, a span of 50 and x of 31, the
    // result is 15.5, giving position 16. The result is clamped to the range, and it is min when
    // there is no room or the range is empty.
    const double usable = layout.channel.width() - layout.thumbWidth;
    const double span = std::fabs(static_cast<double>(layout.max) - layout.min);
    std::int32_t pos = layout.min;
    if (usable > 0 && span > 0) {
        const double x = event->position().x() - grabOffset_ - half - layout.channel.left;
        const double v = layout.min + std::round(x * span / usable);
        pos = static_cast<std::int32_t>(std::clamp<double>(v, layout.min, layout.max));
    }
    // Only real changes are reported.
    if (pos == state_.pos)
        return;
    state_.setPos(pos);
    update();
    notifyScroll(TB_THUMBTRACK);
}

void TrackBarWidget::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A thumb drag ends with THUMBPOSITION and then ENDTRACK; paging ends with ENDTRACK alone.
    if (draggingThumb_) {
        draggingThumb_ = false;
        update();
        notifyScroll(TB_THUMBPOSITION);
        notifyScroll(TB_ENDTRACK);
    }
    if (paging_) {
        paging_ = false;
        pageTimer_.stop();
        notifyScroll(TB_ENDTRACK);
    }
}

// Up acts like Left and Down like Right. -1 marks keys the trackbar leaves to QWidget.
int TrackBarWidget::codeForKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return TB_LINEUP;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return TB_LINEDOWN;
        case Qt::Key_PageUp:
            return TB_PAGEUP;
        case Qt::Key_PageDown:
            return TB_PAGEDOWN;
        case Qt::Key_Home:
            return TB_TOP;
        case Qt::Key_End:
            return TB_BOTTOM;
        default:
            return -1;
    }
}

void TrackBarWidget::keyPressEvent(QKeyEvent *event) {
    const int code = codeForKey(event->key());
    if (code < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Every handled press, auto-repeats included, is reported even when the position is already at
    // the end.
    const std::int32_t page = std::max(1, state_.pageSize);
    switch (code) {
        case TB_LINEUP:
            state_.setPos(steppedBy(state_.pos, -state_.lineSize));
            break;
        case TB_LINEDOWN:
            state_.setPos(steppedBy(state_.pos, state_.lineSize));
            break;
        case TB_PAGEUP:
            state_.setPos(steppedBy(state_.pos, -page));
            break;
        case TB_PAGEDOWN:
            state_.setPos(steppedBy(state_.pos, page));
            break;
        case TB_TOP:
            state_.setPos(state_.min);
            break;
        case TB_BOTTOM:
            state_.setPos(state_.max);
            break;
    }
    update();
    notifyScroll(code);
}

void TrackBarWidget::keyReleaseEvent(QKeyEvent *event) {
    if (codeForKey(event->key()) < 0) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Holding a key repeats the step; the end of tracking comes once, at the
    // real release.
    if (!event->isAutoRepeat())
        notifyScroll(TB_ENDTRACK);
}

}  // namespace cadra
