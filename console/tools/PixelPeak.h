// The pixel peak window: the values of a square area around a picked pixel,
// or of the whole picture, as a table in one colour, kept beside the main
// window and re-centred on every click on the image.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <functional>

#include "PeakGrid.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace tools {

// The table's cells past its header row and column, read from a picture.
class PeakTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    void Reset(const PeakLayout &layout, const PeakContent &content, const QColor &text);
    void SetContent(const PeakContent &content, const QColor &text);
    const PeakContent &Content() const { return content_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    PeakLayout layout_;
    PeakContent content_;
    QColor text_ = Qt::black;
};

class TPixelPeakForm : public QDialog {
    Q_OBJECT
  public:
    // The window for a picture; monochrome gives the single colour
    // "Monochrome".
    TPixelPeakForm(QWidget *parent, const PeakLayout &layout, const QImage &picture,
                   bool monochrome);

    QGroupBox *WhoPixValCol = nullptr;
    QRadioButton *ColourButtons[3] = {};  // "Red", "Green", "Blue" (or "Monochrome")
    QLineEdit *CenXpos = nullptr;
    QLineEdit *CenYpos = nullptr;
    QTableView *DGrid = nullptr;

    const PeakLayout &Layout() const { return layout_; }
    // Grid size with the header row and column.
    int ColCount() const { return layout_.Columns; }
    int RowCount() const { return layout_.Rows; }
    int Colour() const;
    bool Monochrome() const { return monochrome_; }
    // Text of cell (column, row), the header row and column included.
    QString CellText(int column, int row) const;
    QColor TextColour() const;
    // The image pixel of the selected cell, if any.
    QPoint SelectedPixel() const;

    // A click on the image at the pixel, on the picture shown now.
    void Recentre(QPoint pixel, const QImage &picture);
    // A new colour choice: every cell refilled in it.
    void WhoPixValColClick();
    // Called when the window closes (its close button, Escape or done()).
    std::function<void()> OnClose;
    void done(int result) override;

  private:
    void selectCell(int column, int row);
    void showCentre(QPoint pixel);

    PeakLayout layout_;
    bool monochrome_;
    PeakTableModel model_;
};

}  // namespace tools
