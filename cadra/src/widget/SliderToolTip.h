// The slider's tooltip: a small popup that shows the text pushed to it at
// the pointer and hides itself a fixed time after the last push.
#pragma once

#include <QLabel>
#include <QTimer>

namespace cadra {

class SliderToolTip : public QLabel {
    Q_OBJECT

  public:
    static constexpr int kHideDelayMs = 300;

    explicit SliderToolTip(QWidget *owner);

    // Shows `text` near the global point `at` and restarts the hide delay.
    void showText(const QString &text, const QPoint &at);
    int hideDelay() const { return hideTimer_.interval(); }

  private:
    QTimer hideTimer_;
};

}  // namespace cadra
