// A head unplugged while the cameras are armed: its board stops delivering
// frames and the head stops answering. The console says so within a second
// or two, ends that camera's arming and goes on with the others; the head,
// plugged back, is programmed again and records nothing until it is armed
// again. Frame identity by the simulation's capture stamps.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "RecordFixture.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

struct LostHeadCase {
    const char *name;
    int boards;
    int lost;  // board whose head is unplugged; board 1 is the master
};

class HeadLostWhileArmed : public ::testing::TestWithParam<LostHeadCase> {};

TEST_P(HeadLostWhileArmed, IsReportedAtOnceAndItsArmingEnds) {
    const LostHeadCase &c = GetParam();
    RecordFixture fx("[global]\nboards=" + std::to_string(c.boards) + "\n");
    if (c.boards == 1)
        fx.storeInventory({{1, "Left"}});
    else
        fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
    fx.setInt("DFPS", 2000);
    fx.setInt("DSHUT", 2000);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    const QStringList programmed = testsupport::headProgramming(c.lost);
    const int other = c.lost == 1 ? 2 : 1;
    const auto statusOf = [&](int position) {
        return window::RowStatus(window::CameraRowAt(form.InputGrid, position));
    };

    // What the window shows, looked at from inside its wait for the trigger.
    enum class Phase { Arming, Unplugged, Replugged, Triggered };
    Phase phase = Phase::Arming;
    QElapsedTimer since;
    qint64 reportedMs = -1;
    QStringList statesWhenReported;
    QString lightWhenReported, readWhenArmed, readWhenReported;  // the light, and as read aloud
    QStringList programmedAgain;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        switch (phase) {
            case Phase::Arming:
                if (form.CaptureMode == CaptureModes::Arm &&
                    form.TrigImage->property("picture") == QStringLiteral("Good")) {
                    readWhenArmed = form.TrigImage->accessibleDescription();
                    testsupport::steer({"unplug", QString::number(c.lost)});
                    since.start();
                    phase = Phase::Unplugged;
                }
                return;
            case Phase::Unplugged:
                if (statusOf(c.lost) != QStringLiteral("Not Responding")) {
                    if (since.elapsed() > 10000)
                        form.StopBut->click();
                    return;
                }
                reportedMs = since.elapsed();
                statesWhenReported = fx.statuses(form);
                lightWhenReported = form.TrigImage->property("picture").toString();
                readWhenReported = form.TrigImage->accessibleDescription();
                testsupport::steer({"replug", QString::number(c.lost)});
                phase = Phase::Replugged;
                if (c.boards == 1)
                    look.stop();  // the arming has ended
                return;
            case Phase::Replugged:
                if (statusOf(c.lost) != QStringLiteral("Ready")) {
                    if (since.elapsed() > 10000)
                        form.StopBut->click();
                    return;
                }
                programmedAgain = testsupport::headProgramming(c.lost);
                testsupport::steer({"trigger", "1"});
                phase = Phase::Triggered;
                look.stop();
                return;
            case Phase::Triggered:
                return;
        }
    });
    look.start();
    form.VABut->click();  // VIEW
    form.VABut->click();  // arms; returns when the arming has ended
    // With one camera the arming ended with the loss: the look sees it next.
    fx.waitFor([&] { return phase != Phase::Unplugged; }, 3000);

    ASSERT_GE(reportedMs, 0) << "the loss was never reported";
    EXPECT_EQ(readWhenArmed, QStringLiteral("Green: ready to be triggered."));
    EXPECT_LT(reportedMs, 2000);
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{QStringLiteral("Camera %1 on board %2 is not responding. "
                                                  "Please check cables and power connections.")
                                       .arg(c.lost == 1 ? "Left" : "Right")
                                       .arg(c.lost)});
    EXPECT_EQ(testsupport::boardStatus(c.lost, "live"), 0) << "its capture still runs";
    const camera::SegmentRecord &lostSegment = fx.segment(form, c.lost - 1);
    EXPECT_EQ(lostSegment.Recorded, 0) << "a recording of the lost camera is offered";

    if (c.boards == 1) {
        EXPECT_EQ(statesWhenReported, QStringList{"Not Responding"});
        EXPECT_NE(lightWhenReported, QStringLiteral("Good"));
        EXPECT_FALSE(readWhenReported.startsWith(QStringLiteral("Green")));
        EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
        // Shown again, the head runs as the console programmed it.
        form.VABut->click();
        EXPECT_EQ(fx.statuses(form), QStringList{"VIEW"});
        EXPECT_EQ(testsupport::headProgramming(1), programmed);
        form.StopBut->click();
        form.FormClose();
        return;
    }

    // The other camera stayed armed, and recorded the trigger.
    EXPECT_EQ(statesWhenReported[other - 1], QStringLiteral("ARMED"))
        << "when the loss was reported";
    EXPECT_EQ(lightWhenReported, QStringLiteral("Good"));
    EXPECT_EQ(programmedAgain, programmed) << "not programmed again once it answered";
    EXPECT_EQ(phase, Phase::Triggered);
    EXPECT_EQ(statusOf(other), QStringLiteral("RECORDED"));
    EXPECT_EQ(statusOf(c.lost), QStringLiteral("Ready"));
    const camera::SegmentRecord &seg = fx.segment(form, other - 1);
    ASSERT_EQ(seg.Recorded, 1);
    const quint32 zero = fx.shownStamp(form, other - 1, 0);
    EXPECT_EQ(zero, quint32(testsupport::boardStatus(other, "last trigger capture")));
    for (int f = seg.FirstFrame; f <= seg.LastFrame; ++f)
        ASSERT_EQ(fx.shownStamp(form, other - 1, f), zero + quint32(f)) << "frame " << f;
    EXPECT_EQ(fx.segment(form, c.lost - 1).Recorded, 0);
    form.FormClose();
}

INSTANTIATE_TEST_SUITE_P(Heads, HeadLostWhileArmed,
                         ::testing::Values(LostHeadCase{"TheOnlyOne", 1, 1},
                                           LostHeadCase{"TheMasterOfTwo", 2, 1},
                                           LostHeadCase{"TheSlaveOfTwo", 2, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
