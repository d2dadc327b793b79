// The "Image Trigger" dialog of the Control menu: its messages for a region
// that is empty or outside the camera's window, the region taken from the
// area selected on the picture, and what OK and Cancel keep.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QToolButton>

#include "RecordFixture.h"
#include "acquisition/ImgTrig.h"
#include "platform/DialogRunner.h"
#include "tools/ToolEntryPoints.h"

using acquisition::TImageTriggerForm;
using testsupport::MessageRecorder;
using testsupport::RecordFixture;

namespace {

// Region corners in the order the dialog's Left, Top, Right and Bottom spin boxes take them; fill
// writes them there.
struct Region {
    int l, t, r, b;
};

// Sets all six spin boxes before each OK click, so every attempt is judged on its own values and
// not on those left by the previous one.
void fill(TImageTriggerForm &f, const Region &g, int level, int area) {
    f.LeftSpin->setValue(g.l);
    f.TopSpin->setValue(g.t);
    f.RightSpin->setValue(g.r);
    f.BottomSpin->setValue(g.b);
    f.LevelSpin->setValue(level);
    f.AreaSpin->setValue(area);
}

// Routes the next dialog to `answer` instead of running it, opens it from the Control menu action,
// then removes the runner again.
void openDialog(shell::TMasterForm &form, const std::function<int(TImageTriggerForm &)> &answer) {
    platform::SetDialogRunner(
        [&](QDialog &d) { return answer(dynamic_cast<TImageTriggerForm &>(d)); });
    auto *action = form.findChild<QAction *>("ImageTrigger1");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Image Trigger...");
    action->trigger();
    // The runner holds `answer` by reference, so it is reset before `answer` can go out of scope.
    platform::SetDialogRunner({});
}

TEST(ImageTriggerDialog, RefusesEmptyRegionsAndRegionsOutsideTheWindow) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("DFPS", 2000);  // the window is the sensor's middle 256 rows
    fx.setInt("DSHUT", 2000);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    // Drops the messages raised while starting, so only the dialog's own messages are counted.
    boxes.boxes.clear();

    // The attempts are tried in order. The first has zero width (left = right = 800) and the
    // second has top 620 below bottom 400. The third lies wholly below row 639. The fourth starts
    // at row 383, one row above the window's 384. Only the last is accepted.
    const struct {
        Region region;
        const char *says;  // the start of the message; "" when accepted
    } attempts[] = {
        {{800, 400, 800, 620}, "The image trigger region is empty"},
        {{800, 620, 1100, 400}, "The image trigger region is empty"},
        {{800, 700, 1100, 950},
         "The image trigger region (left 800, top 700, right 1100, bottom 950) is outside the "
         "camera's window: it must lie within columns 0 to 1279 and rows 384 to 639"},
        {{0, 383, 100, 500}, "The image trigger region (left 0, top 383"},
        {{800, 400, 1100, 620}, ""},
    };
    // Stays -1 if the dialog never reaches `answer`, so that case fails the check below.
    int result = -1;
    openDialog(form, [&](TImageTriggerForm &f) {
        EXPECT_EQ(f.WindowLabel->text(), "Camera window: columns 0 to 1279, rows 384 to 639");
        EXPECT_FALSE(f.ImgTrigCB->isChecked());
        f.ImgTrigCB->setChecked(true);
        // A refused OK leaves the same dialog open, so every attempt runs on one dialog. The last,
        // accepted attempt closes it.
        for (const auto &a : attempts) {
            boxes.boxes.clear();
            fill(f, a.region, 40, 7);
            f.OKBut->click();
            // An empty expected message marks the attempt that must be accepted without any
            // message box.
            if (*a.says) {
                EXPECT_NE(f.result(), QDialog::Accepted) << a.says;
                EXPECT_FALSE(state::Lumoreg().ImgTrig) << "stored although refused";
                EXPECT_EQ(boxes.boxes.size(), 1u) << a.says;
                if (!boxes.boxes.empty()) {
                    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error);
                    EXPECT_TRUE(boxes.boxes[0].second.startsWith(a.says))
                        << boxes.boxes[0].second.toStdString();
                }
            } else {
                EXPECT_TRUE(boxes.boxes.empty());
            }
        }
        // The dialog's result after the accepted last attempt, checked once openDialog has
        // returned.
        return result = f.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const state::TLumoregistry &r = state::Lumoreg();
    EXPECT_TRUE(r.ImgTrig);
    // The stored values are those of the last attempt: region 800, 400, 1100, 620, level 40 and
    // area 7.
    EXPECT_EQ(r.ImgTrigLeft, 800);
    EXPECT_EQ(r.ImgTrigBottom, 620);
    EXPECT_EQ(r.ImgTrigLevel, 40);
    EXPECT_EQ(r.ImgTrigArea, 7);
    // Written to the settings store at once.
    EXPECT_EQ(fx.stored("ImgTrig")->dword, 1u);
    EXPECT_EQ(fx.stored("ImgTrigTop")->dword, 400u);
    EXPECT_EQ(fx.stored("ImgTrigArea")->dword, 7u);
    form.FormClose();
}

TEST(ImageTriggerDialog, TakesTheSelectedAreaAndCancelKeepsTheSettings) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    // A copy taken before either dialog opens, so the checks after Cancel compare against the
    // untouched settings.
    const state::TLumoregistry before = state::Lumoreg();

    openDialog(form, [&](TImageTriggerForm &f) {
        EXPECT_FALSE(f.FromSelectionBut->isEnabled()) << "no area selected yet";
        EXPECT_EQ(f.LeftSpin->value(), before.ImgTrigLeft);
        // With nothing stored yet, the dialog is expected to show level 32.
        EXPECT_EQ(f.LevelSpin->value(), 32);
        return QDialog::Rejected;
    });

    // An area selected with the image tools at 100 %.
    form.Image1->setZoom(1.0);
    form.Image1->setScrollPosition({0, 0});
    form.SelectAOISpeed->click();
    QWidget *surface = form.Image1->viewport();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), surface->mapToGlobal(QPointF(at)), b, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &e);
    };
    // The drag runs from the bottom-right (300, 200) to the top-left (120, 60). The selection is
    // still expected as left 120, top 60, right 300, bottom 200.
    send(QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {120, 60}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {120, 60}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(tools::SelectedAoi(form), (tools::PixelRect{120, 60, 300, 200}));

    openDialog(form, [&](TImageTriggerForm &f) {
        EXPECT_TRUE(f.FromSelectionBut->isEnabled());
        // Copies the selected area into the region's spin boxes, which Values() then reads back.
        f.FromSelectionBut->click();
        EXPECT_EQ(f.Values().Left, 120);
        EXPECT_EQ(f.Values().Top, 60);
        EXPECT_EQ(f.Values().Right, 300);
        EXPECT_EQ(f.Values().Bottom, 200);
        f.ImgTrigCB->setChecked(true);
        // Cancel follows both a changed checkbox and a changed region; the checks below expect
        // neither to be stored.
        f.CancelBut->click();
        return f.result();
    });
    EXPECT_EQ(state::Lumoreg().ImgTrig, before.ImgTrig);
    EXPECT_EQ(state::Lumoreg().ImgTrigLeft, before.ImgTrigLeft);
    EXPECT_EQ(state::Lumoreg().ImgTrigRight, before.ImgTrigRight);
    // Neither opening the dialog nor cancelling it may raise a message.
    EXPECT_TRUE(boxes.texts().empty());
    form.FormClose();
}

}  // namespace
