#include "SaveChooser.h"

#include <QFile>
#include <QFileInfo>

#include "Save.h"
#include "SaveOutController.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"

namespace saveout {

QString RunSaveChooser(TSvForm &sv, QWidget *owner) {
    for (;;) {
        if (platform::RunDialog(sv) != QDialog::Accepted)
            return {};
        const QString path = sv.ChosenPath + SaveExtension(sv.FilterIndex());
        if (!QFileInfo::exists(path))
            return path;
        if (!platform::Confirm(QFileInfo(path).fileName() +
                                   QStringLiteral(" already exists. Do you want to overwrite it."),
                               owner, platform::MessageIcon::Error))
            continue;
        if (QFile::remove(path))
            return path;
        platform::ShowError(QStringLiteral("\"%1\" could not be replaced: it cannot be deleted.")
                                .arg(QFileInfo(path).fileName()),
                            owner);
    }
}

}  // namespace saveout
