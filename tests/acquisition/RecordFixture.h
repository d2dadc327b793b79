// A window connected to the simulated boards with short memory segments, so
// a recording fills its ring in a fraction of a second, and the means to act
// while the window waits for the trigger: a watcher that runs a step as soon
// as the cameras are armed, the simulation's control tool and the capture
// stamp of a picture.
#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <functional>

#include "acquisition/AcquisitionController.h"
#include "platform/ImageView.h"
#include "playback/FrameDisplay.h"
#include "playback/SelectedSegment.h"
#include "shell/ConnectFixture.h"
#include "window/CameraList.h"

namespace testsupport {

// Runs lumopci-ctl with the arguments; its standard output.
inline QString steer(const QStringList &args) {
    QProcess ctl;
    ctl.start(QStringLiteral(LUMOPCI_CTL), args);
    if (!ctl.waitForFinished(10000) || ctl.exitCode() != 0)
        ADD_FAILURE() << "lumopci-ctl " << args.join(' ').toStdString() << ": "
                      << ctl.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(ctl.readAllStandardOutput());
}

// The value of one line of a board's status ("window", "frame rate",
// "exposure", "dac codes", ...), as the simulation prints it.
inline QString boardStatusText(int board, const QString &key) {
    const QString status = steer({QStringLiteral("status")});
    const int at = status.indexOf(QStringLiteral("board %1\n").arg(board));
    if (at < 0)
        return {};
    const int end = status.indexOf(QStringLiteral("\nboard "), at + 1);
    const QString block = status.mid(at, end < 0 ? -1 : end - at);
    const QRegularExpression line(QStringLiteral("\n  ") + QRegularExpression::escape(key) +
                                  QStringLiteral(": ([^\n]*)"));
    return line.match(block).captured(1);
}

// How the head of a board is programmed, as the simulation tells it: its
// window, frame rate, exposure and DAC codes, one "key: value" line each.
inline QStringList headProgramming(int board) {
    QStringList out;
    for (const char *key : {"window", "frame rate", "exposure", "dac codes"})
        out << QString::fromLatin1(key) + QStringLiteral(": ") +
                   boardStatusText(board, QString::fromLatin1(key));
    return out;
}

// A number of one board's lines of the simulation's status ("capture count",
// "last trigger capture", "live" as 1/0).
inline long long boardStatus(int board, const QString &key) {
    const QString value = boardStatusText(board, key).section(u' ', 0, 0);
    if (value == QStringLiteral("yes") || value == QStringLiteral("no"))
        return value == QStringLiteral("yes");
    return value.toLongLong();
}

// The capture number the simulation stamps at the top-left of every frame:
// 32 blocks of 8 x 8, white for 1, least significant bit first.
inline quint32 stampOf(const QImage &img) {
    quint32 n = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (qGray(img.pixel(bit * 8 + 4, 4)) > 128)
            n |= 1u << bit;
    return n;
}

// Chooses an entry of a list as the operator does.
inline void choose(QComboBox *list, const QString &entry) {
    const int i = list->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString();
    list->setCurrentIndex(i);
    emit list->activated(i);
}

class RecordFixture : public ConnectFixture {
  public:
    // segmentFrames: the custom segment length in frames.
    explicit RecordFixture(const std::string &ini, int segmentFrames = 60) : ConnectFixture(ini) {
        setInt("NumSegs", 0);
        setInt("CustomUnits", 0);
        setText("CustomLen", std::to_string(segmentFrames));
    }

    // Connects the inventory's cameras into a shown window (made after the
    // settings were read, as the program does).
    void start(shell::TMasterForm &form) { connect(form); }

    // Runs step once each time the cameras are armed and ready for the trigger
    // (at most `times` times), from inside the window's wait.
    void whenArmed(shell::TMasterForm &form, std::function<void()> step, int times = 1) {
        auto *watch = new QTimer(&form);
        watch->setInterval(5);
        auto left = std::make_shared<int>(times);
        auto fired = std::make_shared<bool>(false);
        QObject::connect(watch, &QTimer::timeout, watch, [&form, watch, step, left, fired] {
            const bool ready = form.TrigImage->property("picture") == QStringLiteral("Good") &&
                               form.CaptureMode == window::CaptureModes::Arm;
            if (!ready) {
                *fired = false;
                return;
            }
            if (*fired)
                return;
            *fired = true;
            if (--*left <= 0)
                watch->stop();
            step();
        });
        watch->start();
    }

    // Waits, processing window events, until done() or the time is up.
    static bool waitFor(const std::function<bool()> &done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return done();
    }

    // The stamp of the buffer shown for frame f of a camera's selected segment.
    static quint32 shownStamp(shell::TMasterForm &form, int slot, int frame) {
        camera::CameraInSlot(slot)->CurrentFrame = frame;
        playback::ShowFrame(form, slot);
        return stampOf(form.Image1->picture());
    }

    static camera::SegmentRecord &segment(shell::TMasterForm &form, int slot) {
        return *playback::SelectedSegment(form, *camera::CameraInSlot(slot));
    }

    // A recording of the selected segment that was never saved, without
    // recording one.
    static void markUnsaved(shell::TMasterForm &form, int slot = 0) {
        camera::SegmentRecord &seg = segment(form, slot);
        seg.Recorded = 1;
        seg.TriggerBuffer = seg.FirstBuffer;
        seg.FirstFrame = 0;
        seg.LastFrame = seg.LastBuffer - seg.FirstBuffer;
    }
};

}  // namespace testsupport
