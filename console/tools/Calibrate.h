// The calibration dialog: the known distance between the two calibration
// points and its unit give the scale (units per image pixel). It works on
// its own copy of scale, unit and pixel distance; the main window takes them
// only when the dialog is accepted.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tools {

class TCalform : public QDialog {
    Q_OBJECT
  public:
    TCalform(QWidget *parent, float scale, const QString &unit, float pixelDistance);

    QLineEdit *CaldistEdit = nullptr;
    QComboBox *caldisUcombo = nullptr;
    QPushButton *BitBtn3 = nullptr;  // "&Reset", also the Escape key
    QPushButton *CancelBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;  // "OK"
    QLineEdit *calST = nullptr;

    void CaldistEditChange();
    void caldisUcomboChange();
    void BitBtn3Click();
    void BitBtn1Click();

    float Scale() const { return scale_; }
    QString Unit() const { return unit_; }

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    void showScale();

    float scale_;
    QString unit_;
    float pixelDistance_;
};

}  // namespace tools
