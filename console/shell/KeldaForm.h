// The customer settings window: OK and Cancel, no other content.
#pragma once

#include <QDialog>

namespace shell {

class TKeldaForm : public QDialog {
    Q_OBJECT
  public:
    explicit TKeldaForm(QWidget *parent = nullptr);
};

}  // namespace shell
