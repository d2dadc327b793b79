/*
 * Works out which files a save would overwrite, asks one question about them, and deletes them on
 * Yes. It keeps showing the chooser until a name is free or the operator cancels. RunSaveChooser
 * builds a SaveChoice from the dialog and lists its files with ChoiceFiles. MayWriteSaveFiles then
 * checks those files and may delete them.
 */
#include "SaveChooser.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "Save.h"
#include "SaveOutController.h"
#include "platform/DialogRunner.h"
#include "platform/FileFailure.h"
#include "platform/MessageBox.h"

namespace saveout {

QStringList ExistingFiles(const QStringList &files) {
    QStringList existing;
    for (const QString &file : files)
        if (platform::PathTaken(file))
            existing << file;
    return existing;
}

QString OverwriteQuestion(const QStringList &existing) {
    if (existing.size() == 1)
        return QFileInfo(existing.front()).fileName() +
               QStringLiteral(" already exists. Do you want to overwrite it.");
    QString text = QStringLiteral("These %1 files already exist:\n").arg(existing.size());
    // At most kOverwriteNamesShown names are listed: with 13 existing files, the first 10 are
    // named, followed by "and 3 more".
    const qsizetype shown = std::min<qsizetype>(existing.size(), kOverwriteNamesShown);
    for (qsizetype i = 0; i < shown; ++i)
        text += QFileInfo(existing[i]).fileName() + u'\n';
    if (existing.size() > shown)
        text += QStringLiteral("and %1 more\n").arg(existing.size() - shown);
    return text + QStringLiteral("Do you want to overwrite them.");
}

ReplaceAnswer MayWriteSaveFiles(const QStringList &files, QWidget *owner) {
    const QStringList existing = ExistingFiles(files);
    if (existing.isEmpty())
        return ReplaceAnswer::Free;
    if (!platform::Confirm(OverwriteQuestion(existing), owner, platform::MessageIcon::Error))
        return ReplaceAnswer::Declined;
    // QFile::remove unlinks a link itself.
    for (const QString &file : existing) {
        // A failed remove counts as a failure only when the path is still taken afterwards, so a
        // file already gone by then does not stop the save.
        if (!QFile::remove(file) && platform::PathTaken(file)) {
            platform::ShowError(
                QStringLiteral("\"%1\" could not be replaced: it cannot be deleted.")
                    .arg(QFileInfo(file).fileName()),
                owner);
            // Stops at the first file that cannot be deleted; files deleted before it in the list
            // stay deleted.
            return ReplaceAnswer::Failed;
        }
    }
    return ReplaceAnswer::Free;
}

QString RunSaveChooser(TSvForm &sv, QWidget *owner) {
    for (;;) {
        if (platform::RunDialog(sv) != QDialog::Accepted)
            return {};
        // The path gets the chosen type's extension, and ChoiceKind later reads the kind from that
        // extension. The stack is marked by the tiffStack flag instead, because its ".tif" would
        // otherwise read as an image sequence.
        const SaveChoice choice{sv.ChosenPath + SaveExtension(sv.FilterIndex()), sv.StartFrame(),
                                sv.EndFrame(), sv.EightBitMono(),
                                sv.FilterIndex() == kTiffStackFilter};
        // Both Declined and Failed fall through to the next pass, so the chooser opens again.
        if (MayWriteSaveFiles(ChoiceFiles(choice), owner) == ReplaceAnswer::Free)
            return choice.path;
    }
}

}  // namespace saveout
