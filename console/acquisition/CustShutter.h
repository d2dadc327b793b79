// The "Custom Shutter" dialog: an exposure in whole microseconds for the
// shutter list's custom entry.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace acquisition {

class TCustShutter : public QDialog {
    Q_OBJECT
  public:
    // startMicroseconds: the exposure in force, shown at the start.
    explicit TCustShutter(long long startMicroseconds, QWidget *parent = nullptr);

    // Typing: anything but digits is refused and empties the edit.
    void NewShutterChange();
    // OK closes the dialog only with an exposure of 1 microsecond or more.
    void OKButClick();

    // The exposure entered, once the dialog was closed with OK.
    long long Microseconds() const { return microseconds_; }

    QLineEdit *NewShutter = nullptr;
    QPushButton *OKBut = nullptr;
    QPushButton *CancelBut = nullptr;

  private:
    long long microseconds_ = 0;
};

}  // namespace acquisition
