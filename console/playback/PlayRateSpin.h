// The play rate box (Playratespin): its arrows step the rate by one, and a
// rate can be typed as well (TypedPlayRate), taking effect on Enter or when
// the box loses the focus, not at every digit.
#pragma once

#include <QSpinBox>

namespace playback {

class PlayRateSpin : public QSpinBox {
  public:
    explicit PlayRateSpin(QWidget *parent = nullptr);

    // Whether the box takes `typed` as part of a rate: digits only; other
    // keys (Space, the pad's plus and minus, Ctrl+C) stay the window's.
    bool TakesText(const QString &typed) const;

  protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
};

}  // namespace playback
