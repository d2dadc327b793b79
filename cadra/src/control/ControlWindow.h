// The control's window: it draws nothing itself and is covered entirely by
// the slider bar, which follows its size.
#pragma once

#include <QWidget>

#include "model/CadraModel.h"
#include "widget/FrameSliderWidget.h"

namespace cadra {

class ControlWindow : public QWidget {
    Q_OBJECT

  public:
    ControlWindow(CadraModel &model, QWidget *host);
    ~ControlWindow() override;

    FrameSliderWidget *slider() const { return slider_; }

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    CadraModel &model_;
    FrameSliderWidget *slider_;
};

}  // namespace cadra
