// Where the main window's controls sit inside their group boxes and pages.
// A group holds its controls in short lines, one under the other, and a page
// of the side panel in columns side by side, so every group fits a laptop
// screen together with the picture. Subsystems add their controls to a line
// or a column by number; no behaviour lives here.
#pragma once

class QBoxLayout;
class QGroupBox;
class QVBoxLayout;
class QWidget;

namespace window {

// Line `index` (0 is the top one) of a group laid out as lines; the group
// gets that layout, and the lines before it, when they are missing.
QBoxLayout *GroupLine(QGroupBox *group, int index);

// Column `index` (0 is the left one) of a page laid out as columns. Widgets
// added with AddToColumn stay above the column's closing stretch.
QVBoxLayout *PageColumn(QWidget *page, int index);
void AddToColumn(QWidget *page, int index, QWidget *w);

// Narrow margins and spacing for a group's own layout, as every group of
// the main window has them.
void CompactGroup(QGroupBox *group);

// The box layout that holds `w` itself, found from its parent widget's
// layout down through the nested layouts; null when `w` is in none.
QBoxLayout *BoxHolding(QWidget *w);

}  // namespace window
