/*
 * Keeps one process-wide runner, created on first use; RunDialog calls it when one is set and
 * falls back to exec() otherwise.
 */
#include "DialogRunner.h"

#include <QDialog>
#include <utility>

namespace platform {

namespace {
DialogRunner &runner() {
    static DialogRunner r;
    return r;
}
}  // namespace

DialogRunner SetDialogRunner(DialogRunner r) {
    return std::exchange(runner(), std::move(r));
}

int RunDialog(QDialog &dialog) {
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

}  // namespace platform
