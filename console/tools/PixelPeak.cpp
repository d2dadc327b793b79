/*
 * Builds the pixel peak dialog and the table model behind it. The model keeps a layout, whose
 * sizes count a header row and column, and a content of picture, origin and colour. It serves one
 * row and column fewer as cells, with the headers coming from headerData, and every text comes
 * from PeakCellText in grid coordinates. The dialog fixes its table at most 11 cells across and 20
 * down, selects the centre cell on opening, and on each Recentre refills the model, moving the
 * selection and scroll position. OnClose runs after QDialog's own closing in done().
 */
#include "PixelPeak.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace tools {

namespace {

// Sizes in screen pixels of one cell, used both as header section sizes and to work out the
// table's fixed size.
constexpr int kCellWidth = 32;
constexpr int kCellHeight = 16;
constexpr int kShownColumns = 11;  // the table shows up to this many cells across
constexpr int kShownRows = 20;

}  // namespace

void PeakTableModel::Reset(const PeakLayout &layout, const PeakContent &content,
                           const QColor &text) {
    // A reset tells views to drop their indexes, which is needed because a new layout can change
    // the row and column counts.
    beginResetModel();
    layout_ = layout;
    content_ = content;
    text_ = text;
    endResetModel();
}

// The layout stays, so the counts stay, and change signals replace a reset; this keeps the current
// cell and scroll position.
void PeakTableModel::SetContent(const PeakContent &content, const QColor &text) {
    content_ = content;
    text_ = text;
    // Skipped on an empty model, where index(0, 0) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}

int PeakTableModel::rowCount(const QModelIndex &parent) const {
    // Grid row 0 is the header, so the model has one row fewer; for example Rows 11 gives 10 model
    // rows, and never fewer than 0.
    return parent.isValid() ? 0 : std::max(0, layout_.Rows - 1);
}

int PeakTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : std::max(0, layout_.Columns - 1);
}

QVariant PeakTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return PeakCellText(content_, index.column() + 1, index.row() + 1);
    if (role == Qt::ForegroundRole)
        return text_;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant PeakTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Header section s is grid cell (s + 1, 0) across the top and (0, s + 1) down the side.
    return orientation == Qt::Horizontal ? PeakCellText(content_, section + 1, 0)
                                         : PeakCellText(content_, 0, section + 1);
}

TPixelPeakForm::TPixelPeakForm(QWidget *parent, const PeakLayout &layout, const QImage &picture,
                               bool monochrome)
    : QDialog(parent), layout_(layout), monochrome_(monochrome) {
    setObjectName(QStringLiteral("PixelPeakForm"));
    setWindowTitle(QStringLiteral("Quen Tarvo Pixel Peak"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    WhoPixValCol = new QGroupBox(QStringLiteral("Color Selection"));
    WhoPixValCol->setObjectName(QStringLiteral("WhoPixValCol"));
    WhoPixValCol->setAccessibleName(QStringLiteral("Color Selection"));
    auto *colours = new QHBoxLayout(WhoPixValCol);
    // A monochrome picture gets one button, so ColourButtons[1] and [2] stay null, which Colour()
    // checks.
    const QStringList items =
        monochrome
            ? QStringList{QStringLiteral("Monochrome")}
            : QStringList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")};
    for (int i = 0; i < items.size(); ++i) {
        ColourButtons[i] = new QRadioButton(items[i]);
        ColourButtons[i]->setObjectName(QStringLiteral("WhoPixValCol") + QString::number(i));
        ColourButtons[i]->setAccessibleName(items[i]);
        colours->addWidget(ColourButtons[i]);
        connect(ColourButtons[i], &QRadioButton::clicked, this, [this] { WhoPixValColClick(); });
    }
    // The first choice starts checked, matching colour 0 in the initial content.
    ColourButtons[0]->setChecked(true);

    CenXpos = new QLineEdit;
    CenXpos->setObjectName(QStringLiteral("CenXpos"));
    CenXpos->setAccessibleName(QStringLiteral("X Co-ordanate"));
    CenYpos = new QLineEdit;
    CenYpos->setObjectName(QStringLiteral("CenYpos"));
    CenYpos->setAccessibleName(QStringLiteral("Y Co-ordanate"));
    auto *centre = new QFormLayout;
    for (QLineEdit *e : {CenXpos, CenYpos}) {
        e->setReadOnly(true);
        e->setMaximumWidth(80);
    }
    centre->addRow(QStringLiteral("X Co-ordanate"), CenXpos);
    centre->addRow(QStringLiteral("Y Co-ordanate"), CenYpos);
    auto *top = new QHBoxLayout;
    top->addWidget(WhoPixValCol);
    top->addLayout(centre);

    DGrid = new QTableView;
    DGrid->setObjectName(QStringLiteral("DGrid"));
    DGrid->setAccessibleName(QStringLiteral("Pixel values"));
    DGrid->setModel(&model_);
    DGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    DGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    for (QHeaderView *h : {DGrid->horizontalHeader(), DGrid->verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(kCellHeight);
    }
    DGrid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    DGrid->verticalHeader()->setDefaultSectionSize(kCellHeight);
    const Qt::ScrollBarPolicy bars =
        layout_.ScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    DGrid->setHorizontalScrollBarPolicy(bars);
    DGrid->setVerticalScrollBarPolicy(bars);
    QFont small = DGrid->font();
    small.setPointSize(7);
    DGrid->setFont(small);
    DGrid->horizontalHeader()->setFont(small);
    DGrid->verticalHeader()->setFont(small);

    // The first content has origin (0, 0) and colour 0; Recentre later moves the origin.
    model_.Reset(layout_, {picture, QPoint(0, 0), 0}, TextColour());
    // The visible cells are capped, so Columns 12 shows 11 cells (352 px wide), and Rows 40 shows
    // 20 cells (320 px high) with the rest left to scrolling.
    const int columns = std::min(layout_.Columns - 1, kShownColumns);
    const int rows = std::min(layout_.Rows - 1, kShownRows);
    // When scroll bars may show, their width is added to both dimensions so they never cover
    // cells.
    const int extra = layout_.ScrollBars ? DGrid->verticalScrollBar()->sizeHint().width() : 0;
    DGrid->setFixedSize(DGrid->verticalHeader()->sizeHint().width() + columns * kCellWidth +
                            2 * DGrid->frameWidth() + extra + 2,
                        kCellHeight + 4 + rows * kCellHeight + 2 * DGrid->frameWidth() + extra);

    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(DGrid);
    // The dialog takes its layout's size hint and cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // CentreCell is in grid coordinates, so subtracting 1 gives the pixel under it with the origin
    // at (0, 0).
    const QPoint centreCell = CentreCell(layout_);
    selectCell(centreCell.x(), centreCell.y());
    showCentre({centreCell.x() - 1, centreCell.y() - 1});
}

// The index of the first checked button among those created, or 0 if none is checked.
int TPixelPeakForm::Colour() const {
    for (int i = 0; i < 3; ++i)
        if (ColourButtons[i] && ColourButtons[i]->isChecked())
            return i;
    return 0;
}

QColor TPixelPeakForm::TextColour() const {
    return PeakTextColour(monochrome_, Colour());
}

// Bounds are tested against the full grid, headers included, before PeakCellText is asked.
QString TPixelPeakForm::CellText(int column, int row) const {
    if (column < 0 || row < 0 || column >= layout_.Columns || row >= layout_.Rows)
        return {};
    return PeakCellText(model_.Content(), column, row);
}

QPoint TPixelPeakForm::SelectedPixel() const {
    const QModelIndex at = DGrid->currentIndex();
    if (!at.isValid())
        return {-1, -1};
    // The pixel is the origin plus the model index, or (-1, -1) when no cell is current.
    return model_.Content().Origin + QPoint(at.column(), at.row());
}

void TPixelPeakForm::selectCell(int column, int row) {
    // Grid coordinates turn into a model index by subtracting 1, so a header cell or an
    // out-of-range cell gives an invalid index and nothing changes.
    const QModelIndex at = model_.index(row - 1, column - 1);
    if (!at.isValid())
        return;
    DGrid->setCurrentIndex(at);
    DGrid->scrollTo(at, QAbstractItemView::PositionAtCenter);
}

void TPixelPeakForm::showCentre(QPoint pixel) {
    CenXpos->setText(QString::number(pixel.x()));
    CenYpos->setText(QString::number(pixel.y()));
}

void TPixelPeakForm::Recentre(QPoint pixel, const QImage &picture) {
    // With the whole picture shown the origin stays (0, 0), so model index and pixel coordinates
    // match. The scroll bars move per item, so their values count cells; for example a 320 px
    // viewport shows 20 rows, and ScrollStartFor picks the first row shown.
    if (layout_.WholeImage) {
        model_.SetContent({picture, QPoint(0, 0), Colour()}, TextColour());
        const int visibleRows = std::max(1, DGrid->viewport()->height() / kCellHeight);
        const int visibleColumns = std::max(1, DGrid->viewport()->width() / kCellWidth);
        const QModelIndex at = model_.index(pixel.y(), pixel.x());
        if (at.isValid())
            DGrid->setCurrentIndex(at);
        DGrid->verticalScrollBar()->setValue(ScrollStartFor(pixel.y(), visibleRows));
        DGrid->horizontalScrollBar()->setValue(ScrollStartFor(pixel.x(), visibleColumns));
    } else {
        // The origin is shifted so the pixel falls at model (k, k), which is grid cell (k + 1, k +
        // 1); for example k 5 and pixel (100, 40) give origin (95, 35).
        const int k = AreaHalf(layout_);
        model_.SetContent({picture, pixel - QPoint(k, k), Colour()}, TextColour());
        selectCell(k + 1, k + 1);
    }
    showCentre(pixel);
    DGrid->viewport()->update();
}

// Picture and origin are kept, so only the values and text colour change, while the selection and
// scroll stay.
void TPixelPeakForm::WhoPixValColClick() {
    PeakContent content = model_.Content();
    content.Colour = Colour();
    model_.SetContent(content, TextColour());
    DGrid->viewport()->update();
}

void TPixelPeakForm::done(int result) {
    // accept and reject both end in done, so OnClose runs for either, after the dialog has closed.
    QDialog::done(result);
    if (OnClose)
        OnClose();
}

}  // namespace tools
