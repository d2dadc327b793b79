// The splash window shown while the main window is created.
#pragma once

#include <QWidget>

namespace shell {

class TSplashForm : public QWidget {
    Q_OBJECT
  public:
    explicit TSplashForm(QWidget *parent = nullptr);
};

}  // namespace shell
