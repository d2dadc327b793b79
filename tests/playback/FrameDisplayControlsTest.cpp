/*
 * Tests the master form's frame display controls with one recorded frame loaded: the zoom buttons
 * and menu, the brightness and contrast spins, the post-record white balance and gamma combos, and
 * the painters drawn over Image1. Spin changes take effect only when the single-shot 300 ms Timer1
 * fires, so those tests call waitForTimer1 before checking the camera, the render log or the
 * message boxes. Message boxes are collected in boxes rather than shown.
 */
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "AccessibleText.h"
#include "PlaybackFixture.h"
#include "platform/ImageView.h"
#include "platform/Pause.h"
#include "playback/ImagePainters.h"
#include "window/CameraList.h"

using testsupport::MessageRecorder;

namespace {

// Processes events until Timer1 has fired (or a generous limit passed).
void waitForTimer1(shell::TMasterForm &form) {
    // The loop waits until Timer1 stops, for at most 5 s. One more pass afterwards lets the events
    // queued by its timeout run.
    QElapsedTimer waited;
    waited.start();
    while (form.Timer1->isActive() && waited.elapsed() < 5000)
        platform::ProcessEvents();
    platform::ProcessEvents();
}

// The count is of log lines that contain the render message anywhere.
int renders(const QStringList &log) {
    return static_cast<int>(log.filter("Render Frame Buffer").size());
}

// Mean of one channel over a grid of the picture.
double channelMean(const QImage &img, int (*channel)(QRgb)) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height(); y += 16)
        for (int x = 0; x < img.width(); x += 16, ++n)
            sum += channel(img.pixel(x, y));
    return sum / n;
}

class FrameDisplayControls : public testsupport::PlaybackFixture {
  protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        // If the base SetUp failed fatally, the form and camera are not touched.
        if (HasFatalFailure())
            return;
        // The segment's first buffer is snapped, recorded and made frame 0, so renders have a
        // picture to draw.
        const int F = segment().FirstBuffer;
        snapInto({F});
        record(F);
        cam->CurrentFrame = 0;
    }
    // Making this row current puts the form into review of an AVI file.
    QTreeWidgetItem *addVideoRow() {
        return window::AddCameraListRow(form->InputGrid, "clip.avi", "AVI", "File", "", "", "");
    }
};

// Each control must sit in its group box, carry its accessible name and be enabled.
TEST_F(FrameDisplayControls, ControlsAreNamedInTheirGroups) {
    const struct {
        const char *name;
        QGroupBox *group;
        const char *accessible;
    } controls[] = {
        {"ZoomInBut", form->ZoomGB, "Zoom In"},
        {"ZoomOutBut", form->ZoomGB, "Zoom Out"},
        {"NoZoomBut", form->ZoomGB, "Reset Zoom"},
        {"BrightSpin", form->ImgQuality, "Brightness"},
        {"ContrastSpin", form->ImgQuality, "Contrast"},
        {"PostRecWB", form->ImgQuality, "Post record white balance"},
        {"PostGammaCombo", form->ImgQuality, "Post record gamma"},
    };
    for (const auto &c : controls) {
        auto *w = form->findChild<QWidget *>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(c.group->isAncestorOf(w)) << c.name;
        EXPECT_EQ(w->accessibleName(), c.accessible) << c.name;
        EXPECT_TRUE(w->isEnabled()) << c.name;
    }
    // The zoom label is heard as the zoom it shows, with its caption.
    EXPECT_TRUE(form->ZoomLabel->text().endsWith('%'));
    EXPECT_EQ(testsupport::SpokenName(form->ZoomLabel), form->ZoomLabel->text());
    EXPECT_EQ(testsupport::SpokenDescription(form->ZoomLabel), "Zoom");
    EXPECT_TRUE(form->ZoomGB->isAncestorOf(form->ZoomLabel));
    // Both spins start at 0. Brightness spans -255 to 255 and contrast spans -125 to 125.
    EXPECT_EQ(form->BrightSpin->minimum(), -255);
    EXPECT_EQ(form->BrightSpin->maximum(), 255);
    EXPECT_EQ(form->ContrastSpin->minimum(), -125);
    EXPECT_EQ(form->ContrastSpin->maximum(), 125);
    EXPECT_EQ(form->BrightSpin->value(), 0);
    EXPECT_EQ(form->ContrastSpin->value(), 0);
    EXPECT_EQ(form->ZoomIn1->text(), "Zoom In");
    EXPECT_EQ(form->ZoomOut1->text(), "Zoom Out");
    EXPECT_TRUE(form->Timer1->isSingleShot());
    EXPECT_EQ(form->Timer1->interval(), 300);
}

TEST_F(FrameDisplayControls, ZoomButtonsAndMenuStepTheViewAndTheCamera) {
    // At connection, the label shows the camera's fitted zoom as a rounded percentage.
    EXPECT_EQ(form->ZoomLabel->text(),
              QString::number(qRound(100 * cam->Zoom)) + "%");  // fitted at connection
    form->NoZoomBut->click();
    EXPECT_EQ(form->ZoomLabel->text(), "100%");  // one format for every zoom
    EXPECT_EQ(form->Image1->zoom(), 1.0);
    EXPECT_EQ(form->Image1->scrollPosition(), QPoint(0, 0));
    EXPECT_EQ(cam->Zoom, 1.0);

    // Each step is 10 points, so ten clicks from 100% reach 200%.
    for (int i = 0; i < 10; ++i)
        form->ZoomInBut->click();
    EXPECT_EQ(form->ZoomLabel->text(), "200%");
    EXPECT_EQ(form->Image1->zoom(), 2.0);
    EXPECT_EQ(cam->Zoom, 2.0);

    form->ZoomOut1->trigger();
    EXPECT_EQ(form->ZoomLabel->text(), "190%");
    form->ZoomIn1->trigger();
    EXPECT_EQ(form->ZoomLabel->text(), "200%");
    // The menu action goes through the button, so disabling the button also silences the menu.
    form->ZoomInBut->setEnabled(false);
    form->ZoomIn1->trigger();
    EXPECT_EQ(form->ZoomLabel->text(), "200%") << "the menu pressed a disabled button";
    form->ZoomInBut->setEnabled(true);

    // Thirty steps down from 200% stop at 10%, which shows a lower limit of 10%.
    for (int i = 0; i < 30; ++i)
        form->ZoomOutBut->click();
    EXPECT_EQ(form->ZoomLabel->text(), "10%");
    EXPECT_NEAR(form->Image1->zoom(), 0.1, 1e-12);

    // Reviewing a video, the camera keeps its zoom.
    form->InputGrid->setCurrentItem(addVideoRow());
    // During video review, the view zooms from 10% to 20% but cam->Zoom keeps 0.1.
    form->ZoomInBut->click();
    EXPECT_EQ(form->ZoomLabel->text(), "20%");
    EXPECT_NEAR(cam->Zoom, 0.1, 1e-12);
}

TEST_F(FrameDisplayControls, FiveSpinChangesWithin300MsRenderOnceWithTheLastValues) {
    // All five changes must land within one Timer1 interval, so exactly one render is expected,
    // with the last values.
    logOn();
    QElapsedTimer burst;
    burst.start();
    for (int v : {5, 10, 15, 20})
        form->BrightSpin->setValue(v);
    form->ContrastSpin->setValue(-30);
    ASSERT_LT(burst.elapsed(), 300);
    platform::ProcessEvents();
    EXPECT_EQ(renders(logMessages()), 0) << "rendered before the burst ended";
    // Nothing reaches the camera until Timer1 fires.
    EXPECT_EQ(cam->Brightness, 0);

    waitForTimer1(*form);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(renders(logMessages()), 1);
    EXPECT_EQ(cam->Brightness, 20);
    EXPECT_EQ(cam->Contrast, -30);
    // A camera that takes the change shows no message box.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FrameDisplayControls, SpinsTellWhyNothingChangesInVideoReviewOrWithoutACamera) {
    // During AVI review, the spin change is refused with a message and the camera is left
    // unchanged.
    form->InputGrid->setCurrentItem(addVideoRow());
    form->BrightSpin->setValue(40);
    waitForTimer1(*form);
    EXPECT_FALSE(form->Timer1->isActive());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Information);
    EXPECT_EQ(boxes.boxes[0].second, "Option not avaiable with AVI review.");
    EXPECT_EQ(cam->Brightness, 0);

    boxes.boxes.clear();
    form->InputGrid->setCurrentItem(form->InputGrid->topLevelItem(0));
    // Camera slot 3 has no connection, so the contrast change is refused with a message.
    camera::CurrentCamera() = 3;  // a slot without a camera
    form->ContrastSpin->setValue(12);
    waitForTimer1(*form);
    EXPECT_FALSE(form->Timer1->isActive());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Information);
    EXPECT_EQ(boxes.boxes[0].second, "Selected camera is not connected.");
    EXPECT_EQ(cam->Contrast, 0);
}

TEST_F(FrameDisplayControls, PostRecordWhiteBalanceRendersTheFrameAndMovesTheRecordList) {
    // Qt's activated signal comes only from user choices, not from setCurrentIndex, so the test
    // emits it by hand.
    auto choose = [this](int index) {
        form->PostRecWB->setCurrentIndex(index);
        emit form->PostRecWB->activated(index);
    };
    auto blueOverRed = [this] {
        const QImage img = form->Image1->picture();
        return channelMean(img, qBlue) / channelMean(img, qRed);
    };
    choose(0);
    // The blue-to-red ratio with white balance off is the baseline. Tungsten must raise it by more
    // than 20%.
    const double off = blueOverRed();
    choose(1);  // Tungsten lifts blue against red
    EXPECT_EQ(cam->WhiteBalance, 1);
    EXPECT_EQ(form->WBCombo->currentIndex(), 1);
    EXPECT_GT(blueOverRed(), off * 1.2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->WBItems[i]->isChecked(), i == 1) << i;
    // Index 4 has no menu item, so every white balance item is unchecked.
    choose(4);  // User Defined has no menu item
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(form->WBItems[i]->isChecked()) << i;
}

TEST_F(FrameDisplayControls, PostRecordGammaRendersTheFrameWithIt) {
    auto choose = [this](int index) {
        form->PostGammaCombo->setCurrentIndex(index);
        emit form->PostGammaCombo->activated(index);
    };
    choose(0);
    EXPECT_EQ(cam->Gamma, 1.0);
    const double linear = channelMean(form->Image1->picture(), qGreen);
    // The record list's gamma is set to index 1 before the post-record one. The menu must then
    // follow index 1, while the camera takes 2.2 from the post-record choice.
    form->PreGammaCombo->setCurrentIndex(1);
    choose(3);
    EXPECT_EQ(cam->Gamma, 2.2);
    EXPECT_GT(channelMean(form->Image1->picture(), qGreen), linear + 10);
    // The menu follows the record list, not the post-record one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->GammaItems[i]->isChecked(), i == 1) << i;
}

TEST_F(FrameDisplayControls, RegisteredPaintersDrawOverTheImageWhileCamerasAreListed) {
    int painted = 0;
    // Grabbing the viewport paints it, which must call the painter and leave its green square at
    // the top left.
    playback::AddImage1Painter(*form, [&painted](QPainter &p) {
        ++painted;
        p.fillRect(0, 0, 8, 8, Qt::green);
    });
    const QImage withCameras = form->Image1->viewport()->grab().toImage();
    EXPECT_GT(painted, 0);
    EXPECT_EQ(withCameras.pixelColor(4, 4), QColor(Qt::green));

    painted = 0;
    // With no cameras counted, grabbing again must not call the painter.
    state::State().CameraCount = 0;
    form->Image1->viewport()->grab();
    EXPECT_EQ(painted, 0);
}

}  // namespace
