// What a screen reader hears of a widget: its name and description as the
// accessibility bus hands them out.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace testsupport {

inline QString SpokenName(QWidget *w) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

inline QString SpokenDescription(QWidget *w) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Description) : QString();
}

}  // namespace testsupport
