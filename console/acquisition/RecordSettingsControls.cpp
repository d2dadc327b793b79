/*
 * Creates the extra record-settings widgets and fits them into the form's existing layouts: two
 * white-balance picking buttons beside the record and post-record balance lists, a
 * Select/Set/Reset row in the area-of-interest group, and accessible names for the cut-resolution
 * buttons. It stores them in the form, so it must run before RecordSettingsController is
 * constructed, whose constructor connects to these buttons.
 */
#include "RecordSettingsControls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/NamedButton.h"
#include "window/ControlLines.h"
#include "window/MainWindowParts.h"

namespace acquisition {

namespace {

// A picture-like tool button: its hint is also its accessible name.
QToolButton *speedButton(const char *name, const QString &caption, const QString &hint) {
    // Checkable, so the controller can read and mirror its pressed state.
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setCheckable(true);
    return b;
}

// Puts the button right beside a list that sits in a grid cell.
void besideInGrid(QWidget *list, QWidget *button) {
    // Does nothing when the list's parent has no grid layout or the list is not in it.
    auto *grid = qobject_cast<QGridLayout *>(list->parentWidget()->layout());
    const int at = grid ? grid->indexOf(list) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    grid->removeWidget(list);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(list, 1);
    pair->addWidget(button);
    // The pair takes the list's original cell and span, and the list stretches while the button
    // keeps its size.
    grid->addLayout(pair, row, column, rows, columns);
}

// Puts the button right after a list in the box layout that holds it.
void besideInBox(QWidget *list, QWidget *button) {
    // Without a holding box layout the button is not placed.
    if (QBoxLayout *box = window::BoxHolding(list))
        box->insertWidget(box->indexOf(list) + 1, button);
}

}  // namespace

void BuildRecordSettingsControls(window::MainWindowParts &form) {
    form.WBSpeed1 =
        speedButton("WBSpeed1", QStringLiteral("WB"), QStringLiteral("Pick White Balance"));
    form.WBspeed2 =
        speedButton("WBspeed2", QStringLiteral("WB"), QStringLiteral("Pick White Balance"));
    besideInGrid(form.WBCombo, form.WBSpeed1);
    besideInBox(form.PostRecWB, form.WBspeed2);

    form.SelectAOISpeed =
        speedButton("SelectAOISpeed", QStringLiteral("Select"), QStringLiteral("Select"));
    form.SetAOIButton = platform::NamedButton("SetAOIButton", QStringLiteral("Set"));
    form.SetAOIButton->setEnabled(false);  // until an area is selected
    form.ResetAOIBut = platform::NamedButton("ResetAOIBut", QStringLiteral("Reset"));
    auto *row = new QHBoxLayout;
    row->addWidget(form.SelectAOISpeed);
    row->addWidget(form.SetAOIButton);
    row->addWidget(form.ResetAOIBut);
    // The row is added only when the group uses a form layout.
    if (auto *aoi = qobject_cast<QFormLayout *>(form.AOIGroup->layout()))
        aoi->addRow(row);

    for (QRadioButton *cut : form.CutResButtons)
        cut->setAccessibleName(cut->text());
}

}  // namespace acquisition
