/*
 * Asks for a width and a height in a modal, always-on-top dialog whose two edits start at the
 * values given. Each edit is checked when the operator tabs, clicks or uses a shortcut away from
 * it, and both are checked again on OK. A refused text brings an error box, becomes "1" and takes
 * the focus back. Cancel closes without any check, and Resolution reads the edits afresh each
 * time.
 */
#include "Custom.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AoiArithmetic.h"
#include "platform/MessageBox.h"

namespace acquisition {

namespace {

QLineEdit *sizeEdit(const char *name, const QString &caption, int value) {
    auto *e = new QLineEdit(QString::number(value));
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(caption);
    // Nine characters keep any all-digit text below 1,000,000,000, within an int.
    e->setMaxLength(9);
    return e;
}

}  // namespace

TCustom::TCustom(int width, int height, QWidget *parent) : QDialog(parent) {
    setObjectName("Custom");
    setWindowTitle(tr("Custom Resolution"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    WidthEB = sizeEdit("WidthEB", tr("New Width"), width);
    HeightEB = sizeEdit("HeightEB", tr("New Height"), height);
    OKBut = new QPushButton(tr("OK"));
    OKBut->setObjectName("OKBut");
    OKBut->setAccessibleName(tr("OK"));
    OKBut->setDefault(true);
    CancelBut = new QPushButton(tr("Cancel"));
    CancelBut->setObjectName("CancelBut");
    CancelBut->setAccessibleName(tr("Cancel"));

    auto *form = new QFormLayout;
    form->addRow(tr("New Width"), WidthEB);
    form->addRow(tr("New Height"), HeightEB);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBut);
    buttons->addWidget(CancelBut);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);

    WidthEB->installEventFilter(this);
    HeightEB->installEventFilter(this);
    connect(OKBut, &QPushButton::clicked, this, [this] { OKButClick(); });
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool TCustom::eventFilter(QObject *watched, QEvent *event) {
    // Only the operator leaving the edit counts, not the window losing focus
    // (to the error box, for one).
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        const bool left = why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
                          why == Qt::MouseFocusReason || why == Qt::ShortcutFocusReason;
        if (left && watched == WidthEB)
            WidthEBExit();
        else if (left && watched == HeightEB)
            HeightEBExit();
    }
    // Every event, focus-out included, goes on to the base filter, so the edit still handles it.
    return QDialog::eventFilter(watched, event);
}

bool TCustom::checkEdit(QLineEdit *edit) {
    if (PositiveWholeNumber(edit->text()))
        return true;
    platform::ShowError(QStringLiteral("Please enter a whole number greater than 0."), this);
    // Putting "1" back leaves a whole number greater than 0, so leaving the edit again passes.
    edit->setText(QStringLiteral("1"));
    edit->setFocus();
    return false;
}

bool TCustom::WidthEBExit() {
    return checkEdit(WidthEB);
}

bool TCustom::HeightEBExit() {
    return checkEdit(HeightEB);
}

void TCustom::OKButClick() {
    // The && stops at the first refusal: a bad width is reported alone, and the height is checked
    // only once the width passes.
    if (WidthEBExit() && HeightEBExit())
        accept();
}

QSize TCustom::Resolution() const {
    // A text that does not parse counts as 1, so "640" and "abc" give 640 × 1.
    return {PositiveWholeNumber(WidthEB->text()).value_or(1),
            PositiveWholeNumber(HeightEB->text()).value_or(1)};
}

}  // namespace acquisition
