/*
 * Reads and writes the rows of a QTreeWidget camera list through fixed column indices. A row
 * counts as a camera when its Type cell equals kCameraType, and its position and slot come from
 * parsing its Position cell. CameraRowAt relies on CameraRows, which looks only at top-level
 * items, so it never returns rows nested under other rows.
 */
#include "CameraList.h"

#include <QTreeWidget>

namespace window {

QTreeWidgetItem *AddCameraListRow(QTreeWidget *grid, const QString &name, const QString &type,
                                  const QString &status, const QString &setup,
                                  const QString &colour, const QString &position) {
    // Giving grid as the parent adds the item to the tree as a top-level row; the strings fill the
    // columns in the enum's order.
    auto *row = new QTreeWidgetItem(grid, {name, type, status, setup, colour, position});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(NameColumn, Qt::Checked);
    return row;
}

bool IsCameraRow(const QTreeWidgetItem *row) {
    return row && row->text(TypeColumn) == kCameraType;
}

int RowPosition(const QTreeWidgetItem *row) {
    bool ok = false;
    // For example, "3" gives 3, while "x", an empty cell or a null row all give 0, because toInt
    // then leaves ok false.
    const int p = row ? row->text(PositionColumn).toInt(&ok) : 0;
    return ok ? p : 0;
}

int RowSlot(const QTreeWidgetItem *row) {
    const int p = RowPosition(row);
    // Positions 1..4 map to slots 0..3; position 0 (unparsable) or 5 gives -1.
    return p >= 1 && p <= 4 ? p - 1 : -1;
}

QString RowStatus(const QTreeWidgetItem *row) {
    return row ? row->text(StatusColumn) : QString();
}

void SetRowStatus(QTreeWidgetItem *row, const QString &status, const QString &tip) {
    if (!row)
        return;
    row->setText(StatusColumn, status);
    row->setToolTip(StatusColumn, tip);
}

std::vector<QTreeWidgetItem *> CameraRows(const QTreeWidget *grid) {
    std::vector<QTreeWidgetItem *> rows;
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
        if (IsCameraRow(grid->topLevelItem(i)))
            rows.push_back(grid->topLevelItem(i));
    return rows;
}

QTreeWidgetItem *CameraRowAt(QTreeWidget *grid, int position) {
    for (QTreeWidgetItem *row : CameraRows(grid))
        if (RowPosition(row) == position)
            return row;
    return nullptr;
}

QString CameraCaption(const QString &name, int position) {
    return QStringLiteral("%1 (position %2)").arg(name).arg(position);
}

}  // namespace window
