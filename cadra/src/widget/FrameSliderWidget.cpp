/*
 * Extends the trackbar with sub-range, trigger, event and block-end marks painted under the thumb,
 * with dragging of the two sub-range marks, and with tooltips. The model reference supplies the
 * sub-range, offsets and marks, and it must outlive the widget. A left press stores what hitTest
 * found in dragMode_. Moves then drag a sub-range mark and show the tooltip text, and the release
 * stores the trackbar's sub-range into the model and posts it to the handler. Marks are painted
 * after the base trackbar so they lie on top, and drawnMarks_ keeps the rectangles from the last
 * paint.
 */
#include "widget/FrameSliderWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/TextNumbers.h"
#include "model/TooltipText.h"

namespace cadra {

// The pictures are built once here; a null one is later drawn as a red box as wide as the thumb.
FrameSliderWidget::FrameSliderWidget(FrameSliderModel &model, QWidget *parent)
    : TrackBarWidget(parent), model_(model), pictures_(MarkPictures::load()) {
    setObjectName("FrameSliderCtrl");
    setThumbLength(model_.thumbLength);
}

FrameSliderWidget::~FrameSliderWidget() = default;

// Any kind not listed, BlockEnd included, falls through to the block end picture.
const QImage &FrameSliderWidget::picture(MarkPicture kind) const {
    switch (kind) {
        case MarkPicture::Trigger:
            return pictures_.trigger;
        case MarkPicture::SubRangeBegin:
            return pictures_.subBegin;
        case MarkPicture::SubRangeEnd:
            return pictures_.subEnd;
        case MarkPicture::Event:
            return pictures_.event;
        case MarkPicture::BlockEnd:
            break;
    }
    return pictures_.blockEnd;
}

// The begin mark ends at its position's pixel and the end mark starts there, so when begin equals
// end the two sit side by side rather than on top of each other.
BarRect FrameSliderWidget::subBeginMarkRect() const {
    return MarkRect(barLayout(), model_.trackbarSubBegin(), pictures_.subBegin.width(),
                    MarkAlign::RightEdgeAtX);
}

BarRect FrameSliderWidget::subEndMarkRect() const {
    return MarkRect(barLayout(), model_.trackbarSubEnd(), pictures_.subEnd.width(),
                    MarkAlign::LeftEdgeAtX);
}

// HitTest checks in a fixed order: begin mark, end mark, thumb, then the rest of the thumb's rows.
// A mark that overlaps the thumb therefore wins.
HitCode FrameSliderWidget::hitTest(int x, int y) const {
    HitInput in;
    in.beginMark = subBeginMarkRect();
    in.endMark = subEndMarkRect();
    in.thumb = thumbRect();
    in.subBegin = model_.trackbarSubBegin();
    in.subEnd = model_.trackbarSubEnd();
    in.min = trackbarState().min;
    return HitTest(in, x, y);
}

// Parented to this widget. The QPointer member turns null when the tooltip is deleted, and the
// null checks elsewhere rely on that.
void FrameSliderWidget::createToolTip() {
    toolTip_ = new SliderToolTip(this);
}

void FrameSliderWidget::drawMark(QPainter &p, std::int32_t pos, MarkPicture kind, MarkAlign align) {
    const QImage &pic = picture(kind);
    BarRect r = MarkRect(barLayout(), pos, pic.isNull() ? 0 : pic.width(), align);
    // A block end mark takes the top quarter of its rectangle.
    if (kind == MarkPicture::BlockEnd)
        r.bottom = r.top + r.height() / 4;
    const QRect target(r.left, r.top, r.width(), r.height());
    // A missing picture gave MarkRect a width of 0, so the rectangle already has the thumb's width
    // and is filled red.
    if (pic.isNull())
        p.fillRect(target, QColor(255, 0, 0));
    else
        p.drawImage(target, pic);
    drawnMarks_.push_back({kind, r});
}

void FrameSliderWidget::paintEvent(QPaintEvent *event) {
    TrackBarWidget::paintEvent(event);
    // The tooltip is made lazily at paint time, and made again at the first paint after a resize
    // has dropped it.
    if (!toolTip_)
        createToolTip();

    // Clearing first means drawnMarks_ lists only this paint's marks. The sub-range marks are
    // always drawn; the other marks need both their picture and their switch in the model.
    drawnMarks_.clear();
    QPainter p(this);
    drawMark(p, model_.trackbarSubBegin(), MarkPicture::SubRangeBegin, MarkAlign::RightEdgeAtX);
    drawMark(p, model_.trackbarSubEnd(), MarkPicture::SubRangeEnd, MarkAlign::LeftEdgeAtX);

    const BlockList &blocks = model_.blocks();
    if (!pictures_.event.isNull() && model_.eventMarksEnabled()) {
        if (!model_.blockMode()) {
            for (const EventMark &e : model_.events()) {
                // Events outside the frame range are skipped. A frame becomes a trackbar position
                // by subtracting the coordinate offset, e.g. frame 1250 with offset 1000 lands at
                // 250, saturated to 32 bits.
                if (e.frame < model_.rangeBegin() || e.frame > model_.rangeEnd())
                    continue;
                const long long pos = static_cast<long long>(e.frame) - model_.coordinateOffset();
                drawMark(p, SaturateInt32(pos), MarkPicture::Event, MarkAlign::Centred);
            }
        } else {
            for (const EventMark &e : model_.events()) {
                // In block mode the position comes from the event's block and frame. positionOf
                // gives none when the event cannot be placed, and positions at or past the range
                // end are left out.
                const auto pos = blocks.positionOf(e.block, e.frame);
                if (pos && *pos < model_.rangeEnd())
                    drawMark(p, *pos, MarkPicture::Event, MarkAlign::Centred);
            }
            // One per block number, by rising number; the end of the last
            // block lies at the range end and gets none.
            for (const LaidBlock &block : blocks.firstBlocksByNumber()) {
                const auto pos = block.positionOf(block.lastFrame);
                if (pos && *pos < model_.rangeEnd())
                    drawMark(p, *pos, MarkPicture::BlockEnd, MarkAlign::Centred);
            }
        }
    }

    if (!pictures_.trigger.isNull() && model_.triggerShown()) {
        if (!model_.blockMode()) {
            // Outside block mode there is a single trigger mark; in block mode each block number
            // gets one at its frame 0.
            drawMark(p, model_.triggerPosition(), MarkPicture::Trigger, MarkAlign::Centred);
        } else {
            for (const LaidBlock &block : blocks.firstBlocksByNumber()) {
                if (const auto pos = block.positionOf(0))
                    drawMark(p, *pos, MarkPicture::Trigger, MarkAlign::Centred);
            }
        }
    }
}

void FrameSliderWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        TrackBarWidget::mousePressEvent(event);
        return;
    }
    const QPoint pt = event->position().toPoint();
    // dragMode_ keeps whatever was hit, thumb and bar included, and any value but HitNothing makes
    // the release store and post the sub-range.
    dragMode_ = hitTest(pt.x(), pt.y());
    switch (dragMode_) {
        case HitSubBegin:
        case HitSubEnd:
            return;  // the press grabs the mark; the trackbar does not step
        // HitBar means the pointer is in the thumb's rows but off the thumb, so the base class's
        // paging never starts. setPos clamps to the range, and only TB_ENDTRACK is reported.
        case HitBar: {
            // The thumb jumps straight to the clicked frame.
            trackbar().setPos(barLayout().pixelToPosition(pt.x()));
            update();
            notifyScroll(TB_ENDTRACK);
            return;
        }
        default:
            // A thumb hit or a miss goes to the base: a thumb press starts its drag, and a press
            // elsewhere pages.
            TrackBarWidget::mousePressEvent(event);
    }
}

void FrameSliderWidget::dragSubRangeMark(int x) {
    const TrackbarState &tb = trackbar();
    std::int32_t v = barLayout().pixelToPosition(x);
    const std::int32_t offset = model_.coordinateOffset();
    // Each drag moves only its own mark. Begin is held within [min, current trackbar end] and end
    // within [current trackbar begin, max]. The other side is rebuilt from the model's stored
    // frame, e.g. a stored subEnd of 500 with offset 100 gives position 400.
    if (dragMode_ == HitSubBegin) {
        if (v < tb.min)
            v = tb.min;
        if (v > model_.trackbarSubEnd())
            v = model_.trackbarSubEnd();
        const long long end = static_cast<long long>(model_.subEnd()) - offset;
        model_.setTrackbarSubRange(v, SaturateInt32(end));
    } else {
        if (v > tb.max)
            v = tb.max;
        if (v < model_.trackbarSubBegin())
            v = model_.trackbarSubBegin();
        const long long begin = static_cast<long long>(model_.subBegin()) - offset;
        model_.setTrackbarSubRange(SaturateInt32(begin), v);
    }
    // repaint paints at once instead of queuing, so the mark keeps up with the pointer during the
    // drag.
    repaint();
}

void FrameSliderWidget::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pt = event->position().toPoint();
    // The drag is applied first so the hit test and tooltip below see the moved mark.
    if (dragMode_ == HitSubBegin || dragMode_ == HitSubEnd)
        dragSubRangeMark(pt.x());

    const HitCode hit = hitTest(pt.x(), pt.y());
    // Marks always show their tooltip, and the thumb only when the model allows it. The value
    // shown is the trackbar position of the part that was hit.
    if (toolTip_ &&
        (hit == HitSubBegin || hit == HitSubEnd || (hit == HitThumb && model_.thumbToolTip))) {
        const std::int32_t v = hit == HitSubBegin ? model_.trackbarSubBegin()
                               : hit == HitSubEnd ? model_.trackbarSubEnd()
                                                  : trackbar().pos;
        toolTip_->showText(QString::fromStdString(TooltipText(model_, v)), mapToGlobal(pt));
    }
    // The base acts only while its own thumb is being dragged, and a press on a mark never starts
    // that.
    TrackBarWidget::mouseMoveEvent(event);
}

void FrameSliderWidget::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && dragMode_ != HitNothing) {
        // begin and end are copied into the lambda, so the handler gets the sub-range as stored at
        // this release even if it changes before the posted call runs.
        model_.storeSubRangeFromTrackbar();
        const std::int32_t begin = model_.subBegin();
        const std::int32_t end = model_.subEnd();
        // Posted: the control reports the sub-range after this release is done.
        QMetaObject::invokeMethod(
            this,
            [this, begin, end] {
                if (onSubRange_)
                    onSubRange_(begin, end);
            },
            Qt::QueuedConnection);
    }
    // Reset before the base release, which then ends any thumb drag or paging with its own
    // notifications.
    dragMode_ = HitNothing;
    TrackBarWidget::mouseReleaseEvent(event);
}

void FrameSliderWidget::resizeEvent(QResizeEvent *event) {
    // The tooltip follows the new size: dropped now and made again at the
    // next paint.
    if (toolTip_)
        delete toolTip_;
    else
        createToolTip();
    // The thumb length is applied again from the model on every resize.
    setThumbLength(model_.thumbLength);
    TrackBarWidget::resizeEvent(event);
}

}  // namespace cadra
