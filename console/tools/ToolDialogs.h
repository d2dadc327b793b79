// The common dialogs of the tools, run through the platform's dialog seam
// so tests can answer them: the colour dialog of the colour panels and the
// save dialogs of the reticle file and the chart exports.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace tools {

// The colour chosen, or an invalid colour when the dialog was cancelled.
QColor ChooseColour(QWidget *parent, const QColor &current);

// A save dialog with the title, one filter ("Reticle File (*.csv)"), the
// default extension and the starting folder; the chosen path, or empty text
// when cancelled.
QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &filter,
                       const QString &extension, const QString &folder, const QString &name = {});

}  // namespace tools
