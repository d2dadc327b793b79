#include "DialogRunner.h"

#include <QDialog>

namespace platform {

namespace {
DialogRunner &runner() {
    static DialogRunner r;
    return r;
}
}  // namespace

void SetDialogRunner(DialogRunner r) {
    runner() = std::move(r);
}

int RunDialog(QDialog &dialog) {
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

}  // namespace platform
