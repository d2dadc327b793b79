// A horizontal trackbar in the manner of the platform's trackbar control:
// a channel with a highlighted selection and a movable thumb, stepped by
// keyboard and mouse. Every step is reported as a scroll notification code
// (line and page steps, thumb tracking and release, top and bottom, end of
// tracking), so its owner reacts to keyboard and mouse alike.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "model/TrackbarState.h"
#include "widget/SliderGeometry.h"

namespace cadra {

class TrackBarWidget : public QWidget, public TrackbarWindow {
    Q_OBJECT

  public:
    explicit TrackBarWidget(QWidget *parent = nullptr);

    // TrackbarWindow
    TrackbarState &trackbar() override { return state_; }
    const TrackbarState &trackbarState() const { return state_; }
    void refresh() override { update(); }
    void setInputEnabled(bool enabled) override { setEnabled(enabled); }

    // Receives every scroll notification code.
    void setScrollHandler(std::function<void(int)> handler) { onScroll_ = std::move(handler); }

    BarLayout barLayout() const;
    BarRect thumbRect() const { return barLayout().thumbAt(state_.pos); }
    int thumbLength() const { return thumbLength_; }
    void setThumbLength(int length);

    // Auto-repeat of page steps while the button is held.
    static constexpr int kPageRepeatDelayMs = 400;
    static constexpr int kPageRepeatIntervalMs = 100;

  protected:
    // The trackbar's own handling; subclasses call these to pass events on.
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    QSize sizeHint() const override;

    void notifyScroll(int code);

  private:
    void pageStep();
    static int codeForKey(int key);

    TrackbarState state_;
    int thumbLength_ = kThumbLength;
    std::function<void(int)> onScroll_;
    bool draggingThumb_ = false;
    int grabOffset_ = 0;  // press x relative to the thumb centre
    bool paging_ = false;
    int pageTargetX_ = 0;
    QTimer pageTimer_;
};

}  // namespace cadra
