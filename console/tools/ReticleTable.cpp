/*
 * Holds rows of reticle points and a cursor (row_, index_) where the next point is written. Reset
 * sizes the table and zeroes every point, and Store fills the current row point by point, leaving
 * row_ for callers to move. StepBack and ClearLast move the cursor back and zero a point. MarksAt
 * and ReticleFileLines read the stored points, each skipping zeroed ones by its own rule.
 */
#include "ReticleTable.h"

#include <algorithm>

#include "NumberText.h"

namespace tools {

void ReticleTable::Reset(int rows, int points) {
    points_ = std::max(0, points);
    rows_.assign(static_cast<size_t>(std::max(0, rows)),
                 std::vector<ReticlePoint>(static_cast<size_t>(points_)));
    row_ = 0;
    index_ = 0;
    exists_ = true;
}

void ReticleTable::Discard() {
    rows_.clear();
    points_ = 0;
    row_ = 0;
    index_ = 0;
    exists_ = false;
}

const std::vector<ReticlePoint> &ReticleTable::RowPoints(int row) const {
    static const std::vector<ReticlePoint> none;
    // A row outside the table gives a shared empty list, so callers can loop without checking.
    return row >= 0 && row < Rows() ? rows_[static_cast<size_t>(row)] : none;
}

bool ReticleTable::CanStore() const {
    return exists_ && row_ >= 0 && row_ < Rows() && index_ < points_;
}

bool ReticleTable::Store(std::int32_t frame, int x, int y) {
    if (!CanStore())
        return false;
    rows_[static_cast<size_t>(row_)][static_cast<size_t>(index_)] = {
        frame, x, y, QStringLiteral("P") + QString::number(index_ + 1)};
    // Returns true only when the row's last point is written; for example with 3 points the third
    // Store returns true and index_ goes back to 0.
    if (++index_ < points_)
        return false;
    index_ = 0;
    return true;
}

void ReticleTable::StepBack() {
    if (!exists_)
        return;
    row_ = std::max(0, row_ - 1);
    // Setting index_ to points_ blocks Store until ClearLast steps it back onto the row's last
    // point.
    index_ = points_;
}

void ReticleTable::ClearLast() {
    if (!exists_ || row_ < 0 || row_ >= Rows())
        return;
    // After StepBack this clears the previous row's last point; at index 0 it clears point 0
    // again.
    index_ = std::max(0, index_ - 1);
    // This only holds when points_ is 0, where there is no point to clear.
    if (index_ >= points_)
        return;
    ReticlePoint &p = rows_[static_cast<size_t>(row_)][static_cast<size_t>(index_)];
    p.Frame = 0;
    p.X = 0;
    p.Y = 0;
}

std::vector<ReticleTable::Mark> ReticleTable::MarksAt(std::int32_t frame) const {
    std::vector<Mark> out;
    for (const auto &row : rows_)
        for (const ReticlePoint &p : row)
            if (p.Frame == frame && p.X != 0 && p.Y != 0)
                out.push_back({QPoint(p.X, p.Y), p.Name});
    return out;
}

QString ReticleTimeText(std::int32_t frame, int frameRate) {
    if (frameRate <= 0)
        return QStringLiteral("--");
    // Milliseconds since frame 0; for example frame 250 at 500 frames a second gives 500.
    return FixedText(static_cast<double>(frame) / frameRate * 1000.0, 7, 2);
}

QStringList ReticleFileLines(const ReticleTable &table, const QString &date, const QString &time,
                             const QString &calibration, int frameRate) {
    QStringList lines{QStringLiteral("Quen Tarvo : Reticle data"),
                      QStringLiteral("Date : ") + date,
                      QStringLiteral("Time : ") + time,
                      QStringLiteral("Calibration : ") + calibration,
                      QStringLiteral("Live Image"),
                      QStringLiteral("Frame No, Time, X - pixel,Y - pixel, Name")};
    const QString sep = QStringLiteral(" , ");
    for (int r = 0; r < table.Rows(); ++r)
        for (const ReticlePoint &p : table.RowPoints(r)) {
            // A point is left out only when its frame is 0 and X or Y is 0.
            if (p.Frame == 0 && (p.X == 0 || p.Y == 0))
                continue;
            lines << QString::number(p.Frame) + sep + ReticleTimeText(p.Frame, frameRate) + sep +
                         QString::number(p.X) + sep + QString::number(p.Y) + sep + p.Name;
        }
    return lines;
}

}  // namespace tools
