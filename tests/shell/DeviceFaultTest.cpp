// A head or board that fails is reported once, by name, and its row says so.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QProcess>
#include <QPushButton>

#include "ConnectFixture.h"
#include "cameraui/DeviceFaults.h"

using testsupport::ConnectFixture;
using testsupport::MessageRecorder;

namespace {

// Sends one command to the simulation's control program and fails on a timeout or a nonzero exit
// code, printing the program's error output. These ASSERTs return only from this helper, so the
// calling test goes on after a failure.
void steerSimulation(const QStringList &args) {
    QProcess ctl;
    ctl.start(QStringLiteral(LUMOPCI_CTL), args);
    ASSERT_TRUE(ctl.waitForFinished(10000));
    ASSERT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
}

// Linear search for an exact match among the recorded message texts.
bool contains(const std::vector<QString> &texts, const QString &text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One case of the parameterised connect test: name becomes the test's suffix, ini sets up the
// simulation, statuses lists the row texts expected in order, and message must be among the
// recorded boxes.
struct ConnectFault {
    const char *name;
    const char *ini;
    QStringList statuses;
    const char *message;  // one of the messages connect shows
};

class ConnectWithFault : public ::testing::TestWithParam<ConnectFault> {};

TEST_P(ConnectWithFault, EndsWithAStatusThatSaysSo) {
    const ConnectFault &c = GetParam();
    ConnectFixture fx(c.ini);
    // Both rows are stored; each case breaks only board 2, so the first row stays Ready.
    fx.storeInventory({{1, "Left"}, {2, "Right"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    EXPECT_EQ(fx.statuses(form), c.statuses);
    // On failure, the first recorded message is shown, or "no message" when there is none.
    EXPECT_TRUE(contains(boxes.texts(), QString::fromLatin1(c.message)))
        << (boxes.texts().empty() ? std::string("no message")
                                  : boxes.texts().front().toStdString());
    form.FormClose();
}

INSTANTIATE_TEST_SUITE_P(Faults, ConnectWithFault,
                         ::testing::Values(ConnectFault{"MuteHead",
                                                        "[global]\nboards=2\n[board2]\nanswers=0\n",
                                                        {"Ready", "Not Responding"},
                                                        "Still cant read the info"},
                                           ConnectFault{"MissingBoard",
                                                        "[global]\nboards=2\n[board2]\npresent=0\n",
                                                        {"Ready", "No Board"},
                                                        "can't configure"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DeviceFault, UnpluggedHeadIsReportedOnceByNameAndRecoversWhenPluggedBack) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    ASSERT_EQ(fx.statuses(form), QStringList{"Ready"});
    // Messages from the connect are dropped, so only the message about the loss is counted.
    boxes.boxes.clear();

    // Takes the head on board 1 away; the next snap is the first thing that finds it gone.
    steerSimulation({"unplug", "1"});
    form.SnapBut->click();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Camera Left on board 1 is not responding. "
                                                  "Please check cables and power connections."});
    EXPECT_EQ(fx.statuses(form), QStringList{"Not Responding"});

    // The same loss adds no message, whatever fails next.
    form.SnapBut->click();
    form.FrameRateCombo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
    // signal is emitted by hand to run the form's frame-rate handling.
    emit form.FrameRateCombo->activated(0);
    EXPECT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(fx.statuses(form), QStringList{"Not Responding"});

    steerSimulation({"replug", "1"});
    // After replugging, a snap finds the head again and sets the row back to Ready without any new
    // message.
    form.SnapBut->click();
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    EXPECT_EQ(boxes.texts().size(), 1u);
    form.FormClose();
}

}  // namespace
