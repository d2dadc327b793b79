// The handlers of motion analysis, shared by the "Track" group of the Tools
// page, its mouse mode on the picture and the scripted "track" commands:
// placing and moving points, tracking them, clearing them, exporting their
// motion and the settings that go with it (smoothing, burning the tracks
// into saves). Each operation checks what it is given against the recording
// and either does all of it or nothing, with one message saying why.
//
// The tracks belong to a recording: a camera's selected memory segment (in
// the idle console) or an opened video, which the video review describes
// through SetSelectedVideo.
#pragma once

#include <QObject>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "PictureSource.h"
#include "TrackRun.h"
#include "TrackStore.h"
#include "TrackTable.h"

namespace window {
class MainWindowParts;
}

namespace tracking {

class TTrackProgress;

// An opened video as the tracker sees it.
struct VideoSubject {
    const void *Key = nullptr;  // the video: its points are kept by it
    QString Name;
    QSize Picture;
    std::int32_t FirstFrame = 0, LastFrame = 0, MarkIn = 0, MarkOut = 0, CurrentFrame = 0;
    double FrameRate = 0;  // of its information file, else the review's own
    std::function<std::unique_ptr<PictureSource>()> OpenPictures;
};
// The video of the selected camera-list row, or nothing when that row is
// not a video.
using SelectedVideo = std::function<std::optional<VideoSubject>()>;

// The recording tracks go with, as it is now.
struct Subject {
    RecordingKey Key;
    RecordingSignature Signature;
    QString Name;  // "camera 1", or the video's file
    Recording Rec;
    std::int32_t MarkIn = 0, MarkOut = 0, CurrentFrame = 0;
    double FrameRate = 0;
    std::function<std::unique_ptr<PictureSource>()> OpenPictures;
};

template <typename T>
using OrRefusal = std::variant<T, QString>;

// What a run did: the range, the report, the panel's lines about it.
struct RunOutcome {
    std::int32_t From = 0, To = 0;
    RunReport Report;
    QStringList Lines;
};

class TrackController : public QObject {
    Q_OBJECT
  public:
    explicit TrackController(window::MainWindowParts &form);
    ~TrackController() override;

    void SetSelectedVideo(SelectedVideo video) { video_ = std::move(video); }

    // The recording of the camera at a position (1..4), or why there is none
    // to track in.
    OrRefusal<Subject> CameraSubject(int position) const;
    // The recording the window shows: the selected camera's or video's.
    OrRefusal<Subject> ShownSubject() const;

    // The points of the recording (empty when none).
    const std::vector<TrackPoint> &Points(const Subject &s) const;

    // A new point on frame at position: its number.
    OrRefusal<int> AddPoint(const Subject &s, const PointRequest &request);
    // Point `number` placed at position on frame.
    std::optional<QString> MovePoint(const Subject &s, int number, std::int32_t frame,
                                     QPointF position);
    void Clear(const Subject &s);

    // Tracks every point from where its track ends to `to` (the mark out
    // when not given), then back to `from` (the mark in), showing a progress
    // window whose Cancel keeps what was tracked.
    OrRefusal<RunOutcome> Run(const Subject &s, std::optional<std::int32_t> from,
                              std::optional<std::int32_t> to);
    // Cancel of the run's progress window; false when no run is going on.
    bool CancelRun();

    // The CSV of the points' motion, and writing it to a file.
    QByteArray Csv(const Subject &s) const;
    std::optional<QString> Export(const Subject &s, const QString &path);

    Calibration CalibrationFor(const Subject &s) const;
    int Smoothing() const { return smoothing_; }
    void SetSmoothing(int k);
    // "Burn In Tracks" of the Saving Out Options.
    bool BurnIn() const { return burnIn_; }
    void SetBurnIn(bool on) { burnIn_ = on; }

    // The points of camera slot's recording in segment, as the burn-in of
    // saved frames draws them; null when there are none.
    const TrackSet *CameraPoints(int slot, int segment) const;

  signals:
    // Points were added, moved, tracked or cleared: the picture and the
    // panel show them anew.
    void Changed();

  private:
    OrRefusal<Subject> cameraSubject(int slot) const;
    TrackSet &setOf(const Subject &s);

    window::MainWindowParts &form_;
    SelectedVideo video_;
    mutable TrackStore store_;
    int smoothing_;
    bool burnIn_ = false;
    TTrackProgress *running_ = nullptr;  // the progress window of the run going on
};

// The controller of a window, or null when it has none.
TrackController *TrackingOf(const window::MainWindowParts &form);

}  // namespace tracking
