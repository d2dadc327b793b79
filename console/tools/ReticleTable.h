// The reticle's point table: one row per frame of a memory segment, each
// with a fixed number of named points, filled click by click; and the lines
// of the reticle file written from it.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tools {

struct ReticlePoint {
    std::int32_t Frame = 0;
    std::int32_t X = 0, Y = 0;
    QString Name;
    bool operator==(const ReticlePoint &) const = default;
};

class ReticleTable {
  public:
    // A new table of `rows` rows x `points` empty points; row and point
    // index 0.
    void Reset(int rows, int points);
    // No table at all (after the reticle is reset).
    void Discard();
    bool Exists() const { return exists_; }

    int Rows() const { return static_cast<int>(rows_.size()); }
    int PointsPerRow() const { return points_; }
    int Row() const { return row_; }
    int PointIndex() const { return index_; }
    const std::vector<ReticlePoint> &RowPoints(int row) const;

    // Whether a click would store a point: a row is left and the current
    // row is not complete.
    bool CanStore() const;
    // Stores the point at the current row and index ("P" index + 1) and
    // moves the index on. True when that completed the row (the index is
    // back at 0); the caller then decides whether to go to the next row.
    bool Store(std::int32_t frame, int x, int y);
    void NextRow() { ++row_; }
    // Step Backwards: the previous row (not below the first), counted as
    // complete, so clicks store nothing until Clear points.
    void StepBack();
    // Clear points: the index goes back one (not below 0) and that point's
    // frame and position are emptied; its name stays.
    void ClearLast();

    // Positions of the stored points of a frame with both coordinates
    // non-zero, with their names.
    struct Mark {
        QPoint At;
        QString Name;
    };
    std::vector<Mark> MarksAt(std::int32_t frame) const;

  private:
    std::vector<std::vector<ReticlePoint>> rows_;
    int points_ = 0;
    int row_ = 0;
    int index_ = 0;
    bool exists_ = false;
};

// Milliseconds of a frame relative to the trigger, frame / frameRate x
// 1000, with 2 decimals (7 significant digits); "--" without a frame rate.
QString ReticleTimeText(std::int32_t frame, int frameRate);

// The lines of the reticle file, without line ends: the title, "Date : ",
// "Time : ", "Calibration : ", "Live Image", the column header, then every
// stored point row by row; a point at frame 0 with x or y 0 (an empty or
// cleared one) is left out.
QStringList ReticleFileLines(const ReticleTable &table, const QString &date, const QString &time,
                             const QString &calibration, int frameRate);

}  // namespace tools
