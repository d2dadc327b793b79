// The slider's bar: the trackbar extended by the control's own marks
// (sub-range begin and end, trigger, events, block ends), by dragging the
// sub-range marks, by a click on the bar that jumps the thumb straight
// there, and by tooltips that show frame numbers or times.
#pragma once

#include <QPointer>
#include <functional>

#include "model/FrameSliderModel.h"
#include "widget/MarkPictures.h"
#include "widget/SliderToolTip.h"
#include "widget/TrackBarWidget.h"

namespace cadra {

class FrameSliderWidget : public TrackBarWidget {
    Q_OBJECT

  public:
    // Window identifier of the bar within the control.
    static constexpr int kWindowId = 102;

    FrameSliderWidget(FrameSliderModel &model, QWidget *parent = nullptr);
    ~FrameSliderWidget() override;

    // Receives the sub-range notification (begin, end) posted after a release.
    void setSubRangeHandler(std::function<void(std::int32_t, std::int32_t)> handler) {
        onSubRange_ = std::move(handler);
    }

    // For tests: the pictures in use (a null image counts as missing).
    MarkPictures &pictures() { return pictures_; }
    int dragMode() const { return dragMode_; }
    SliderToolTip *toolTip() const { return toolTip_; }

    HitCode hitTest(int x, int y) const;
    BarRect subBeginMarkRect() const;
    BarRect subEndMarkRect() const;
    // Rectangles of the marks drawn by the last paint, by kind.
    struct DrawnMark {
        MarkPicture kind;
        BarRect rect;
    };
    const std::vector<DrawnMark> &drawnMarks() const { return drawnMarks_; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void drawMark(QPainter &p, std::int32_t pos, MarkPicture kind, MarkAlign align);
    const QImage &picture(MarkPicture kind) const;
    void createToolTip();
    void dragSubRangeMark(int x);

    FrameSliderModel &model_;
    MarkPictures pictures_;
    QPointer<SliderToolTip> toolTip_;
    int dragMode_ = HitNothing;
    std::function<void(std::int32_t, std::int32_t)> onSubRange_;
    std::vector<DrawnMark> drawnMarks_;
};

}  // namespace cadra
