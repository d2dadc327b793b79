/*
 * Splits a "description|mask|..." text into entries and decides which file names a mask lets
 * through. It also decides whether a mask means video files that take compression.
 */
#include "FileFilters.h"

#include <QStringList>

namespace saveout {

namespace {

QString extensionOf(const QString &name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

std::vector<FileFilter> ParseFilterList(const QString &text) {
    const QStringList parts = text.split(u'|');
    std::vector<FileFilter> filters;
    // Parts are taken in pairs. For "A|*.a|B", only (A, *.a) is kept and the lone "B" is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({parts[i].trimmed(), parts[i + 1].trimmed()});
    return filters;
}

bool MaskShows(const QString &mask, const QString &fileName) {
    const QString m = mask.trimmed();
    if (m == QStringLiteral("*.*"))
        return true;
    const qsizetype dot = m.lastIndexOf(u'.');
    // A mask without a dot must equal the whole file name, ignoring case.
    if (dot < 0)
        return fileName.compare(m, Qt::CaseInsensitive) == 0;
    const QString wanted = m.mid(dot + 1);
    // Only the text after the mask's last dot is compared, against the name's last extension.
    // "x.tar.bmp" matches "*.BMP".
    return fileName.contains(u'.') &&
           extensionOf(fileName).compare(wanted, Qt::CaseInsensitive) == 0;
}

bool MaskTakesCompression(const QString &mask) {
    const QString m = mask.trimmed();
    return m == QStringLiteral("*.*") ||
           m.compare(QStringLiteral("*.AVI"), Qt::CaseInsensitive) == 0;
}

}  // namespace saveout
