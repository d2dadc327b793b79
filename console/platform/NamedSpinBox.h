// A spin box made with its object name, the name a screen reader reads, its
// range and its first value, as the console's dialogs and groups make them.
#pragma once

#include <QSpinBox>
#include <QString>

namespace platform {

inline QSpinBox *NamedSpinBox(const char *name, const QString &caption, int low, int high,
                              int value) {
    auto *s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setAccessibleName(caption);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

}  // namespace platform
