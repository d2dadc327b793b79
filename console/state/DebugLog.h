// The diagnostic log "Tarvo.log" in the dbpath folder: one time-stamped line
// per call, the file opened, appended, flushed and closed every time so the
// log is complete even if the program stops abruptly. Callers test dbon.
#pragma once

#include <QDateTime>
#include <QString>

namespace state {

// Appends one line. A log that cannot be written shows the error box (once
// per run of failures, so a missing folder does not bury the user in boxes)
// and returns false; the caller goes on.
bool DebugLog(const QString &message);

// DebugLog when the diagnostic log is switched on (dbon); otherwise nothing.
void LogIfOn(const QString &message);

// The log line for a moment: short date, long time (hours, minutes, seconds,
// no time zone) of the system locale, " : ", the message.
QString LogLine(const QDateTime &when, const QString &message);

// The file the log goes to: dbpath, "/", "Tarvo.log".
QString LogFilePath();

}  // namespace state
