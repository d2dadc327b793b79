/*
 * Builds the Advance Options dialog from the settings block at construction and writes back to it
 * only through OKBtnClick. Cancel closes the dialog without storing anything.
 */
#include "Advance.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "PrefsValues.h"
#include "state/Settings.h"

namespace prefs {

TAdvForm::TAdvForm(QWidget *parent) : QDialog(parent) {
    setObjectName("AdvForm");
    setWindowTitle(tr("Advance Options"));
    const state::TLumoregistry &reg = state::Lumoreg();

    CapRB = new QGroupBox(tr("Capture Update"), this);
    CapRB->setObjectName("CapRB");
    CapRB->setAccessibleName(CapRB->title());
    capGroup_ = new QButtonGroup(this);
    auto *capLayout = new QVBoxLayout(CapRB);
    const QStringList levels = CaptureUpdateEntries();
    for (int i = 0; i < levels.size(); ++i) {
        CapButtons[i] = new QRadioButton(levels[i], CapRB);
        CapButtons[i]->setAccessibleName(levels[i]);
        // Each button's id is its list index, so checkedId() is the value stored in CPri.
        capGroup_->addButton(CapButtons[i], i);
        capLayout->addWidget(CapButtons[i]);
    }
    // A priority outside the list leaves every button off.
    if (reg.CPri >= 0 && reg.CPri < levels.size())
        CapButtons[reg.CPri]->setChecked(true);

    ShowCB = new QCheckBox(tr("Display Buffer Number during View/Arm Mode"), this);
    ShowCB->setObjectName("ShowCB");
    ShowCB->setAccessibleName(ShowCB->text());
    ShowCB->setChecked(reg.SStat);
    ArmViewCB =
        new QCheckBox(tr("Disable VIEW while in ARM Mode (Improves trigger reliability)"), this);
    ArmViewCB->setObjectName("ArmViewCB");
    ArmViewCB->setAccessibleName(ArmViewCB->text());
    ArmViewCB->setChecked(reg.ArmView);
    RemoteCB = new QCheckBox(
        tr("Let scripts drive the console over its local socket (tarvo-remote)"), this);
    RemoteCB->setObjectName("RemoteCB");
    RemoteCB->setAccessibleName(RemoteCB->text());
    RemoteCB->setChecked(reg.RemoteOn);

    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setAccessibleName(tr("OK"));
    // Enter presses OK.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAccessibleName(tr("Cancel"));
    // OK goes through OKBtnClick, so the settings are stored before the dialog is accepted.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CapRB);
    layout->addWidget(ShowCB);
    layout->addWidget(ArmViewCB);
    layout->addWidget(RemoteCB);
    layout->addLayout(buttons);
}

void TAdvForm::OKBtnClick() {
    state::TLumoregistry &reg = state::Lumoreg();
    // With no button checked, checkedId() is -1, and CPri keeps its old value.
    if (capGroup_->checkedId() >= 0)
        reg.CPri = capGroup_->checkedId();
    reg.SStat = ShowCB->isChecked();
    reg.ArmView = ArmViewCB->isChecked();
    reg.RemoteOn = RemoteCB->isChecked();
    accept();
}

}  // namespace prefs
