#include "DebugLog.h"

#include <QFile>
#include <QLocale>

#include "Settings.h"
#include "platform/MessageBox.h"

namespace state {

namespace {

// The locale's long time format without its time-zone field.
QString longTimeFormatWithoutZone() {
    QString fmt = QLocale::system().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : fmt) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.simplified();
}

bool g_failureShown = false;

}  // namespace

QString LogLine(const QDateTime &when, const QString &message) {
    const QLocale loc = QLocale::system();
    return loc.toString(when.date(), QLocale::ShortFormat) + u' ' +
           when.time().toString(longTimeFormatWithoutZone()) + QStringLiteral(" : ") + message;
}

QString LogFilePath() {
    return QString::fromStdString(Lumoreg().dbpath) + QStringLiteral("/Tarvo.log");
}

void LogIfOn(const QString &message) {
    if (Lumoreg().dbon)
        DebugLog(message);
}

bool DebugLog(const QString &message) {
    QFile file(LogFilePath());
    const QByteArray line = (LogLine(QDateTime::currentDateTime(), message) + u'\n').toUtf8();
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                    file.write(line) == line.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (ok) {
        g_failureShown = false;
        return true;
    }
    if (!g_failureShown) {
        g_failureShown = true;
        platform::ShowError(
            QStringLiteral("Cannot write the log file \"%1\": %2").arg(LogFilePath(), error));
    }
    return false;
}

}  // namespace state
