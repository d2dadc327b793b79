// A push button made with its object name and the name a screen reader
// reads (its caption unless told otherwise), as every dialog and group of
// the console makes them.
#pragma once

#include <QPushButton>
#include <QString>

namespace platform {

inline QPushButton *NamedButton(const char *name, const QString &caption,
                                const QString &accessible = QString()) {
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(accessible.isEmpty() ? caption : accessible);
    return b;
}

}  // namespace platform
