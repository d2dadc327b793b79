/*
 * Builds time-stamped diagnostic lines and appends them to Tarvo.log in the dbpath folder of the
 * settings block. Each DebugLog call opens, appends, flushes and closes the file. g_failureShown
 * allows one error box per run of consecutive failures.
 */
#include "DebugLog.h"

#include <QFile>
#include <QLocale>

#include "Settings.h"
#include "platform/MessageBox.h"
#include "platform/TimeText.h"

namespace state {

namespace {

// Set by the first failed write and cleared by the next successful one.
bool g_failureShown = false;

}  // namespace

QString LogLine(const QDateTime &when, const QString &message) {
    const QLocale loc = QLocale::system();
    return loc.toString(when.date(), QLocale::ShortFormat) + u' ' +
           platform::LongTimeText(when.time()) + QStringLiteral(" : ") + message;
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
    // Captured before close so the box can give the reason the open, write or flush failed.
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
