// The "Edit..." window: name, setup, colour and position of one camera row.
// The caller decides which fields may be changed.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace shell {

class TAddFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TAddFrm(QWidget *parent = nullptr);

    void SetValues(const QString &name, const QString &setup, const QString &colour,
                   const QString &position);
    QString Name() const;
    QString Setup() const;
    QString Colour() const;

    QLineEdit *NameEB = nullptr;
    QComboBox *SetupCB = nullptr;
    QComboBox *ColourCB = nullptr;
    QComboBox *PosCB = nullptr;
};

}  // namespace shell
