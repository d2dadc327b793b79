/*
 * Builds the camera Edit dialog: a name field and setup, colour and position lists inside one
 * group, with OK and Cancel wired to accept and reject. SetValues fills the fields by matching
 * item text, and the getters read them back after the dialog closes. Position has no getter and
 * its list is disabled, so it only shows the value.
 */
#include "AddForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shell {

TAddFrm::TAddFrm(QWidget *parent) : QDialog(parent) {
    setObjectName("AddFrm");
    setWindowTitle(tr("Edit..."));
    auto *group = new QGroupBox(tr("Tarvo Configuration"), this);
    group->setObjectName("TarvoConfiguration");
    auto *form = new QFormLayout(group);
    NameEB = new QLineEdit;
    NameEB->setObjectName("NameEB");
    NameEB->setMaxLength(254);
    SetupCB = new QComboBox;
    SetupCB->setObjectName("SetupCB");
    SetupCB->addItems({"Master", "Slave"});
    ColourCB = new QComboBox;
    ColourCB->setObjectName("ColourCB");
    ColourCB->addItems({"Color", "Monochrome"});
    PosCB = new QComboBox;
    PosCB->setObjectName("PosCB");
    PosCB->addItems({"1", "2", "3", "4"});
    PosCB->setEnabled(false);  // a camera keeps its board
    form->addRow(tr("Camera &Name"), NameEB);
    form->addRow(tr("Camera &Setup"), SetupCB);
    form->addRow(tr("&Color Setup:"), ColourCB);
    form->addRow(tr("&Position"), PosCB);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("AddFrmButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addWidget(buttons);
}

void TAddFrm::SetValues(const QString &name, const QString &setup, const QString &colour,
                        const QString &position) {
    NameEB->setText(name);
    // setCurrentText selects only an item that exists, so a text not in the list, such as "Slave "
    // with a trailing space, leaves the previous choice, which on a new dialog is the first item.
    SetupCB->setCurrentText(setup);
    ColourCB->setCurrentText(colour);
    PosCB->setCurrentText(position);
}

QString TAddFrm::Name() const {
    return NameEB->text();
}
QString TAddFrm::Setup() const {
    return SetupCB->currentText();
}
QString TAddFrm::Colour() const {
    return ColourCB->currentText();
}

}  // namespace shell
