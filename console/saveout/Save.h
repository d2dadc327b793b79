// The "Save As" file chooser window, created at start and shown by the save
// commands.
#pragma once

#include <QDialog>

namespace saveout {

class TSvForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSvForm(QWidget *parent = nullptr);
};

}  // namespace saveout
