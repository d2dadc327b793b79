/*
 * Builds Qt's own colour and save dialogs, names them, runs them through the platform's RunDialog
 * and turns any result other than Accepted into an empty answer.
 */
#include "ToolDialogs.h"

#include <QColorDialog>
#include <QFileDialog>

#include "platform/DialogRunner.h"

namespace tools {

QColor ChooseColour(QWidget *parent, const QColor &current) {
    QColorDialog dialog(current, parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (platform::RunDialog(dialog) != QDialog::Accepted)
        return {};
    return dialog.currentColor();
}

QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &filter,
                       const QString &extension, const QString &folder, const QString &name) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The default suffix is added when the typed file name has no extension.
    dialog.setDefaultSuffix(extension);
    if (!name.isEmpty())
        dialog.selectFile(name);
    // An accepted dialog with no selected file still counts as cancelled, so front() is only
    // reached on a non-empty list.
    if (platform::RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace tools
