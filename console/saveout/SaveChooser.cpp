#include "SaveChooser.h"

#include <QFile>
#include <QFileInfo>

#include "Save.h"
#include "SaveOutController.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"

namespace saveout {

ReplaceAnswer MayWriteSaveFile(const QString &path, QWidget *owner) {
    if (!QFileInfo::exists(path))
        return ReplaceAnswer::Free;
    if (!platform::Confirm(QFileInfo(path).fileName() +
                               QStringLiteral(" already exists. Do you want to overwrite it."),
                           owner, platform::MessageIcon::Error))
        return ReplaceAnswer::Declined;
    if (QFile::remove(path))
        return ReplaceAnswer::Free;
    platform::ShowError(QStringLiteral("\"%1\" could not be replaced: it cannot be deleted.")
                            .arg(QFileInfo(path).fileName()),
                        owner);
    return ReplaceAnswer::Failed;
}

QString RunSaveChooser(TSvForm &sv, QWidget *owner) {
    for (;;) {
        if (platform::RunDialog(sv) != QDialog::Accepted)
            return {};
        const QString path = sv.ChosenPath + SaveExtension(sv.FilterIndex());
        if (MayWriteSaveFile(path, owner) == ReplaceAnswer::Free)
            return path;
    }
}

}  // namespace saveout
