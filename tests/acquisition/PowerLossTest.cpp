// A head that lost power, or reset on its own, is back at its power-up
// values while its board noticed nothing, and what a head holds cannot be
// read back. The console sends every head its settings in full whenever it
// shows or arms it: the head then runs with the console's window, rate,
// exposure and DAC codes.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include "RecordFixture.h"
#include "camera/HeadProtocol.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

void powerCycle() {
    testsupport::steer({"unplug", "1"});
    testsupport::steer({"replug", "1"});
}

// A reset of the head through its own control line, which the console
// never hears of.
void resetBehindTheConsole() {
    camera::HeadProtocol glitch(1);
    ASSERT_TRUE(glitch.SetRegister(0, 1));
    ASSERT_TRUE(glitch.SetRegister(0, 0));
}

struct LossCase {
    const char *name;
    void (*loss)();
    bool arm;  // menu Arm (then checked once armed); else one View/Arm press
};

class HeadThatLostItsSettings : public ::testing::TestWithParam<LossCase> {};

TEST_P(HeadThatLostItsSettings, IsProgrammedAgainBeforeItIsShownOrArmed) {
    const LossCase &c = GetParam();
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("DFPS", 2000);
    fx.setInt("DSHUT", 2000);
    fx.setInt("dbon", 1);
    fx.setText("dbpath", fx.dir.path().toStdString());
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    const QStringList before = testsupport::headProgramming(1);
    ASSERT_TRUE(before[0].contains("(1280 x 256)")) << before.join('\n').toStdString();

    c.loss();
    ASSERT_NE(testsupport::headProgramming(1), before) << "the head kept its settings";
    form.StopBut->click();
    QStringList seen;
    if (c.arm) {
        fx.whenArmed(form, [&] {
            seen = testsupport::headProgramming(1);
            form.StopBut->click();
        });
        form.Arm1->trigger();
    } else {
        form.VABut->click();
        EXPECT_EQ(form.CaptureMode, CaptureModes::View);
        seen = testsupport::headProgramming(1);
        form.StopBut->click();
    }
    EXPECT_EQ(seen, before);
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});

    QFile log(fx.dir.filePath("Tarvo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Cam1 settings sent in full"))
        << "the programming is not logged";
    form.FormClose();
}

INSTANTIATE_TEST_SUITE_P(Losses, HeadThatLostItsSettings,
                         ::testing::Values(LossCase{"PowerLossThenView", powerCycle, false},
                                           LossCase{"PowerLossThenArm", powerCycle, true},
                                           LossCase{"ResetThenView", resetBehindTheConsole, false},
                                           LossCase{"ResetThenArm", resetBehindTheConsole, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Unplugged during the live view: the view loses its pictures and says so;
// plugged back, the head is programmed as soon as its pictures come back.
TEST(HeadThatLostPower, IsProgrammedAgainWhenItsPicturesComeBack) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("DFPS", 2000);
    fx.setInt("DSHUT", 2000);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    const QStringList before = testsupport::headProgramming(1);
    boxes.boxes.clear();
    form.VABut->click();
    testsupport::steer({"unplug", "1"});
    ASSERT_TRUE(fx.waitFor([&] { return fx.statuses(form) == QStringList{"Not Responding"}; }));
    testsupport::steer({"replug", "1"});
    ASSERT_TRUE(fx.waitFor([&] { return fx.statuses(form) == QStringList{"VIEW"}; }));
    EXPECT_EQ(testsupport::headProgramming(1), before);
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Camera Left on board 1 is not responding. "
                                                  "Please check cables and power connections."});
    form.StopBut->click();
    form.FormClose();
}

// The head is checked before arming programs it; one that goes away after
// its check still ends the arming, with one message naming it.
TEST(HeadThatLostPower, AfterItsCheckEndsArmingWithOneMessage) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("dbon", 1);  // a timing notice marks the moment to unplug
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    std::vector<QString> errors;
    bool unplugged = false;
    platform::SetMessageResponder([&](const platform::MessageRequest &r) {
        // With dbon the failing register groups have boxes of their own.
        if (r.kind == platform::MessageKind::Error &&
            !r.text.startsWith(QStringLiteral("Error setting")))
            errors.push_back(r.text);
        if (!unplugged && r.text.startsWith(QStringLiteral("nearestfps"))) {
            unplugged = true;
            testsupport::steer({"unplug", "1"});
        }
        return platform::MessageAnswer::Ok;
    });
    form.Arm1->trigger();  // returns once arming is given up
    ASSERT_TRUE(unplugged);
    EXPECT_EQ(errors, std::vector<QString>{"Camera Left on board 1 is not responding. Please "
                                           "check cables and power connections."});
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), QStringList{"Not Responding"});
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
    form.FormClose();
}

}  // namespace
