#include "KeldaForm.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace shell {

TKeldaForm::TKeldaForm(QWidget *parent) : QDialog(parent) {
    setObjectName("KeldaForm");
    setWindowTitle(tr("Kelda Settings"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("KeldaButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *v = new QVBoxLayout(this);
    v->addStretch();
    v->addWidget(buttons);
    resize(320, 160);
}

}  // namespace shell
