/*
 * Builds the control's window around a single slider bar that uses the model's slider state.
 * Scroll and sub-range notifications from the bar go to the model, and the window tells the model
 * when the bar appears and before it disappears.
 */
#include "control/ControlWindow.h"

#include <QResizeEvent>

namespace cadra {

ControlWindow::ControlWindow(CadraModel &model, QWidget *host)
    : QWidget(host), model_(model), slider_(new FrameSliderWidget(model.slider(), this)) {
    setObjectName("CadraCtrl");
    slider_->setAccessibleName("Frame slider");
    slider_->setScrollHandler([this](int code) { model_.onScroll(code); });
    slider_->setSubRangeHandler(
        [this](std::int32_t, std::int32_t) { model_.onSubRangeNotification(); });
    model_.windowCreated(slider_);
}

ControlWindow::~ControlWindow() {
    // The model must not reach the bar once it is gone.
    model_.windowDestroyed();
}

void ControlWindow::resizeEvent(QResizeEvent *event) {
    slider_->setGeometry(0, 0, event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

}  // namespace cadra
