/*
 * Runs the calibration dialog: every edit of CaldistEdit goes through ScaleFor, and a usable
 * result is stored in scale_ together with the unit picked in caldisUcombo, which calST then shows
 * through showScale. Reset, by button or Escape, returns to 1 unit per pixel in "Pixels". OK runs
 * the stricter CheckCalibrationDistance on the same text and only then accepts, so the caller
 * reads Scale() and Unit() from an accepted dialog.
 */
#include "Calibrate.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Calibration.h"
#include "platform/MessageBox.h"
#include "platform/NamedButton.h"

namespace tools {

namespace {

// The dialog's buttons do not become its default button on focus: Enter
// belongs to the dialog (see keyPressEvent).
QPushButton *button(const char *name, const QString &caption, const QString &accessible) {
    QPushButton *b = platform::NamedButton(name, caption, accessible);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TCalform::TCalform(QWidget *parent, float scale, const QString &unit, float pixelDistance)
    : QDialog(parent), scale_(scale), unit_(unit), pixelDistance_(pixelDistance) {
    setObjectName(QStringLiteral("Calform"));
    setWindowTitle(QStringLiteral("Calibration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *group = new QGroupBox(QStringLiteral("Calibration Distance"));
    group->setObjectName(QStringLiteral("CalDistGroup"));
    CaldistEdit = new QLineEdit;
    CaldistEdit->setObjectName(QStringLiteral("CaldistEdit"));
    CaldistEdit->setToolTip(QStringLiteral("Distance Between Calibration Points"));
    CaldistEdit->setAccessibleName(QStringLiteral("Distance Between Calibration Points"));
    caldisUcombo = new QComboBox;
    caldisUcombo->setObjectName(QStringLiteral("caldisUcombo"));
    caldisUcombo->setAccessibleName(QStringLiteral("Unit"));
    caldisUcombo->addItems(CalibrationUnits());
    // A unit not in the list selects the first item ("Pixels") in the combo, while unit_ keeps the
    // value passed in until the user changes the unit or the distance.
    const int at = caldisUcombo->findText(unit_);
    caldisUcombo->setCurrentIndex(at >= 0 ? at : 0);
    auto *row = new QHBoxLayout(group);
    row->addWidget(CaldistEdit, 1);
    row->addWidget(caldisUcombo);

    BitBtn3 = button("BitBtn3", QStringLiteral("&Reset"), QStringLiteral("Reset"));
    CancelBtn = button("CancelBtn", QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    BitBtn1 = button("BitBtn1", QStringLiteral("OK"), QStringLiteral("OK"));
    // The buttons are not auto-default, so OK stays the default button and an Enter that reaches
    // QDialog::keyPressEvent presses it.
    BitBtn1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addWidget(BitBtn1);

    calST = new QLineEdit;
    calST->setObjectName(QStringLiteral("calST"));
    calST->setAccessibleName(QStringLiteral("Calibration"));
    calST->setReadOnly(true);

    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(buttons);
    v->addWidget(calST);
    // The dialog is fixed at its layout's natural size, made at least 340 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));

    // The passed-in scale is shown before any signal is connected; the edit starts empty, so no
    // change handler runs during construction.
    showScale();
    connect(CaldistEdit, &QLineEdit::textChanged, this, [this] { CaldistEditChange(); });
    connect(caldisUcombo, &QComboBox::activated, this, [this] { caldisUcomboChange(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TCalform::showScale() {
    calST->setText(CalibrationText(scale_, unit_));
}

void TCalform::CaldistEditChange() {
    const QString text = CaldistEdit->text();
    if (text.isEmpty())
        return;
    // This runs on every keystroke, so a partly typed value is checked too. Example: with a pixel
    // distance of 200, typing "50" gives a scale of 50 / 200 = 0.25, in the unit currently picked
    // in the combo.
    const ScaleEntry entry = ScaleFor(text, pixelDistance_);
    if (entry.kind == ScaleEntry::Invalid) {
        // An invalid text keeps the previous scale, and this message appears on each edit that
        // stays invalid.
        platform::ShowError(
            QStringLiteral("Invalid Value for Calibration Distance : Must be a number"), this);
        return;
    }
    // A distance of 0 (also on the way to 0.5) leaves the scale as it is.
    if (entry.kind == ScaleEntry::Zero)
        return;
    scale_ = entry.scale;
    unit_ = caldisUcombo->currentText();
    showScale();
}

void TCalform::caldisUcomboChange() {
    unit_ = caldisUcombo->currentText();
    showScale();
}

void TCalform::BitBtn3Click() {
    scale_ = 1.0f;
    unit_ = QStringLiteral("Pixels");
    showScale();
}

void TCalform::BitBtn1Click() {
    // The checks run in order: empty, then any character other than digits and '.', then the scale
    // itself. For example, "-5" is NotNumber and the edit is cleared; "1.2.3" passes the character
    // test but is no number, and "0" gives no scale, so both are Invalid. On Accepted the caller
    // gets the scale_ already set by the last edit.
    switch (CheckCalibrationDistance(CaldistEdit->text(), pixelDistance_)) {
        case CalibrationCheck::Empty:
            platform::ShowInformation(QStringLiteral("Please enter the calibration distance."),
                                      this);
            return;
        case CalibrationCheck::NotNumber:
            platform::ShowError(QStringLiteral("Please enter a number only."), this);
            CaldistEdit->clear();
            return;
        case CalibrationCheck::Invalid:
            platform::ShowError(
                QStringLiteral("Invalid Value for Calibration Distance : Must be a number"), this);
            return;
        case CalibrationCheck::Accepted:
            accept();
            return;
    }
}

// Escape resets the scale instead of reaching QDialog, which would reject the dialog; the dialog
// stays open.
void TCalform::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        BitBtn3Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace tools
