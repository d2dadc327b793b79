// Menu entries that are a second way to a button of the main window, and the
// keys the window answers shown beside its menu entries.
#pragma once

#include <QKeySequence>

class QAbstractButton;
class QAction;
class QMenu;
class QString;

namespace window {

// Adds an entry before `before` (at the end when null) that clicks `button`,
// so the button's own handler runs; the entry is enabled exactly while the
// button is, so it never looks live while the button does nothing.
QAction *AddButtonEntry(QMenu *menu, QAction *before, QAbstractButton *button, const QString &text,
                        const char *objectName);

// Shows `key` beside the entry. The window's own key handling stays the one
// way the key acts: the entry answers the key only while its menu is open.
void ShowKey(QAction *entry, const QKeySequence &key);

}  // namespace window
