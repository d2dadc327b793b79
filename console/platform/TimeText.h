// Times as the operator reads them: the system locale's long time format
// (hours, minutes, seconds) without its time-zone field, e.g. "14:02:33".
#pragma once

#include <QString>
#include <QTime>

namespace platform {

QString LongTimeFormatWithoutZone();
QString LongTimeText(const QTime &time);

}  // namespace platform
