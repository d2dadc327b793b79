// The "Custom Resolution" dialog: width and height of a centred area of
// interest, each a whole number greater than 0.
#pragma once

#include <QDialog>
#include <QSize>

class QLineEdit;
class QPushButton;

namespace acquisition {

class TCustom : public QDialog {
    Q_OBJECT
  public:
    // Starts with the camera's image size.
    TCustom(int width, int height, QWidget *parent = nullptr);

    // Leaving an edit: a text that is not a whole number greater than 0 is
    // refused, the edit reads "1" and takes the focus again. True when valid.
    bool WidthEBExit();
    bool HeightEBExit();
    // OK closes the dialog once both edits hold valid numbers.
    void OKButClick();

    QSize Resolution() const;

    QLineEdit *WidthEB = nullptr;
    QLineEdit *HeightEB = nullptr;
    QPushButton *OKBut = nullptr;
    QPushButton *CancelBut = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool checkEdit(QLineEdit *edit);
};

}  // namespace acquisition
