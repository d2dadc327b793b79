/*
 * Finds or creates nested box layouts inside group boxes and pages. A group gets a vertical outer
 * box of horizontal lines, and a page gets a horizontal outer box of vertical columns. Each line
 * or column is found again by counting only the outer box's child layouts of that kind. Any
 * missing ones up to the requested index are appended, so index 2 on an empty group makes three
 * lines. searchBox walks the layouts depth-first to find the box that directly holds a widget.
 */
#include "ControlLines.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QWidget>

namespace window {

namespace {

QBoxLayout *searchBox(QLayout *layout, QWidget *w) {
    if (!layout)
        return nullptr;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    if (box && box->indexOf(w) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout *found = searchBox(layout->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

// The layout of `w` as a box of the given direction, made when missing.
QBoxLayout *outerBox(QWidget *w, QBoxLayout::Direction direction) {
    if (auto *box = qobject_cast<QBoxLayout *>(w->layout()))
        return box;
    return new QBoxLayout(direction, w);
}

}  // namespace

QBoxLayout *GroupLine(QGroupBox *group, int index) {
    // This is checked before outerBox, because afterwards the group always has a layout; only a
    // layout made here gets compacted.
    const bool made = !group->layout();
    QBoxLayout *outer = outerBox(group, QBoxLayout::TopToBottom);
    if (made)
        CompactGroup(group);
    int seen = 0;
    for (int i = 0; i < outer->count(); ++i)
        if (auto *line = qobject_cast<QBoxLayout *>(outer->itemAt(i)->layout()))
            if (seen++ == index)
                return line;
    QBoxLayout *line = nullptr;
    for (; seen <= index; ++seen) {
        line = new QHBoxLayout;
        line->setSpacing(4);
        outer->addLayout(line);
    }
    return line;
}

QVBoxLayout *PageColumn(QWidget *page, int index) {
    QBoxLayout *outer = outerBox(page, QBoxLayout::LeftToRight);
    int seen = 0;
    for (int i = 0; i < outer->count(); ++i)
        if (auto *column = qobject_cast<QVBoxLayout *>(outer->itemAt(i)->layout()))
            if (seen++ == index)
                return column;
    QVBoxLayout *column = nullptr;
    for (; seen <= index; ++seen) {
        column = new QVBoxLayout;
        // The stretch is each column's last item, so AddToColumn's insert at count() - 1 keeps it
        // below every widget added later.
        column->addStretch();
        outer->addLayout(column, 1);
    }
    return column;
}

void AddToColumn(QWidget *page, int index, QWidget *w) {
    QVBoxLayout *column = PageColumn(page, index);
    column->insertWidget(column->count() - 1, w);
}

void CompactGroup(QGroupBox *group) {
    if (QLayout *l = group->layout()) {
        l->setContentsMargins(6, 2, 6, 4);
        l->setSpacing(2);
    }
}

QBoxLayout *BoxHolding(QWidget *w) {
    if (!w || !w->parentWidget())
        return nullptr;
    return searchBox(w->parentWidget()->layout(), w);
}

}  // namespace window
