// The main camera list (InputGrid): one row per camera or opened video.
// Columns: caption (the name, with a check box), "Type", "Status", "Setup",
// "Color", "Position".
#pragma once

#include <QString>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace window {

enum CameraListColumn {
    NameColumn = 0,
    TypeColumn,
    StatusColumn,
    SetupColumn,
    ColorColumn,
    PositionColumn
};

inline const QString kCameraType = QStringLiteral("Tarvo");

// Adds a checked row and returns it.
QTreeWidgetItem *AddCameraListRow(QTreeWidget *grid, const QString &name, const QString &type,
                                  const QString &status, const QString &setup,
                                  const QString &colour, const QString &position);

// Whether a row is a camera (type "Tarvo").
bool IsCameraRow(const QTreeWidgetItem *row);
// Camera position of a camera row (1..4), 0 when the column is not a number.
int RowPosition(const QTreeWidgetItem *row);
// Camera slot of a camera row (position - 1), -1 when none.
int RowSlot(const QTreeWidgetItem *row);
QString RowStatus(const QTreeWidgetItem *row);
// The status, and the tip of the status cell (none unless given).
void SetRowStatus(QTreeWidgetItem *row, const QString &status, const QString &tip = {});

// How a box or dialog about one camera names it in its title: the camera's
// name and its position ("Left (position 1)"), since two rows may share a name.
QString CameraCaption(const QString &name, int position);

// The camera rows of the list, in list order.
std::vector<QTreeWidgetItem *> CameraRows(const QTreeWidget *grid);

// The camera row whose position is position, or null.
QTreeWidgetItem *CameraRowAt(QTreeWidget *grid, int position);

}  // namespace window
