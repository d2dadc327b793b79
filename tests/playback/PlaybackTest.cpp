// Playing a real recording back through the play controls, the slider and
// the keyboard; every shown frame is checked by its capture stamp.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "RecordingFixture.h"

using testsupport::RecordingFixture;
using testsupport::RecordingSetup;

namespace {

class Playback : public RecordingFixture {};

TEST_F(Playback, TheRecordingLoadsTheSliderAndShowsItsTriggerFrame) {
    EXPECT_EQ(first, -29);
    EXPECT_EQ(last, 30);
    EXPECT_EQ(slider().SubBegFrame(), -29);
    EXPECT_EQ(slider().SubEndFrame(), 30);
    EXPECT_EQ(slider().CurrentFrame(), 0);
    EXPECT_EQ(cam().CurrentBuffer, segment().TriggerBuffer) << "frame 0 is not shown";
    EXPECT_EQ(form->MarkinEdit->text(), "-29");
    EXPECT_EQ(form->Markoutedit->text(), "30");
    EXPECT_EQ(form->CurrentFrameEdit->text(), "0000000");
    EXPECT_EQ(form->CurMSEdit->text(), "0.00");
    // 60 frames of 1280 x 1024 x 3 bytes.
    ASSERT_EQ(cam().ImageWidth, 1280);
    ASSERT_EQ(cam().ImageHeight, 1024);
    EXPECT_EQ(form->FileSizeEdit->text(), "225");
    for (QToolButton *b : {form->RewindBtn, form->StepBBut, form->PlayBackBut, form->PlayBut,
                           form->StepFBut, form->EndBut})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(Playback, StepAndJumpButtonsMoveEveryCameraAndShowTheFrame) {
    const struct {
        int from;
        QToolButton *shell::TMasterForm::*button;
        int to;
        const char *what;
    } cases[] = {
        {0, &shell::TMasterForm::StepFBut, 1, "step forwards"},
        {0, &shell::TMasterForm::StepBBut, -1, "step backwards"},
        {12, &shell::TMasterForm::RewindBtn, -29, "rewind to the mark in"},
        {-12, &shell::TMasterForm::EndBut, 30, "to the mark out"},
        {-29, &shell::TMasterForm::StepBBut, -29, "the slider keeps the first frame"},
        {30, &shell::TMasterForm::StepFBut, 30, "the slider keeps the last frame"},
    };
    for (const auto &c : cases) {
        goTo(c.from);
        ((*form).*(c.button))->click();
        EXPECT_EQ(cam().CurrentFrame, c.to) << c.what;
        EXPECT_EQ(slider().CurrentFrame(), c.to) << c.what;
        EXPECT_EQ(shownFrame(), c.to) << c.what;
        EXPECT_EQ(form->CurrentFrameEdit->text(), playback::CurrentFrameText(c.to)) << c.what;
    }
}

TEST_F(Playback, PlayStopsAtTheEndsOfTheMarkedRangeAndASecondPressLoops) {
    form->Playratespin->setValue(1000);
    const struct {
        int from;
        QToolButton *shell::TMasterForm::*button;
        int presses;
        int ticks;
        std::vector<int> frames;
        const char *picture;  // while playing
    } cases[] = {
        // The tick that passes the end shows the end again and stops.
        {26, &shell::TMasterForm::PlayBut, 1, 99, {27, 28, 29, 30, 30}, "Playfimage"},
        {-26, &shell::TMasterForm::PlayBackBut, 1, 99, {-27, -28, -29, -29}, "playbimage"},
        {28, &shell::TMasterForm::PlayBut, 2, 5, {29, 30, -29, -28, -27}, "loopfImage"},
        {-28, &shell::TMasterForm::PlayBackBut, 2, 4, {-29, 30, 29, 28}, "loopbImage"},
    };
    for (const auto &c : cases) {
        goTo(c.from);
        for (int i = 0; i < c.presses; ++i)
            ((*form).*(c.button))->click();
        EXPECT_EQ(form->playimage->property("picture").toString(), c.picture);
        EXPECT_FALSE(form->VABut->isEnabled()) << "View/Arm stays usable while playing";
        EXPECT_EQ(playedFrames(c.ticks), c.frames) << c.picture;
        EXPECT_EQ(cam().CurrentFrame, c.frames.back());
        EXPECT_EQ(form->playimage->property("picture").toString(), "noplayimage");
        EXPECT_TRUE(form->VABut->isEnabled());
    }
}

// Play from outside the marks starts at the mark it runs from, so it plays
// the marked frames and a second press loops them.
TEST_F(Playback, PlayFromOutsideTheMarksStartsAtTheMark) {
    form->Playratespin->setValue(1000);
    segment().MarkIn = -3;
    segment().MarkOut = 3;
    form->LoadSliderFromSegment(0);
    const struct {
        int from;
        QToolButton *shell::TMasterForm::*button;
        int presses;
        int shownAtPress;
        int ticks;
        std::vector<int> frames;
    } cases[] = {
        {20, &shell::TMasterForm::PlayBut, 2, -3, 8, {-2, -1, 0, 1, 2, 3, -3, -2}},
        {-20, &shell::TMasterForm::PlayBut, 1, -3, 99, {-2, -1, 0, 1, 2, 3, 3}},
        {3, &shell::TMasterForm::PlayBut, 1, -3, 99, {-2, -1, 0, 1, 2, 3, 3}},
        {-20, &shell::TMasterForm::PlayBackBut, 1, 3, 99, {2, 1, 0, -1, -2, -3, -3}},
        {-3, &shell::TMasterForm::PlayBackBut, 2, 3, 8, {2, 1, 0, -1, -2, -3, 3, 2}},
        {1, &shell::TMasterForm::PlayBut, 1, 1, 99, {2, 3, 3}},  // inside: from where it is
    };
    for (const auto &c : cases) {
        goTo(c.from);
        for (int i = 0; i < c.presses; ++i)
            ((*form).*(c.button))->click();
        EXPECT_EQ(shownFrame(), c.shownAtPress) << c.from;
        EXPECT_EQ(cam().CurrentFrame, c.shownAtPress) << c.from;
        EXPECT_EQ(playedFrames(c.ticks), c.frames) << c.from;
    }
}

TEST_F(Playback, ThePlayRateSetsTheTimerAndZeroBecomesOne) {
    const struct {
        int rate, shown, interval;
    } cases[] = {{5, 5, 200}, {3, 3, 333}, {7, 7, 143}, {0, 1, 1000}, {1000, 1000, 1}};
    for (const auto &c : cases) {
        form->Playratespin->setValue(c.rate);
        EXPECT_EQ(form->Playratespin->value(), c.shown) << c.rate;
        EXPECT_EQ(form->Playtimer->interval(), c.interval) << c.rate;
    }
    // The spin's down arrow from 1 reaches 0 and comes back to 1.
    form->Playratespin->setValue(1);
    form->Playratespin->stepDown();
    EXPECT_EQ(form->Playratespin->value(), 1);
}

// A rate typed into the box takes effect on Enter; the arrows still step by
// one from it, and Space in the box plays.
TEST_F(Playback, ARateTypedIntoTheBoxIsTakenOnEnter) {
    QSpinBox *rate = form->Playratespin;
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("500"));
    EXPECT_EQ(form->Playtimer->interval(), 200) << "not before Enter";
    QTest::keyClick(rate, Qt::Key_Return);
    EXPECT_EQ(rate->value(), 500);
    EXPECT_EQ(form->Playtimer->interval(), 2);
    rate->stepUp();
    EXPECT_EQ(rate->value(), 501);
    // Letters and signs are not taken; a rate above the largest is the largest.
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("a-"));
    QTest::keyClicks(rate, QStringLiteral("99999"));
    QTest::keyClick(rate, Qt::Key_Enter);
    EXPECT_EQ(rate->value(), rate->maximum());
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("0"));
    QTest::keyClick(rate, Qt::Key_Return);
    EXPECT_EQ(rate->value(), 1);
    EXPECT_EQ(form->Playtimer->interval(), 1000);
    QTest::keyClick(rate, Qt::Key_Space);
    EXPECT_TRUE(form->Playtimer->isActive());
    QTest::keyClick(rate, Qt::Key_Space);
    EXPECT_FALSE(form->Playtimer->isActive());
}

struct TypedMarkCase {
    const char *edit;  // "in" or "out"
    const char *typed;
    const char *message;  // empty: none
    int markIn, markOut;  // afterwards
    const char *editText;
};

TEST_F(Playback, TypedMarksAreCheckedAndKeptInTheCameraAndTheSegment) {
    const TypedMarkCase cases[] = {
        {"in", "-10", "", -10, 30, "-10"},
        {"out", "20", "", -29, 20, "20"},
        // A refused number leaves the edit showing the mark that stands.
        {"in", "12a", "Please enter a whole number only.", -29, 30, "-29"},
        {"in", "600", "Frame number out of range.", -29, 30, "-29"},
        {"out", "-30", "Frame number out of range.", -29, 30, "30"},
        {"in", "--5", "'--5' is not a valid integer value", -29, 30, "--5"},
        {"in", "30", "", 29, 30, "29"},       // equal to the mark out
        {"out", "-29", "", -29, -28, "-28"},  // equal to the mark in
    };
    for (const auto &c : cases) {
        const bool in = std::string(c.edit) == "in";
        QLineEdit *edit = in ? form->MarkinEdit : form->Markoutedit;
        QToolButton *button = in ? form->Markinbut : form->Markoutbut;
        segment().MarkIn = -29;
        segment().MarkOut = 30;
        form->LoadSliderFromSegment(0);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setText(QString::fromLatin1(c.typed));
        boxes->boxes.clear();
        button->click();
        const std::string what = std::string(c.edit) + " " + c.typed;
        if (*c.message) {
            ASSERT_EQ(boxes->boxes.size(), 1u) << what;
            EXPECT_EQ(boxes->boxes[0].first, platform::MessageKind::Error) << what;
            EXPECT_EQ(boxes->boxes[0].second, c.message) << what;
        } else {
            EXPECT_TRUE(boxes->boxes.empty()) << what;
            EXPECT_EQ(segment().MarkIn, c.markIn) << what;
            EXPECT_EQ(segment().MarkOut, c.markOut) << what;
            EXPECT_EQ(cam().MarkIn, c.markIn) << what;
            EXPECT_EQ(cam().MarkOut, c.markOut) << what;
        }
        EXPECT_EQ(slider().SubBegFrame(), c.markIn) << what;
        EXPECT_EQ(slider().SubEndFrame(), c.markOut) << what;
        EXPECT_EQ(edit->text(), c.editText) << what;
    }
}

TEST_F(Playback, MarkButtonsTakeTheCurrentFrameAndEnterTakesTheTypedOne) {
    goTo(-5);
    form->Markinbut->click();
    goTo(8);
    form->Markoutbut->click();
    EXPECT_EQ(segment().MarkIn, -5);
    EXPECT_EQ(segment().MarkOut, 8);
    EXPECT_EQ(form->FileSizeEdit->text(), "52.5");  // 14 frames
    // At or past the other mark the mark stops one frame short of it.
    goTo(8);
    form->Markinbut->click();
    EXPECT_EQ(segment().MarkIn, 7);
    goTo(-20);
    form->Markoutbut->click();
    EXPECT_EQ(segment().MarkOut, 8);  // -20 lies before the mark in 7: 7 + 1
    EXPECT_EQ(slider().SubEndFrame(), 8);
    // Rewind and To End jump to the marks.
    form->RewindBtn->click();
    EXPECT_EQ(shownFrame(), 7);
    form->EndBut->click();
    EXPECT_EQ(shownFrame(), 8);

    // Enter in an emptied edit marks frame 0.
    QTest::mouseClick(form->MarkinEdit, Qt::LeftButton);
    form->MarkinEdit->clear();
    QTest::keyClick(form->MarkinEdit, Qt::Key_Return);
    EXPECT_EQ(segment().MarkIn, 0);
    EXPECT_EQ(form->MarkinEdit->text(), "0");
}

TEST_F(Playback, MovingTheSliderShowsTheFramesAndItsMarksAreKept) {
    // The host sets CurrentFrame; the control reports it and the frame shows.
    for (int f : {7, -29, 30, 0}) {
        slider().SetCurrentFrame(f);
        EXPECT_EQ(shownFrame(), f);
        EXPECT_EQ(cam().CurrentFrame, f);
    }
    // Keys on the bar step the thumb, as the operator does.
    QWidget *bar = form->Cadra1->findChild<QWidget *>("FrameSliderCtrl");
    ASSERT_NE(bar, nullptr);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_EQ(form->CurrentFrameEdit->text(), "0000001");
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(shownFrame(), 30);

    // Dragging the mark-in mark: the slider lays frames linearly along its
    // channel, 8 pixels in from each side.
    const int span = last - first;
    auto pixel = [&](int frame) {
        const double usable = bar->width() - 16 - 7;
        return 8 + 3 + static_cast<int>(usable / span * (frame - first));
    };
    const int markY = bar->height() - 8;
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(pixel(first) - 2, markY));
    QTest::mouseMove(bar, QPoint(pixel(-10), markY));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(pixel(-10), markY));
    QCoreApplication::processEvents();
    const int markIn = slider().SubBegFrame();
    EXPECT_NEAR(markIn, -10, 1);
    EXPECT_EQ(segment().MarkIn, markIn);
    EXPECT_EQ(cam().MarkIn, markIn);
    EXPECT_EQ(form->MarkinEdit->text(), QString::number(markIn));
}

TEST_F(Playback, KeyboardCommands) {
    QWidget *target = form->InputGrid;
    std::vector<int> copies;
    form->CopyFrame = [&] { copies.push_back(cam().CurrentFrame); };
    const struct {
        int from;
        int key;
        Qt::KeyboardModifiers mods;
        int frame;  // shown afterwards
        const char *what;
    } cases[] = {
        {5, Qt::Key_Minus, Qt::KeypadModifier, 4, "pad minus steps back"},
        {5, Qt::Key_Plus, Qt::KeypadModifier, 6, "pad plus steps forwards"},
        {5, Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier, -29, "Alt+pad minus rewinds"},
        {5, Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier, 30, "Alt+pad plus goes to the end"},
        {5, Qt::Key_T, Qt::AltModifier, 0, "Alt+T jumps to the trigger frame"},
        {5, Qt::Key_Minus, Qt::NoModifier, 5, "the main keyboard's minus is no command"},
    };
    for (const auto &c : cases) {
        goTo(c.from);
        QTest::keyClick(target, static_cast<Qt::Key>(c.key), c.mods);
        EXPECT_EQ(shownFrame(), c.frame) << c.what;
    }

    // Alt+B and Alt+E mark at the current frame; Alt+C marks the whole
    // recording and leaves the frame where it was.
    goTo(-3);
    QTest::keyClick(target, Qt::Key_B, Qt::AltModifier);
    goTo(4);
    QTest::keyClick(target, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(segment().MarkIn, -3);
    EXPECT_EQ(segment().MarkOut, 4);
    QTest::keyClick(target, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(segment().MarkIn, -29);
    EXPECT_EQ(segment().MarkOut, 30);
    EXPECT_EQ(slider().CurrentFrame(), 4);
    EXPECT_EQ(cam().CurrentFrame, 4);

    // Space plays and stops; pad plus and minus change the rate while playing.
    form->Playratespin->setValue(5);
    QTest::keyClick(target, Qt::Key_Space);
    EXPECT_TRUE(form->Playtimer->isActive());
    QTest::keyClick(target, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(target, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(target, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(form->Playratespin->value(), 6);
    QTest::keyClick(target, Qt::Key_Space);
    EXPECT_FALSE(form->Playtimer->isActive());
    form->PlayBut->click();
    QTest::keyClick(target, Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(form->Playtimer->isActive());

    // Ctrl+C hands over to the save-out's copy.
    goTo(9);
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, std::vector<int>{9});

    // Alt+V enters the live view only from idle.
    QTest::keyClick(target, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(form->CaptureMode, window::CaptureModes::View);
    form->StopBut->click();
    EXPECT_EQ(form->CaptureMode, window::CaptureModes::Idle);
}

TEST_F(Playback, TypingInAMarkEditKeepsItsMinusAndSpace) {
    form->MarkinEdit->setFocus();
    QTest::mouseClick(form->MarkinEdit, Qt::LeftButton);
    form->MarkinEdit->clear();
    goTo(5);
    form->MarkinEdit->setFocus();
    QTest::keyClick(form->MarkinEdit, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(form->MarkinEdit, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(form->MarkinEdit->text(), "-7");
    EXPECT_EQ(shownFrame(), 5) << "the pad's minus stepped while typing";
    QTest::keyClick(form->MarkinEdit, Qt::Key_Return);
    EXPECT_EQ(segment().MarkIn, -7);
}

class LongRecording : public RecordingFixture {
    RecordingSetup setup() const override {
        RecordingSetup s;
        s.segmentFrames = 1000;  // with "Center (50%)": frames -499..500
        return s;
    }
};

TEST_F(LongRecording, TheEndsOfTheRecordingHoldAndPlayStopsOrLoopsThere) {
    ASSERT_EQ(first, -499);
    ASSERT_EQ(last, 500);
    form->RewindBtn->click();
    EXPECT_EQ(shownFrame(), -499);
    form->EndBut->click();
    EXPECT_EQ(shownFrame(), 500);
    goTo(-499);
    form->StepBBut->click();
    EXPECT_EQ(cam().CurrentFrame, -499);
    EXPECT_EQ(shownFrame(), -499);

    form->Playratespin->setValue(1000);
    goTo(495);
    form->PlayBut->click();
    EXPECT_EQ(playedFrames(99), (std::vector<int>{496, 497, 498, 499, 500, 500}));
    EXPECT_FALSE(form->Playtimer->isActive());
    goTo(499);
    form->PlayBut->click();
    form->PlayBut->click();
    EXPECT_EQ(playedFrames(3), (std::vector<int>{500, -499, -498}));
}

class TwoCameras : public RecordingFixture {
    RecordingSetup setup() const override {
        RecordingSetup s;
        s.ini = "[global]\nboards=2\n";
        s.cameras = 2;
        return s;
    }
};

TEST_F(TwoCameras, EveryCameraFollowsTheSelectedOneAndShiftMarksThemAll) {
    ASSERT_EQ(segment(1).Recorded, 1);
    // Steps move both cameras; each shows its own frame of the same number.
    form->StepFBut->click();
    EXPECT_EQ(cam(0).CurrentFrame, 1);
    EXPECT_EQ(cam(1).CurrentFrame, 1);
    form->Playratespin->setValue(1000);
    form->PlayBut->click();
    playedFrames(3);
    EXPECT_EQ(cam(0).CurrentFrame, 4);
    EXPECT_EQ(cam(1).CurrentFrame, 4);

    // F1 and F2 select the cameras' rows.
    QTest::keyClick(form->InputGrid, Qt::Key_F1);
    EXPECT_EQ(camera::CurrentCamera(), 0);
    QTest::keyClick(form->InputGrid, Qt::Key_F2);
    EXPECT_EQ(camera::CurrentCamera(), 1);
    QTest::keyClick(form->InputGrid, Qt::Key_F1);
    EXPECT_EQ(camera::CurrentCamera(), 0);

    // Without Shift the mark goes to the focused camera only; with Shift to
    // every camera.
    goTo(-6);
    QTest::mouseClick(form->Markinbut, Qt::LeftButton);
    EXPECT_EQ(segment(0).MarkIn, -6);
    EXPECT_EQ(segment(1).MarkIn, -29);
    goTo(-4);
    QTest::mouseClick(form->Markinbut, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(segment(0).MarkIn, -4);
    EXPECT_EQ(segment(1).MarkIn, -4);
    EXPECT_EQ(cam(1).MarkIn, -4);
    goTo(9);
    QTest::mouseClick(form->Markoutbut, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(segment(0).MarkOut, 9);
    EXPECT_EQ(segment(1).MarkOut, 9);
}

}  // namespace
