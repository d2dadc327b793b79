/*
 * A modal, stay-on-top dialog that asks for a custom shutter time in microseconds, starting from
 * startMicroseconds. Each user edit is checked for digits only, and a field holding anything else
 * is cleared after an error. OK parses the text, requires it to be all digits and accepted by
 * ShutterForMicroseconds, then stores it in microseconds_ and accepts; Cancel rejects.
 */
#include "CustShutter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cameraui/ShutterEntries.h"
#include "platform/MessageBox.h"

namespace acquisition {

using cameraui::OnlyDigits;
using cameraui::ShutterForMicroseconds;

namespace {

// Up to 999,999,999 us: every value typed fits, and an exposure beyond a
// frame period is limited to the period anyway.
constexpr int kMaxDigits = 9;

}  // namespace

TCustShutter::TCustShutter(long long startMicroseconds, QWidget *parent) : QDialog(parent) {
    setObjectName("CustShutter");
    setWindowTitle(tr("Custom Shutter"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto *prompt = new QLabel(tr("Please enter the new shutter speed"));
    NewShutter = new QLineEdit(QString::number(startMicroseconds));
    NewShutter->setObjectName("NewShutter");
    NewShutter->setAccessibleName(prompt->text());
    // With at most nine digits, any value typed is at most 999,999,999.
    NewShutter->setMaxLength(kMaxDigits);
    prompt->setBuddy(NewShutter);
    auto *unit = new QLabel(tr("Micro Seconds"));

    OKBut = new QPushButton(tr("OK"));
    OKBut->setObjectName("OKBut");
    OKBut->setAccessibleName(tr("OK"));
    // As the default button, OK is pressed by Enter in the field.
    OKBut->setDefault(true);
    CancelBut = new QPushButton(tr("Cancel"));
    CancelBut->setObjectName("CancelBut");
    CancelBut->setAccessibleName(tr("Cancel"));

    auto *entry = new QHBoxLayout;
    entry->addWidget(NewShutter);
    entry->addWidget(unit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBut);
    buttons->addWidget(CancelBut);
    auto *v = new QVBoxLayout(this);
    v->addWidget(prompt);
    v->addLayout(entry);
    v->addLayout(buttons);

    // textEdited fires only on user edits, not on clear(), so clearing the field in
    // NewShutterChange does not run the check again.
    connect(NewShutter, &QLineEdit::textEdited, this, [this] { NewShutterChange(); });
    connect(OKBut, &QPushButton::clicked, this, [this] { OKButClick(); });
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TCustShutter::NewShutterChange() {
    if (OnlyDigits(NewShutter->text()))
        return;
    platform::ShowError(QStringLiteral("Please enter a whole number only."), this);
    NewShutter->clear();
}

void TCustShutter::OKButClick() {
    const QString text = NewShutter->text();
    bool ok = false;
    const long long t = text.toLongLong(&ok);
    // If any of the three checks fails, the dialog stays open with the error and the text as
    // typed.
    if (!ok || !OnlyDigits(text) || !ShutterForMicroseconds(t)) {
        platform::ShowError(
            QStringLiteral("Please enter a shutter speed of 1 Micro Seconds or more."), this);
        return;
    }
    // The value is stored only on success, before accept(), so the caller can read it once the
    // dialog closes.
    microseconds_ = t;
    accept();
}

}  // namespace acquisition
