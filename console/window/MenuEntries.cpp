/*
 * Mirrors a button as a menu action. An event filter owned by the action copies the button's
 * enabled state whenever it changes. Triggering the action clicks the button only while the button
 * is enabled.
 */
#include "MenuEntries.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>

namespace window {

namespace {

// Keeps an action's enabled state with its button's.
class EnabledFollower : public QObject {
  public:
    EnabledFollower(QAbstractButton *button, QAction *entry)
        : QObject(entry), button_(button), entry_(entry) {
        button->installEventFilter(this);
        entry->setEnabled(button->isEnabled());
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == button_ && event->type() == QEvent::EnabledChange)
            entry_->setEnabled(button_->isEnabled());
        // Returning false lets the button still handle its own enabled change and every other
        // event.
        return false;
    }

  private:
    QAbstractButton *button_;
    QAction *entry_;
};

}  // namespace

QAction *AddButtonEntry(QMenu *menu, QAction *before, QAbstractButton *button, const QString &text,
                        const char *objectName) {
    auto *entry = new QAction(text, menu);
    entry->setObjectName(QString::fromLatin1(objectName));
    menu->insertAction(before, entry);
    new EnabledFollower(button, entry);
    QObject::connect(entry, &QAction::triggered, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    return entry;
}

void ShowKey(QAction *entry, const QKeySequence &key) {
    entry->setShortcut(key);
    // WidgetShortcut limits the key to the widget the action is added to, here the menu.
    entry->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace window
