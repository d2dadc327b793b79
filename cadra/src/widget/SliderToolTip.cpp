/*
 * A popup label in tooltip colours. Each showText sizes it to the text, places it beside the
 * pointer and restarts the single-shot timer that hides it.
 */
#include "widget/SliderToolTip.h"

namespace cadra {

SliderToolTip::SliderToolTip(QWidget *owner) : QLabel(owner, Qt::ToolTip) {
    setObjectName("SliderToolTip");
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setMargin(2);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Every push restarts the timer, so the popup hides 300 ms after the last push.
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideDelayMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void SliderToolTip::showText(const QString &text, const QPoint &at) {
    setText(text);
    adjustSize();
    // Below and right of the pointer, clear of the cursor picture.
    move(at + QPoint(2, 20));
    show();
    raise();
    hideTimer_.start();
}

}  // namespace cadra
