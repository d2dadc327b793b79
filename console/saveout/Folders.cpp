#include "Folders.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "platform/MessageBox.h"

namespace saveout {

namespace {

// Far more folders of one name than anyone makes; past it, something else
// is wrong and looping on would not end.
constexpr int kMostCandidates = 100000;

QString joined(const QString &parent, const QString &name) {
    return parent.endsWith(u'/') ? parent + name : parent + u'/' + name;
}

// Makes the first candidate (k = 0, 1, 2, ...) that does not exist. A
// candidate made meanwhile by someone else is passed over.
QString makeFirstFree(const std::function<QString(int)> &candidate, QWidget *owner) {
    for (int k = 0; k < kMostCandidates; ++k) {
        const QString path = candidate(k);
        if (QFileInfo::exists(path))
            continue;
        if (QDir().mkdir(path))
            return path;
        if (!QFileInfo::exists(path))
            break;
    }
    platform::ShowError(QStringLiteral("ERROR: Unable to create folder!"), owner);
    return {};
}

}  // namespace

QString UniqueFolder(const QString &parent, const QString &name, QWidget *owner) {
    const bool endsInDigit = !name.isEmpty() && name.back() >= u'0' && name.back() <= u'9';
    return makeFirstFree(
        [&](int k) {
            if (k == 0)
                return endsInDigit ? joined(parent, name)
                                   : joined(parent, name + QStringLiteral(" 1"));
            return joined(parent, name + u' ' + QString::number(k + 1));
        },
        owner);
}

QString NewFolderIn(const QString &folder, QWidget *owner) {
    const QString name = QStringLiteral("New Folder");
    return makeFirstFree(
        [&](int k) {
            return k == 0 ? joined(folder, name) : joined(folder, name + u' ' + QString::number(k));
        },
        owner);
}

}  // namespace saveout
