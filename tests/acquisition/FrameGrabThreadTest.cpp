// The live-view thread on its own against the simulated boards: which board
// it snaps, what it renders where, that it waits for the window to take a
// picture before it renders the next, and how it ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <set>
#include <vector>

#include "RecordFixture.h"
#include "acquisition/FrameGrabThread.h"

using acquisition::LiveCanvas;
using acquisition::StatusMailbox;
using acquisition::TFrameGrabThread;

namespace {

class GrabThread : public ::testing::Test {
  protected:
    GrabThread() : fx("[global]\nboards=4\n") {
        EXPECT_EQ(pxd_PIXCIopen(" -IM 1024 -DM 15", "", ""), 0);
    }
    ~GrabThread() override { pxd_PIXCIclose(); }

    // Takes each picture and status line as the window does, from this
    // thread's event loop.
    void takeLikeTheWindow(TFrameGrabThread *t, const std::shared_ptr<LiveCanvas> &view,
                           const std::shared_ptr<LiveCanvas> &full,
                           const std::shared_ptr<StatusMailbox> &status) {
        auto take = [this](const std::shared_ptr<LiveCanvas> &canvas) {
            QMutexLocker lock(&canvas->lock);
            shown.push_back(canvas->image);
            canvas->shownPending = false;
        };
        if (view)
            QObject::connect(t, &TFrameGrabThread::viewFrameReady, &window, [=] { take(view); });
        if (full)
            QObject::connect(t, &TFrameGrabThread::fullScreenFrameReady, &window,
                             [=] { take(full); });
        if (status)
            QObject::connect(t, &TFrameGrabThread::statusReady, &window,
                             [status] { status->pending = false; });
    }

    // Lets the thread run until the canvas holds a picture, then stops it and
    // waits for it to free itself.
    void runUntilShown(TFrameGrabThread *t, LiveCanvas &canvas) {
        QPointer<TFrameGrabThread> alive(t);
        testsupport::RecordFixture::waitFor([&] {
            QMutexLocker lock(&canvas.lock);
            return !canvas.image.isNull() && testsupport::stampOf(canvas.image) > 1;
        });
        t->Terminate();
        EXPECT_TRUE(testsupport::RecordFixture::waitFor([&] { return alive.isNull(); }))
            << "the thread did not free itself";
    }

    testsupport::ConnectFixture fx;
    QObject window;
    std::vector<QImage> shown;
};

TEST_F(GrabThread, SnapsOnTheUnitMaskOfItsBoardAndDrawsTheCrossHair) {
    auto view = std::make_shared<LiveCanvas>();
    auto status = std::make_shared<StatusMailbox>();
    TFrameGrabThread *t =
        TFrameGrabThread::Create(view, 7, true, 3, 1, status, 1024, 1280, false, nullptr);
    takeLikeTheWindow(t, view, nullptr, status);
    t->SetCrossHairColour(Qt::blue);
    t->start();
    runUntilShown(t, *view);
    EXPECT_GT(testsupport::boardStatus(3, "capture count"), 1);  // unit mask 4
    EXPECT_EQ(testsupport::boardStatus(3, "captured buffer"), 7);
    for (int board : {1, 2, 4})
        EXPECT_EQ(testsupport::boardStatus(board, "capture count"), 0) << "board " << board;
    ASSERT_EQ(view->image.size(), QSize(1280, 1024));
    EXPECT_EQ(view->image.pixelColor(640, 300), QColor(Qt::blue));
    EXPECT_EQ(view->image.pixelColor(642, 300), QColor(Qt::blue));  // 5 pixels wide
    EXPECT_EQ(view->image.pixelColor(900, 512), QColor(Qt::blue));
    QMutexLocker lock(&status->lock);
    EXPECT_TRUE(status->text.endsWith(" Buffer: 7")) << status->text.toStdString();
}

TEST_F(GrabThread, InArmModeFollowsTheRingWithoutSnapping) {
    ASSERT_EQ(pxd_goLiveSeqTrig(8, 1, 20, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 5, 0,
                                0, 0, 0, 0, 0),
              0);
    auto view = std::make_shared<LiveCanvas>();
    auto status = std::make_shared<StatusMailbox>();
    TFrameGrabThread *t =
        TFrameGrabThread::Create(view, 100, false, 4, 2, status, 1024, 1280, false, nullptr);
    takeLikeTheWindow(t, view, nullptr, status);
    t->start();
    EXPECT_FALSE(t->SnapsEachFrame());
    std::set<QString> seen;
    testsupport::RecordFixture::waitFor([&] {
        QMutexLocker lock(&status->lock);
        if (!status->text.isEmpty())
            seen.insert(status->text.section(' ', -1));
        return seen.size() >= 3;
    });
    runUntilShown(t, *view);
    EXPECT_GE(seen.size(), 3u) << "the status line does not follow the ring";
    for (const QString &buffer : seen)
        EXPECT_LE(buffer.toInt(), 20) << "a buffer outside the ring: a snap was issued";
    EXPECT_EQ(testsupport::boardStatus(4, "live"), 1);
    pxd_goUnLive(8);
}

// The window connects to a thread before it starts; a thread that ran ahead
// would emit its first picture to nobody and then wait for ever for the
// window to take it, freezing the live view and the status line.
TEST_F(GrabThread, StartsOnlyWhenStartedSoTheWindowHearsOfItsFirstPicture) {
    auto view = std::make_shared<LiveCanvas>();
    auto status = std::make_shared<StatusMailbox>();
    TFrameGrabThread *t =
        TFrameGrabThread::Create(view, 1, false, 1, 1, status, 1024, 1280, false, nullptr);
    QThread::msleep(100);  // the window is busy before it connects
    EXPECT_EQ(t->Steps(), 0u) << "ran before it was started";
    takeLikeTheWindow(t, view, nullptr, status);
    t->start();
    EXPECT_TRUE(testsupport::RecordFixture::waitFor([&] { return shown.size() >= 3; }))
        << "the live view froze after its first picture";
    runUntilShown(t, *view);
}

TEST_F(GrabThread, FullScreenAloneIsDrawnWithAYellowCrossHair) {
    auto view = std::make_shared<LiveCanvas>();
    auto full = std::make_shared<LiveCanvas>();
    TFrameGrabThread *t =
        TFrameGrabThread::Create(view, 1, true, 1, 1, nullptr, 1024, 1280, true, full);
    takeLikeTheWindow(t, view, full, nullptr);
    t->SetCrossHairColour(Qt::red);
    t->start();
    runUntilShown(t, *full);
    EXPECT_TRUE(view->image.isNull()) << "the main view was drawn while full screen";
    EXPECT_EQ(full->image.pixelColor(640, 100), QColor(Qt::yellow));
}

// A window that has not taken the last picture gets no new one, and the
// picture it holds is never drawn over; once it takes it, the next comes.
TEST_F(GrabThread, RendersTheNextPictureOnlyOnceTheWindowHasTakenTheLast) {
    auto view = std::make_shared<LiveCanvas>();
    TFrameGrabThread *t =
        TFrameGrabThread::Create(view, 1, false, 1, 1, nullptr, 1024, 1280, false, nullptr);
    QPointer<TFrameGrabThread> alive(t);
    t->start();
    ASSERT_TRUE(testsupport::RecordFixture::waitFor([&] { return view->shownPending.load(); }));
    QImage held;
    {
        QMutexLocker lock(&view->lock);
        held = view->image;
    }
    const QImage before = held.copy();
    const quint64 steps = t->Steps();
    QThread::msleep(200);  // a dozen screen refreshes
    EXPECT_EQ(t->Steps(), steps) << "rendered while the window had not taken the picture";
    takeLikeTheWindow(t, view, nullptr, nullptr);
    view->shownPending = false;
    ASSERT_TRUE(testsupport::RecordFixture::waitFor([&] { return shown.size() >= 3; }));
    EXPECT_TRUE(held == before) << "the picture the window holds was drawn over";
    t->Terminate();
    EXPECT_TRUE(testsupport::RecordFixture::waitFor([&] { return alive.isNull(); }));
}

TEST_F(GrabThread, TerminatedMidStepFinishesTheStepAndEnds) {
    auto view = std::make_shared<LiveCanvas>();
    TFrameGrabThread *t =
        TFrameGrabThread::Create(view, 1, false, 1, 1, nullptr, 1024, 1280, false, nullptr);
    QPointer<TFrameGrabThread> alive(t);
    t->start();
    t->Terminate();  // at once, probably inside its first snap
    ASSERT_TRUE(testsupport::RecordFixture::waitFor([&] { return alive.isNull(); }));
}

}  // namespace
