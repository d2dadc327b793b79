// The image trigger against the simulated boards: a flash of lumopci-ctl in
// the region triggers the recording, and frame 0 is the first flashed
// capture (by the capture stamps) even when detection is held back on
// purpose; the scene's own motion outside the region, a change below the
// level and one below the area do not trigger.
#include <gtest/gtest.h>

#include <lumopci.h>
#include <QFile>
#include <QImage>
#include <QStatusBar>

#include <algorithm>

#include "RecordFixture.h"
#include "acquisition/ChangeDetector.h"
#include "acquisition/ImageTriggerController.h"

using acquisition::ImageTriggerSettings;
using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

// The capture number lumopci-ctl prints for a flash: "flash from capture N".
quint32 flash(const QStringList &args) {
    const QString out = testsupport::steer(QStringList{"flash"} + args).trimmed();
    const QString head = QStringLiteral("flash from capture ");
    EXPECT_TRUE(out.startsWith(head)) << out.toStdString();
    return out.mid(head.size()).toUInt();
}

ImageTriggerSettings on(int l, int t, int r, int b, int level = 32, int area = 5) {
    ImageTriggerSettings s;
    s.On = true;
    s.Left = l;
    s.Top = t;
    s.Right = r;
    s.Bottom = b;
    s.Level = level;
    s.Area = area;
    return s;
}

acquisition::ImageTriggerController &imageTrigger(shell::TMasterForm &form) {
    return form.Acquisition().ImageTrigger();
}

// A window connected to `boards` cameras (the second a slave) recording
// segments of `frames` at `fps` frames a second.
struct ArmedWindow {
    ArmedWindow(int boards, int fps, int frames)
        : fx(boards == 1 ? "[global]\nboards=1\n" : "[global]\nboards=2\n", frames),
          window(prepared(fx, boards, fps)),
          form(*window) {
        fx.start(form);
    }
    ~ArmedWindow() { form.FormClose(); }

    // A recording the image trigger missed is ended by the trigger input
    // after a while, so the test ends and fails on its frame numbers.
    void endIfNotTriggered() {
        QTimer::singleShot(20000, &form, [this] {
            if (form.CaptureMode == window::CaptureModes::Arm && !form.TrigLabel->isEnabled())
                testsupport::steer({"trigger", "1"});
        });
    }

    // The window is made after the settings were read, as the program does.
    static std::unique_ptr<shell::TMasterForm> prepared(RecordFixture &fx, int boards, int fps) {
        if (boards == 1)
            fx.storeInventory({{1, "Left"}});
        else
            fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
        fx.setInt("DFPS", fps);
        fx.setInt("DSHUT", std::max(fps, 1000));
        state::ReadSettings();
        return std::make_unique<shell::TMasterForm>();
    }

    RecordFixture fx;
    MessageRecorder boxes;
    std::unique_ptr<shell::TMasterForm> window;
    shell::TMasterForm &form;
};

struct FlashCase {
    const char *name;
    int boards;
    int fps;
    int trigger;   // TRiggerCombo entry: 1 Center, 2 End
    int holdBack;  // buffers detection stays behind on purpose
    int frames;    // segment length
};

class FlashInTheRegion : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashInTheRegion, TriggersWithFrameZeroOnTheFirstFlashedCapture) {
    const FlashCase &c = GetParam();
    ArmedWindow s(c.boards, c.fps, c.frames);
    shell::TMasterForm &form = s.form;
    // At 2000 frames a second the window is the sensor's middle 256 rows.
    const bool full = c.fps <= 500;
    const ImageTriggerSettings settings = full ? on(800, 700, 1100, 950) : on(800, 400, 1100, 620);
    const QStringList flashArgs = {"1", "850", full ? "750" : "420", "128", "128"};
    ASSERT_FALSE(imageTrigger(form).Apply(settings));
    imageTrigger(form).SetHoldBack(c.holdBack);
    form.TRiggerCombo->setCurrentIndex(c.trigger);
    // The selected camera's picture is watched: camera 1's, which is flashed.
    form.InputGrid->setCurrentItem(form.InputGrid->topLevelItem(0));

    form.VABut->click();
    quint32 flashed = 0;
    s.fx.whenArmed(form, [&] {
        EXPECT_TRUE(form.TrigImage->property("imageTrigger").toBool());
        EXPECT_TRUE(form.TrigImage->toolTip().contains("Image trigger on"));
        flashed = flash(flashArgs);
        s.endIfNotTriggered();
    });
    form.VABut->click();  // arms, waits for the trigger, records
    ASSERT_EQ(s.fx.statuses(form), QStringList(c.boards, "RECORDED"));
    ASSERT_GT(flashed, 0u);
    EXPECT_EQ(testsupport::boardStatus(1, "last trigger capture"), 0) << "the input changed";

    const int n = c.frames, d = c.trigger == 2 ? 0 : n / 2;
    const camera::SegmentRecord &seg = s.fx.segment(form, 0);
    // The capture stops d frames after the detected buffer, however late
    // detection came, and not d frames after the detection (the stop itself
    // may come a frame late on a busy machine: one frame fewer before it).
    // Detected later than d frames, it stops at once.
    EXPECT_GE(seg.LastFrame, std::max(d, c.holdBack));
    EXPECT_LT(seg.LastFrame, std::max(d, c.holdBack) + c.holdBack)
        << "counted from the detection, not from the buffer";
    EXPECT_EQ(seg.FirstFrame, seg.LastFrame - n + 1);
    EXPECT_EQ(seg.Recorded, 1);

    EXPECT_EQ(s.fx.shownStamp(form, 0, 0), flashed) << "frame 0 is not the first flashed capture";
    for (int f : {seg.FirstFrame, -1, 1, seg.LastFrame})
        EXPECT_EQ(s.fx.shownStamp(form, 0, f), flashed + quint32(f)) << "frame " << f;

    if (c.boards == 2) {
        // Both boards captured the same frames: camera 2's numbers are
        // camera 1's plus the difference of their capture counts.
        const camera::SegmentRecord &other = s.fx.segment(form, 1);
        EXPECT_EQ(other.TriggerBuffer, seg.TriggerBuffer);
        EXPECT_EQ(other.FirstFrame, seg.FirstFrame);
        EXPECT_EQ(other.LastFrame, seg.LastFrame);
        const qint64 offset = testsupport::boardStatus(2, "capture count") -
                              testsupport::boardStatus(1, "capture count");
        for (int f : {seg.FirstFrame, 0, seg.LastFrame})
            EXPECT_EQ(qint64(s.fx.shownStamp(form, 1, f)), qint64(flashed) + f + offset)
                << "camera 2 frame " << f;
    }
    EXPECT_TRUE(s.boxes.texts().empty()) << s.boxes.texts()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cameras, FlashInTheRegion,
                         ::testing::Values(FlashCase{"OneCameraAt500", 1, 500, 1, 150, 400},
                                           FlashCase{"OneCameraAt2000", 1, 2000, 1, 450, 1000},
                                           FlashCase{"TwoCamerasAt500", 2, 500, 1, 150, 400},
                                           FlashCase{"TwoCamerasAt2000", 2, 2000, 1, 450, 1000},
                                           FlashCase{"DetectedLaterThanTheFramesAfter", 1, 500, 2,
                                                     100, 400}),
                         [](const auto &info) { return std::string(info.param.name); });

// Armed with the region where nothing moves, the scene's fan and ball go on
// for 10 s without a trigger; the trigger input then ends the recording.
TEST(ImageTrigger, SceneMovingOutsideTheRegionDoesNotTrigger) {
    ArmedWindow s(1, 500, 400);
    shell::TMasterForm &form = s.form;
    ASSERT_FALSE(imageTrigger(form).Apply(on(800, 700, 1100, 950)));
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    bool armedAfterTenSeconds = false;
    s.fx.whenArmed(form, [&] {
        QTimer::singleShot(10000, &form, [&] {
            armedAfterTenSeconds =
                form.CaptureMode == CaptureModes::Arm && !form.TrigLabel->isEnabled();
            testsupport::steer({"trigger", "1"});
        });
    });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    EXPECT_TRUE(armedAfterTenSeconds);
    EXPECT_EQ(s.fx.shownStamp(form, 0, 0),
              quint32(testsupport::boardStatus(1, "last trigger capture")));
}

// The turning fan inside the region triggers it: frame 0 differs from
// frame -1 in the region as the settings ask.
TEST(ImageTrigger, SceneMovingInsideTheRegionTriggers) {
    ArmedWindow s(1, 500, 400);
    shell::TMasterForm &form = s.form;
    const ImageTriggerSettings fan = on(300, 300, 520, 520);
    ASSERT_FALSE(imageTrigger(form).Apply(fan));
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    s.fx.whenArmed(form, [&] { s.endIfNotTriggered(); });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    EXPECT_EQ(testsupport::boardStatus(1, "last trigger capture"), 0);
    const camera::SegmentRecord &seg = s.fx.segment(form, 0);
    const int n = seg.LastBuffer - seg.FirstBuffer + 1;
    auto region = [&](int frame) {
        int buffer = seg.TriggerBuffer + frame;
        if (buffer < seg.FirstBuffer)
            buffer += n;
        std::vector<std::uint8_t> px(220 * 220);
        EXPECT_EQ(pxd_readuchar(1, buffer, 300, 300, 520, 520, px.data(), px.size(), "RAW"),
                  int(px.size()));
        return px;
    };
    const auto before = region(-1), after = region(0);
    EXPECT_TRUE(
        acquisition::ChangeDetector(before.size(), 32, 5).Differs(before.data(), after.data()));
}

struct QuietCase {
    const char *name;
    bool wholeRegion;  // the region, else the flash's rectangle alone
    int level;         // < 0: the flash's smallest change plus level + 1; > 255: its largest
                       // change plus (level - 256)
    int area;
    bool triggers;
};

class ChangeInTheRegion : public ::testing::TestWithParam<QuietCase> {};

// The flash paints 255 over the set: each pixel changes by 255 minus what it
// was. A level above the largest of those changes, or an area above the
// flash's share of the region, does not trigger; the trigger input then
// ends the recording.
TEST_P(ChangeInTheRegion, TriggersOnlyFromTheLevelAndTheAreaOn) {
    const QuietCase &c = GetParam();
    ArmedWindow s(1, 500, 400);
    shell::TMasterForm &form = s.form;
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    // The set under the flash, from the live view's newest frame.
    std::vector<std::uint8_t> set(128 * 128);
    ASSERT_TRUE(s.fx.waitFor([&] { return pxd_capturedBuffer(1) > 0; }));
    ASSERT_EQ(
        pxd_readuchar(1, pxd_capturedBuffer(1), 850, 750, 978, 878, set.data(), set.size(), "RAW"),
        int(set.size()));
    const int smallest = 255 - *std::max_element(set.begin(), set.end());
    const int largest = 255 - *std::min_element(set.begin(), set.end());
    ASSERT_GT(smallest, 0) << "the set is white there already";
    const int level = c.level < 0 ? smallest : c.level > 255 ? largest + (c.level - 256) : c.level;
    ASSERT_LE(level, 255);
    const ImageTriggerSettings settings = c.wholeRegion ? on(800, 700, 1100, 950, level, c.area)
                                                        : on(850, 750, 978, 878, level, c.area);
    ASSERT_FALSE(imageTrigger(form).Apply(settings));

    quint32 flashed = 0;
    bool armedAfterFlash = false;
    s.fx.whenArmed(form, [&] {
        flashed = flash({"1", "850", "750", "128", "128", "200"});
        // Well after the flash has gone again, the trigger input.
        QTimer::singleShot(800, &form, [&] {
            armedAfterFlash = form.CaptureMode == CaptureModes::Arm && !form.TrigLabel->isEnabled();
            testsupport::steer({"trigger", "1"});
        });
    });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    ASSERT_GT(flashed, 0u);
    const quint32 zero = s.fx.shownStamp(form, 0, 0);
    if (c.triggers) {
        EXPECT_EQ(zero, flashed) << "level " << level << ", area " << c.area;
    } else {
        EXPECT_TRUE(armedAfterFlash) << "level " << level << ", area " << c.area;
        EXPECT_EQ(zero, quint32(testsupport::boardStatus(1, "last trigger capture")));
    }
}

// The region of the issue holds 300 x 250 = 75000 pixels, the flash 16384:
// 21.8 % of them.
INSTANTIATE_TEST_SUITE_P(LevelAndArea, ChangeInTheRegion,
                         ::testing::Values(QuietCase{"BelowTheLevel", false, 257, 1, false},
                                           QuietCase{"AtTheLevel", false, -1, 1, true},
                                           QuietCase{"BelowTheArea", true, 1, 22, false},
                                           QuietCase{"AtTheArea", true, 1, 21, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Detection that cannot keep up says so once, on the status line and in the
// log, and goes on from the newest buffer.
TEST(ImageTrigger, FallingBehindIsSaidOnce) {
    ArmedWindow s(1, 500, 60);
    shell::TMasterForm &form = s.form;
    state::Lumoreg().dbon = true;
    state::Lumoreg().dbpath = s.fx.dir.path().toStdString();
    ASSERT_FALSE(imageTrigger(form).Apply(on(800, 700, 1100, 950)));
    imageTrigger(form).SetHoldBack(60);  // a whole ring behind: never in time
    form.VABut->click();
    QString noticeWhileArmed;
    s.fx.whenArmed(form, [&] {
        QTimer::singleShot(500, &form, [&] {
            noticeWhileArmed = form.statusBar()->findChild<QLabel *>("ImgTrigStatus")->text();
            testsupport::steer({"trigger", "1"});
        });
    });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    EXPECT_EQ(noticeWhileArmed, acquisition::ImageTriggerController::kFellBehindText);
    EXPECT_EQ(imageTrigger(form).Notice(), acquisition::ImageTriggerController::kFellBehindText);
    QFile log(s.fx.dir.filePath("Tarvo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(log.readAll())
                  .count(acquisition::ImageTriggerController::kFellBehindText),
              1);
}

// A watch the system does not run while the ring goes round loses the
// start of a flash; the flash still showing when it looks again is found
// there (frame 0 a flashed capture, as near to its start as the ring still
// held: the oldest buffer it keeps at the catch-up), not taken for the
// picture to compare with and triggered on at its end. The fall behind is
// said.
TEST(ImageTrigger, AWatchThatLostTheStartOfAFlashFindsItWhileItLasts) {
    ArmedWindow s(1, 500, 60);  // a ring of 120 ms
    shell::TMasterForm &form = s.form;
    state::Lumoreg().dbon = true;
    state::Lumoreg().dbpath = s.fx.dir.path().toStdString();
    ASSERT_FALSE(imageTrigger(form).Apply(on(800, 700, 1100, 950)));
    imageTrigger(form).SetStall(700);
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    quint32 flashed = 0;
    s.fx.whenArmed(form, [&] {
        QTimer::singleShot(250, &form, [&] {
            flashed = flash({"1", "850", "750", "128", "128", "2000"});  // 1000 captures
        });
        s.endIfNotTriggered();
    });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    ASSERT_GT(flashed, 0u);
    EXPECT_EQ(testsupport::boardStatus(1, "last trigger capture"), 0) << "the input changed";
    const quint32 zero = s.fx.shownStamp(form, 0, 0);
    EXPECT_GT(zero, flashed) << "the start of the flash was seen: the watch did not stall";
    EXPECT_LT(zero, flashed + 1000) << "triggered on the end of the flash";
    EXPECT_EQ(imageTrigger(form).Notice(), acquisition::ImageTriggerController::kFellBehindText);
    // "Image trigger at buffer B, seen N buffers after it was captured"
    QFile log(s.fx.dir.filePath("Tarvo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const auto seen = QRegularExpression(QStringLiteral("seen (\\d+) buffers after"))
                          .match(QString::fromLocal8Bit(log.readAll()));
    ASSERT_TRUE(seen.hasMatch());
    EXPECT_GE(seen.captured(1).toInt(), acquisition::KeptAtCatchUp(60, 500))
        << "found nearer the newest buffer than the oldest kept one";
}

// The ball flies through a band right of the fan: from one buffer to the
// next it changes at most 233 of the band's 11,200 pixels, below 3 %, but
// across a gap of many buffers thousands. (A band of few rows: the
// simulation makes a region's rows at a cost the sanitizers' build keeps
// pace with.) A watch that a loaded machine runs only now and then falls a
// whole ring behind again and again while the ball crosses; it must not
// take the ball's flight across its gaps for a change. Once the load has
// passed, a flash in the region triggers, frame 0 on its first capture.
TEST(ImageTrigger, AWatchThatFellBehindDoesNotTriggerOnTheSceneChangingSlowly) {
    ArmedWindow s(1, 500, 60);  // a ring of 120 ms
    shell::TMasterForm &form = s.form;
    ASSERT_FALSE(imageTrigger(form).Apply(on(860, 400, 1140, 440, 32, 3)));
    // Rests of 150 ms (75 captures) for 1.7 s: the ball's flight takes 1.5 s.
    imageTrigger(form).SetStall(150, 1700);
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    quint32 flashed = 0;
    QString notice;
    s.fx.whenArmed(form, [&] {
        QTimer::singleShot(2000, &form, [&] {
            notice = imageTrigger(form).Notice();
            flashed = flash({"1", "930", "400", "128", "40"});
            s.endIfNotTriggered();
        });
    });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    ASSERT_GT(flashed, 0u) << "triggered before the flash, at capture "
                           << s.fx.shownStamp(form, 0, 0);
    EXPECT_EQ(notice, acquisition::ImageTriggerController::kFellBehindText) << "never fell behind";
    EXPECT_EQ(testsupport::boardStatus(1, "last trigger capture"), 0) << "the input changed";
    EXPECT_EQ(s.fx.shownStamp(form, 0, 0), flashed);
    EXPECT_EQ(s.fx.shownStamp(form, 0, -1), flashed - 1);
}

// Switched on while the cameras are armed, the image trigger watches from
// then on; the Trigger button while it watches is an ordinary software
// trigger; Stop ends the watch with the arming.
TEST(ImageTrigger, SwitchedOnWhileArmed) {
    ArmedWindow s(1, 500, 400);
    shell::TMasterForm &form = s.form;
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    quint32 flashed = 0;
    s.fx.whenArmed(form, [&] {
        EXPECT_FALSE(form.TrigImage->property("imageTrigger").toBool());
        EXPECT_FALSE(imageTrigger(form).Apply(on(800, 700, 1100, 950)));
        EXPECT_TRUE(form.TrigImage->property("imageTrigger").toBool());
        flashed = flash({"1", "850", "750", "128", "128"});
        s.endIfNotTriggered();
    });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    EXPECT_EQ(s.fx.shownStamp(form, 0, 0), flashed);
}

TEST(ImageTrigger, TriggerButtonAndStopWhileWatching) {
    ArmedWindow s(1, 500, 400);
    shell::TMasterForm &form = s.form;
    ASSERT_FALSE(imageTrigger(form).Apply(on(800, 700, 1100, 950)));
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    s.fx.whenArmed(form, [&] { form.TriggerBut->click(); });
    form.VABut->click();
    ASSERT_EQ(s.fx.statuses(form), QStringList{"RECORDED"});
    const camera::SegmentRecord &seg = s.fx.segment(form, 0);
    const quint32 zero = s.fx.shownStamp(form, 0, 0);
    for (int f : {seg.FirstFrame, seg.LastFrame})
        EXPECT_EQ(s.fx.shownStamp(form, 0, f), zero + quint32(f));

    s.fx.whenArmed(form, [&] { form.StopBut->click(); });
    form.Arm1->trigger();  // arms again from playback, until Stop
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(s.fx.statuses(form), QStringList{"Ready"});
    // The flash after Stop records nothing.
    flash({"1", "850", "750", "128", "128"});
    QThread::msleep(100);
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
}

// The region is drawn over the live picture, never into it, and only while
// the cameras are viewed or armed.
TEST(ImageTrigger, RegionIsDrawnOverTheLivePictureOnly) {
    ArmedWindow s(1, 500, 400);
    shell::TMasterForm &form = s.form;
    form.Image1->setZoom(1.0);
    form.Image1->setScrollPosition({700, 600});
    auto yellowOnTheEdge = [&](const QImage &img, QPoint origin) {
        // The region's left edge at column 800 of the picture, rows 700 to 950.
        int yellow = 0;
        for (int y = 700; y < 950; ++y)
            for (int x = 798; x <= 802; ++x) {
                const QPoint at = QPoint(x, y) - origin;
                if (img.rect().contains(at) && img.pixel(at) == qRgb(255, 255, 0))
                    ++yellow;
            }
        return yellow;
    };
    ASSERT_FALSE(imageTrigger(form).Apply(on(800, 700, 1100, 950)));
    form.VABut->click();
    ASSERT_TRUE(s.fx.waitFor([&] { return !form.Image1->picture().isNull(); }));
    // Picture pixel p is at p + the picture's top-left corner on the view.
    const QPoint corner = form.Image1->pictureRect().topLeft();
    EXPECT_GT(yellowOnTheEdge(form.Image1->viewport()->grab().toImage(), -corner), 20);
    EXPECT_EQ(yellowOnTheEdge(form.Image1->picture(), {0, 0}), 0) << "drawn into the picture";

    ImageTriggerSettings off = imageTrigger(form).Current();
    off.On = false;
    ASSERT_FALSE(imageTrigger(form).Apply(off));
    EXPECT_EQ(yellowOnTheEdge(form.Image1->viewport()->grab().toImage(), -corner), 0);
    form.StopBut->click();
}

}  // namespace
