#include "Save.h"

namespace saveout {

TSvForm::TSvForm(QWidget *parent) : QDialog(parent) {
    setObjectName("SvForm");
    setWindowTitle(tr("Save As"));
}

}  // namespace saveout
