/*
 * Checks playback::ShowFrame, which turns a camera's CurrentFrame into a buffer of its segment,
 * wrapping at the segment's ends, and renders that buffer into the main image and, when shown, the
 * full-screen image. Each test has PlaybackFixture store pictures with known capture stamps in
 * chosen buffers (snapInto returns the stamps, looked up by buffer number). It sets the trigger
 * buffer through record, writes camera fields directly and calls ShowFrame. The result is read
 * back from CurrentBuffer, the shown picture's stamp, the log, the overlay or pixel differences
 * against grabberPicture's plain picture.
 */
#include <QLabel>
#include <QRect>

#include "PlaybackFixture.h"
#include "platform/ImageView.h"
#include "playback/FrameDisplay.h"
#include "playback/FullView.h"

using testsupport::grabberPicture;
using testsupport::stampOf;

namespace {

class ShowFrame : public testsupport::PlaybackFixture {};

// Bounding box of the pixels where two pictures differ.
QRect changedArea(const QImage &a, const QImage &b) {
    // A null QRect united with another gives that other rect, so the first differing pixel starts
    // the box and each later one grows it. Identical pictures return a null, empty rect. a's size
    // drives the loops, so b must be at least as large.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(ShowFrame, EachFrameShowsTheBufferThatHoldsItWrappedIntoTheSegment) {
    // F and L are the segment's first and last buffers. Each case expects buffer = trigger +
    // frame, wrapped into F..L. For example, trigger F + 2 and frame -3 give F - 1, which becomes
    // L; trigger L - 1 and frame 2 give L + 1, which becomes F.
    const int F = segment().FirstBuffer, L = segment().LastBuffer;
    // More than ten buffers keep F + 2 and L - 2 apart, so no two cases land on the same buffer by
    // accident.
    ASSERT_GT(L - F, 10);
    // Only these five buffers get known stamps, and every expected buffer in the cases below is
    // one of them.
    const auto stamps = snapInto({F, F + 2, L - 2, L - 1, L});
    const struct {
        int trigger, frame, buffer;
        const char *what;
    } cases[] = {
        {F + 2, 0, F + 2, "frame 0 is the trigger buffer"},
        {F + 2, -2, F, "the first buffer"},
        {F + 2, -3, L, "F - 1 wraps to L"},
        {L - 1, 0, L - 1, "frame 0 near the end"},
        {L - 1, 1, L, "the last buffer"},
        {L - 1, 2, F, "L + 1 wraps to F"},
        {L - 1, -1, L - 2, "before the trigger"},
    };
    for (const auto &c : cases) {
        // Recording again per case moves the trigger buffer, so each case's numbering starts from
        // its own trigger.
        record(c.trigger);
        cam->CurrentFrame = c.frame;
        playback::ShowFrame(*form, 0);
        EXPECT_EQ(cam->CurrentBuffer, c.buffer) << c.what;
        EXPECT_EQ(stampOf(form->Image1->picture()), stamps.at(c.buffer)) << c.what;
    }
}

TEST_F(ShowFrame, LogsTheNumberingAndTheRenderOnlyWhileDbonIsOn) {
    const int F = segment().FirstBuffer, L = segment().LastBuffer;
    record(F + 2);
    cam->CurrentFrame = -3;
    logOn();
    playback::ShowFrame(*form, 0);
    const QString b = QString::number(L);
    // The Current line shows the unwrapped F - 1 before the Adjusted line gives L, and the render
    // names the adjusted buffer. That makes five lines per call.
    EXPECT_EQ(
        logMessages(),
        (QStringList{"Cam1 Showing Frame -3", "Cam1 Trigger Buffer is " + QString::number(F + 2),
                     "Cam1 Current Buffer is " + QString::number(F - 1),
                     "Cam1 Adjusted Buffer is " + b, "Cam1 Render Frame Buffer : " + b}));
    state::Lumoreg().dbon = false;
    playback::ShowFrame(*form, 0);
    // The count is still five, so the call with dbon cleared added no line.
    EXPECT_EQ(logMessages().size(), 5);
}

TEST_F(ShowFrame, FrameInformationLineIsKeptAndWrittenAtTenTen) {
    const int F = segment().FirstBuffer;
    snapInto({F});
    // Trigger F + 25 and frame -25 land on buffer F, the one snapped buffer, so plain below is
    // exactly what is rendered apart from the text.
    record(F + 25);
    cam->CurrentFrame = -25;
    cam->FrameRate = 2000;
    cam->Shutter = 5000;
    cam->Comment.clear();
    const QImage plain = grabberPicture(cam->UnitMask(), F, cam->ImageWidth, cam->ImageHeight);

    state::Lumoreg().Finfo = 1;
    state::Lumoreg().FSIZE = 12;
    playback::ShowFrame(*form, 0);
    const QString gap(8, u' ');
    // Traced: frame -25 is signed and zero-padded to seven digits. -25 / 2000 s = -12.50 ms.
    // Shutter 5000 shows as 1/5000. Each field is followed by the eight-space gap.
    EXPECT_EQ(cam->FrameInfoText, "FRAME : -0000025" + gap + "TIME : -12.50ms " + gap +
                                      "FRAME RATE : 2000" + gap + "SHUTTER : 1/5000" + gap);
    // Only the drawn text changes pixels, so the bounding box of the differences is the
    // information line itself.
    const QRect line = changedArea(form->Image1->picture(), plain);
    EXPECT_EQ(line.topLeft(), QPoint(10, 10));
    EXPECT_GT(line.width(), 400);
    EXPECT_GE(line.height(), 12);
    EXPECT_LE(line.height(), 40);

    state::Lumoreg().Finfo = 0;
    cam->FrameInfoText.clear();
    // FrameInfoText was cleared by hand, so staying empty shows that Finfo 0 builds no text, and
    // the picture matches plain.
    playback::ShowFrame(*form, 0);
    EXPECT_TRUE(cam->FrameInfoText.isEmpty());
    EXPECT_TRUE(changedArea(form->Image1->picture(), plain).isEmpty());
}

TEST_F(ShowFrame, CrossHairIsTwoPixelsWideAtTheCentreOfBothViews) {
    playback::TFullScreenForm full;
    form->FullScreenWindow = &full;
    form->FullScreenImage = full.Fullscreen;
    full.show();
    const int F = segment().FirstBuffer;
    snapInto({F});
    record(F);
    cam->CurrentFrame = 0;
    form->CrossHairOn = true;
    form->CrossHairColor = Qt::red;
    playback::ShowFrame(*form, 0);

    const QImage bare = form->Image1->picture();
    const QImage shown = form->Image1->composedPicture();
    // For 1280 x 1024 the centre lines cover columns 639-640 and rows 511-512. The neighbouring
    // columns 638 and 641 and rows 510 and 513 must still equal the bare picture.
    ASSERT_EQ(shown.size(), QSize(1280, 1024));
    const QColor red(Qt::red);
    for (int at : {100, 900}) {
        EXPECT_EQ(shown.pixelColor(639, at), red);
        EXPECT_EQ(shown.pixelColor(640, at), red);
        EXPECT_EQ(shown.pixel(638, at), bare.pixel(638, at));
        EXPECT_EQ(shown.pixel(641, at), bare.pixel(641, at));
        EXPECT_EQ(shown.pixelColor(at, 511), red);
        EXPECT_EQ(shown.pixelColor(at, 512), red);
        EXPECT_EQ(shown.pixel(at, 510), bare.pixel(at, 510));
        EXPECT_EQ(shown.pixel(at, 513), bare.pixel(at, 513));
    }
    // The cross-hair lives only in the composed overlay; the camera's bitmap at that pixel stays
    // unpainted.
    EXPECT_NE(cam->BitmapCopy().pixelColor(639, 100), red) << "the cross-hair went into the bitmap";
    // The full-screen view shows the same picture, cross-hair included.
    EXPECT_EQ(full.Fullscreen->composedPicture(), shown);

    // Hidden, it is left alone.
    full.hide();
    // A new snap changes the main image's stamp. The hidden full-screen view must keep its old
    // picture and overlay, which the last two checks confirm.
    snapInto({F});
    form->CrossHairOn = false;
    playback::ShowFrame(*form, 0);
    EXPECT_FALSE(form->Image1->hasOverlay());
    EXPECT_TRUE(full.Fullscreen->hasOverlay());
    EXPECT_NE(stampOf(full.Fullscreen->picture()), stampOf(form->Image1->picture()));
    // Cleared before the local window is destroyed at the end of the test, so the form holds no
    // pointer to it.
    form->FullScreenWindow = nullptr;
    form->FullScreenImage = nullptr;
}

TEST_F(ShowFrame, ViewsShareThePixelsAndAPictureInUseIsNeverOverwritten) {
    const int F = segment().FirstBuffer;
    const auto stamps = snapInto({F, F + 1});
    record(F);
    std::vector<std::pair<QImage, quint32>> held;
    for (int i = 0; i < 4; ++i) {
        // i % 2 alternates frames 0 and 1, that is buffers F and F + 1.
        cam->CurrentFrame = i % 2;
        playback::ShowFrame(*form, 0);
        const QImage shown = form->Image1->picture();
        EXPECT_EQ(shown.constBits(), cam->BitmapShared().constBits()) << "copied for the view";
        EXPECT_EQ(stampOf(shown), stamps.at(F + i % 2));
        held.emplace_back(shown, stampOf(shown));
    }
    // Each held QImage shares pixels with the camera's bitmap. Unchanged stamps mean later renders
    // went into other storage rather than the pixels of a picture still held.
    for (const auto &[picture, stamp] : held)
        EXPECT_EQ(stampOf(picture), stamp) << "a later render wrote into a shown picture";
}

TEST_F(ShowFrame, BrightnessAndContrastApplyOnceToEveryRender) {
    const int F = segment().FirstBuffer;
    snapInto({F});
    record(F);
    cam->CurrentFrame = 0;
    state::Lumoreg().Finfo = 0;
    const QImage plain = grabberPicture(cam->UnitMask(), F, cam->ImageWidth, cam->ImageHeight);

    cam->Brightness = 30;
    cam->Contrast = 20;
    playback::ShowFrame(*form, 0);
    // copy() detaches, so `once` cannot change if a later render writes into shared pixels.
    const QImage once = form->Image1->picture().copy();
    EXPECT_NE(once, plain);
    playback::ShowFrame(*form, 0);
    // The same settings twice must give the same picture, so each render starts again from the
    // buffer's pixels.
    EXPECT_EQ(form->Image1->picture(), once) << "the adjustment compounded";

    cam->Brightness = 255;
    cam->Contrast = 0;
    playback::ShowFrame(*form, 0);
    EXPECT_EQ(form->Image1->picture().pixelColor(700, 700), QColor(Qt::white));

    cam->Brightness = 0;
    playback::ShowFrame(*form, 0);
    // Contrast is still 0 from above, so brightness 0 with contrast 0 must leave the picture as
    // plain.
    EXPECT_EQ(form->Image1->picture(), plain);
}

TEST_F(ShowFrame, BufferStatusNamesTheDisplayedBufferWhenItIsShown) {
    const int F = segment().FirstBuffer;
    record(F + 5);
    cam->CurrentFrame = -2;
    form->BuffStatus->setVisible(true);
    // Trigger F + 5 and frame -2 give buffer F + 3.
    playback::ShowFrame(*form, 0);
    EXPECT_TRUE(form->BuffStatus->text().endsWith(" Buffer: " + QString::number(F + 3)))
        << form->BuffStatus->text().toStdString();
    form->BuffStatus->setVisible(false);
    form->BuffStatus->setText("kept");
    // While the label is hidden its text is not touched.
    playback::ShowFrame(*form, 0);
    EXPECT_EQ(form->BuffStatus->text(), "kept");
}

TEST_F(ShowFrame, ASegmentWithoutARecordingShowsItsLastPictureAgain) {
    const int F = segment().FirstBuffer;
    form->SnapBut->click();
    const quint32 snapped = stampOf(form->Image1->picture());
    ASSERT_EQ(cam->CurrentBuffer, F);
    segment().Recorded = 0;
    // With Recorded and TriggerBuffer both 0, CurrentBuffer stays at F, where SnapBut left it, and
    // the snapped picture is shown again.
    segment().TriggerBuffer = 0;  // never recorded: no frame numbering
    cam->CurrentFrame = 0;
    playback::ShowFrame(*form, 0);
    EXPECT_EQ(cam->CurrentBuffer, F);
    EXPECT_EQ(stampOf(form->Image1->picture()), snapped);
}

class ShowFrameTwoCameras : public testsupport::PlaybackFixture {
  protected:
    // The two-board settings give a second slot for the second camera stored below.
    ShowFrameTwoCameras() : PlaybackFixture("[global]\nboards=2\n") {}
    void storeInventory() override { fx.storeInventory({{1, "Left"}, {2, "Right"}}); }
};

TEST_F(ShowFrameTwoCameras, CamerasInTheSlotsUpToTheShownOneAreNumbered) {
    camera::TSonOfLumoCam *second = camera::CameraInSlot(1);
    ASSERT_NE(second, nullptr);
    auto &first = cam->Segments()[0];
    auto &other = second->Segments()[0];
    first.TriggerBuffer = first.FirstBuffer + 10;
    first.Recorded = 1;
    other.TriggerBuffer = other.FirstBuffer + 20;
    other.Recorded = 1;
    cam->CurrentFrame = 1;
    second->CurrentFrame = 2;
    // -1 marks a camera that ShowFrame has not numbered.
    cam->CurrentBuffer = second->CurrentBuffer = -1;

    // Slot 0 numbers only the first camera: trigger + 10 plus frame 1 gives FirstBuffer + 11. Slot
    // 1 also numbers the second camera: + 20 plus frame 2 gives + 22.
    playback::ShowFrame(*form, 0);
    EXPECT_EQ(cam->CurrentBuffer, first.FirstBuffer + 11);
    EXPECT_EQ(second->CurrentBuffer, -1) << "a later slot was numbered";
    playback::ShowFrame(*form, 1);
    EXPECT_EQ(cam->CurrentBuffer, first.FirstBuffer + 11);
    EXPECT_EQ(second->CurrentBuffer, other.FirstBuffer + 22);
}

}  // namespace
