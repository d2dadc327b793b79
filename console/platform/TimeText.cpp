/*
 * Builds the locale's long time format without its zone by dropping unquoted 't' letters, then
 * formats times with it.
 */
#include "TimeText.h"

#include <QLocale>

namespace platform {

QString LongTimeFormatWithoutZone() {
    const QString fmt = QLocale::system().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : fmt) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    // simplified removes the space left behind: "HH:mm:ss t" becomes "HH:mm:ss".
    return out.simplified();
}

QString LongTimeText(const QTime &time) {
    return time.toString(LongTimeFormatWithoutZone());
}

}  // namespace platform
