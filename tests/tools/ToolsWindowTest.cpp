// The mouse tools on the main window's real image view with a connected
// simulated camera: the position of a click at any zoom and origin, the
// rubber band and its preview, white-balance picking, calibration,
// measuring, the grid, the cross-hair and the reticle with its file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ToolsFixture.h"
#include "tools/Calibrate.h"
#include "tools/MeasureTools.h"
#include "tools/ReticleTool.h"
#include "tools/ToolControls.h"
#include "tools/ToolEntryPoints.h"
#include "window/CameraList.h"

using testsupport::MessageRecorder;
using testsupport::ToolsFixture;

namespace {

// Reads the file as UTF-8, expects any text to end in CRLF, and splits on CRLF with empty parts
// dropped. A file that cannot be opened gives an empty list, so callers see a missing file and an
// empty file alike.
QStringList fileLines(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n"));
    return text.split("\r\n", Qt::SkipEmptyParts);
}

// Compares a grabbed pixel with a colour per channel, with each difference below 8 and alpha
// ignored. For example, qRgb(250, 255, 5) is near yellow (255, 255, 0) because no channel differs
// by more than 5.
bool near(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) < 8 && std::abs(qGreen(a) - b.green()) < 8 &&
           std::abs(qBlue(a) - b.blue()) < 8;
}

// Adds nothing to the fixture; it gives these window tests their own suite name.
class ToolsWindow : public ToolsFixture {};

// Each entry pairs a widget's object name with the group box that must contain it and the
// accessible name it must carry.
TEST_F(ToolsWindow, ControlsAreNamedAndReachableInTheirGroups) {
    const struct {
        const char *name;
        QWidget *group;
        const char *accessible;
    } controls[] = {
        {"MeasuringSpeed", form->ZoomGB, "Measure"},
        {"CalibrateSpeed", form->ZoomGB, "Calibrate"},
        {"ReticleSpeed", form->ZoomGB, "Reticle"},
        {"XlocStatic", form->ZoomGB, "X position"},
        {"CalibrateSpeed2", form->Calibrate, "Calibrate"},
        {"CalStatic", form->Calibrate, "Calibration"},
        {"MeasuringSpeed2", form->MeasureGB, "Measure"},
        {"MTcrossColour", form->MeasureGB, "Marker Color"},
        {"GridOnSpeed", form->GridGroup, "Grid On"},
        {"FreqSpin", form->GridGroup, "Grid Frequency"},
        {"rotategridspin", form->GridGroup, "Grid Rotation"},
        {"SetPolarCentreSpeed", form->GridGroup, "Set Grid Centre"},
        {"GRColour", form->GridGroup, "Grid Color"},
        {"SpeedButton1", form->Measure, "Cross Hair On Screen"},
        {"CRColour", form->Measure, "Cross-Hair Color"},
        {"MeasurereticleSPeed", form->Measure, "Reticle"},
        {"RetNumP", form->Measure, "Number of Reticle Points"},
        {"RetBurnCB", form->Measure, "Burn Onto Images"},
        {"RetClear", form->Measure, "Clear points"},
        {"RetWrite", form->Measure, "Write Out Reticle File"},
        {"RetReset", form->Measure, "Reset Reticle"},
        {"RColour", form->Measure, "Reticle Color"},
        {"TLLAb", form->AOIGroup, "Top left of the selected area"},
        {"PixelPeakbtn", form->PixPeakGB, "Pixel Peak"},
        {"PPGridSize", form->PixPeakGB, "Area Size"},
        {"RCDis", form->PixValGB, "Display Options For All Tools"},
        {"PixelRCpick", form->PixValGB, "Pick Pixel"},
        {"PixelOTCancelBut", form->PixValGB, "Cancel"},
        {"AOTor", form->PixValGB, "Average Value Of"},
    };
    // findChild searches the whole form, and isAncestorOf then accepts the widget at any depth
    // inside its group. ASSERT stops at the first missing name because the later checks would use
    // a null widget.
    for (const auto &c : controls) {
        auto *w = form->findChild<QWidget *>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(c.group->isAncestorOf(w)) << c.name;
        EXPECT_EQ(w->accessibleName(), c.accessible) << c.name;
    }
    // These are the starting values the window must show before any tool is used: the third grid
    // type, the fifth display option, an uncalibrated scale in pixels, frequency 10, the second
    // area size checked and Cancel disabled.
    EXPECT_EQ(form->GridTypeButtons[2]->text(), "X and Y");
    EXPECT_EQ(form->RCDis->itemText(4), "Intensity 2 RGB Formula");
    EXPECT_EQ(form->CalStatic->text(), "1 Pixel = 1 Pixel");
    EXPECT_EQ(form->frequnitlab->text(), "Pixels");
    EXPECT_EQ(form->FreqSpin->text(), "10");
    EXPECT_TRUE(form->PPGridSizeButtons[1]->isChecked());
    EXPECT_FALSE(form->PixelOTCancelBut->isEnabled());
}

// At zoom 2 with origin (100, 50), the view point (10, 10) maps to column 100 + 10/2 = 105 and row
// 50 + 10/2 = 55. Moving to x = 11 gives 100 + 5.5, so the X label keeps the half pixel.
TEST_F(ToolsWindow, AClickAtZoomTwoFromOriginHundredFiftyIsPixel105And55InEveryTool) {
    showAt(2.0, {100, 50});
    moveFree({10, 10});
    EXPECT_EQ(form->XlocStatic->text(), "105");
    EXPECT_EQ(form->YlocStatic->text(), "55");
    moveFree({11, 10});
    EXPECT_EQ(form->XlocStatic->text(), "105.5");

    // Setting the grid centre takes a single click. It shows a cross cursor, takes the next click
    // as the centre, then unchecks itself and restores the arrow.
    form->SetPolarCentreSpeed->click();
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    click({10, 10});
    EXPECT_EQ(tools::BurnInGrid(*form).Centre, QPoint(105, 55));
    EXPECT_FALSE(form->SetPolarCentreSpeed->isChecked());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);

    // savePath answers the save dialog that the reticle mode opens. With two points per frame,
    // this one click fills only P1 of row 0 at the current frame.
    savePath = fx.dir.filePath("click.csv");
    form->RetNumP->setValue(2);
    form->MeasurereticleSPeed->click();
    click({10, 10});
    EXPECT_EQ(tools->Reticle().Table().RowPoints(0)[0],
              (tools::ReticlePoint{cam->CurrentFrame, 105, 55, "P1"}));
    // Reset ends the reticle mode and drops its table, so the white-balance click that follows
    // reaches that tool alone.
    form->RetReset->click();

    // The pixel is read from the shared bitmap before the click. The pick copies its three
    // channels into the user white balance, sets index 4 in both combos and on the camera, turns
    // itself off and shows no box.
    form->WBSpeed1->click();
    ASSERT_TRUE(tools::WhiteBalancePickOn(*form));
    const QRgb seen = cam->BitmapShared().pixel(105, 55);
    click({10, 10});
    EXPECT_EQ(cam->UserWbRed, qRed(seen));
    EXPECT_EQ(cam->UserWbGreen, qGreen(seen));
    EXPECT_EQ(cam->UserWbBlue, qBlue(seen));
    EXPECT_EQ(form->WBCombo->currentIndex(), 4);
    EXPECT_EQ(form->PostRecWB->currentIndex(), 4);
    EXPECT_EQ(cam->WhiteBalance, 4);
    EXPECT_FALSE(tools::WhiteBalancePickOn(*form));
    EXPECT_TRUE(shown().empty());
}

TEST_F(ToolsWindow, WhiteBalancePickBesideThePictureWaitsForAClickOnIt) {
    // The picture is 1280 x 1024, so at zoom 0.2 it fills 256 x 205 of the view. The click at
    // (400, 300) falls outside it, so the pick stays on and the values of 7 and white balance 0
    // are untouched.
    showAt(0.2, {0, 0});  // the picture covers 256 x 205 of the view
    // The second white-balance button checks the first one as well.
    form->WBspeed2->click();
    ASSERT_TRUE(form->WBSpeed1->isChecked());
    cam->UserWbRed = cam->UserWbGreen = cam->UserWbBlue = 7;
    click({400, 300});
    EXPECT_TRUE(tools::WhiteBalancePickOn(*form));
    EXPECT_EQ(cam->UserWbRed, 7);
    EXPECT_EQ(cam->WhiteBalance, 0);

    // A video row selected: the pick asks for a camera.
    QTreeWidgetItem *video =
        window::AddCameraListRow(form->InputGrid, "clip.avi", "AVI", "File", "", "", "");
    // With a video row current, even a click inside the picture only asks for a camera and leaves
    // the white balance as it was.
    form->InputGrid->setCurrentItem(video);
    click({10, 10});
    EXPECT_EQ(shown(), QStringList{"Please select a camera."});
    EXPECT_EQ(cam->UserWbRed, 7);
}

// Set AOI stays disabled until a rectangle has been dragged.
TEST_F(ToolsWindow, RubberBandIsTheSameBothWaysClippedAndPreviewedOnThePicture) {
    QPushButton &setAoi = *form->SetAOIButton;
    ASSERT_FALSE(setAoi.isEnabled());
    showAt(1.0, {0, 0});
    form->SelectAOISpeed->click();
    EXPECT_TRUE(tools::AoiSelectionOn(*form));
    const QImage before = cam->BitmapShared().copy();

    // Dragging from bottom-right to top-left gives the same rectangle as the opposite drag below.
    // The labels put the row first, so "TL : 50,100" is row 50, column 100.
    drag({300, 200}, {100, 50});
    EXPECT_EQ(tools::SelectedAoi(*form), (tools::PixelRect{100, 50, 300, 200}));
    EXPECT_EQ(form->TLLAb->text(), "TL : 50,100");
    EXPECT_EQ(form->BRLAb->text(), "BR : 200,300");
    EXPECT_TRUE(setAoi.isEnabled());
    // Inside the rectangle the preview keeps the picture's pixel. Outside it keeps only the red
    // channel. Column 300 already counts as outside, so the right edge is exclusive.
    const QImage preview = view->picture();
    EXPECT_EQ(preview.pixel(150, 100), before.pixel(150, 100));
    EXPECT_EQ(preview.pixel(20, 20), qRgb(qRed(before.pixel(20, 20)), 0, 0));
    EXPECT_EQ(preview.pixel(300, 100), qRgb(qRed(before.pixel(300, 100)), 0, 0));

    drag({100, 50}, {300, 200});
    EXPECT_EQ(tools::SelectedAoi(*form), (tools::PixelRect{100, 50, 300, 200}));

    // Dragged past the picture's corner at a small zoom: clipped to it.
    showAt(0.25, {0, 0});
    // At zoom 0.25, the view point (40, 20) maps to image (160, 80) and (500, 400) maps to (2000,
    // 1600). The latter is clipped to the picture's 1280 x 1024.
    drag({40, 20}, {500, 400});
    EXPECT_EQ(tools::SelectedAoi(*form), (tools::PixelRect{160, 80, 1280, 1024}));
    // Turning the tool off disables Set AOI, returns the plain picture and restores the arrow
    // cursor.
    form->SelectAOISpeed->click();
    EXPECT_FALSE(tools::AoiSelectionOn(*form));
    EXPECT_FALSE(setAoi.isEnabled());
    EXPECT_EQ(view->picture(), cam->BitmapShared()) << "the preview gives way to the picture";
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// TearDown reconnects the camera, so setting Connected to false here affects only this test.
TEST_F(ToolsWindow, ReticleAndMeasureOnWithTheCameraNotConnectedOnlyDrawTheMarker) {
    showAt(1.0, {0, 0});
    savePath = fx.dir.filePath("marks.csv");
    form->MeasurereticleSPeed->click();
    form->MeasuringSpeed2->click();
    // ASSERT is used because every later check assumes both modes are on.
    ASSERT_TRUE(tools->Modes().Reticle);
    ASSERT_TRUE(tools->Modes().Measure);
    form->Measurestatic->setText("before");
    cam->Connected = false;

    // With the camera disconnected, the press only draws the cross marker. Pixels 3 to the right
    // of it and 3 above it are yellow, while the label, the reticle table and the span of a
    // measure line stay unchanged.
    press({200, 150});
    moveHeld({260, 150});
    release({260, 150});
    EXPECT_EQ(form->Measurestatic->text(), "before");
    EXPECT_EQ(tools->Reticle().Table().RowPoints(0)[0], tools::ReticlePoint{});
    const QImage seen = surface();
    EXPECT_TRUE(near(seen.pixel(203, 150), Qt::yellow)) << std::hex << seen.pixel(203, 150);
    EXPECT_TRUE(near(seen.pixel(200, 147), Qt::yellow));
    EXPECT_FALSE(near(seen.pixel(230, 150), Qt::yellow) && near(seen.pixel(250, 150), Qt::yellow))
        << "a measure line was drawn";
}

TEST_F(ToolsWindow, CalibrationOfFiftyPixelsAsTwentyFiveMillimetresThenAMeasure) {
    showAt(1.0, {0, 0});
    // The second calibrate button checks its twin, shows the status prompt and switches the side
    // tabs to the Measure page.
    form->CalibrateSpeed2->click();
    EXPECT_TRUE(form->CalibrateSpeed->isChecked());
    EXPECT_TRUE(form->CalStatus->isVisibleTo(form.get()));
    EXPECT_EQ(form->CalStatus->text(), "Click the First Calibration point");
    EXPECT_EQ(form->SidePC->currentWidget(), form->Measure);

    QString shownScale, afterUnitChange;
    // The clicks at (10, 10) and (40, 50) are 30 and 40 apart, a distance of 50. Entering 25 mm
    // therefore gives 25/50 = 0.5 per pixel. Switching to cm only relabels the same 0.5, and mm is
    // restored before BitBtn1Click accepts.
    onDialog = [&](QDialog &d) {
        auto &cal = dynamic_cast<tools::TCalform &>(d);
        EXPECT_EQ(cal.windowTitle(), "Calibration");
        EXPECT_EQ(cal.calST->text(), "1 pixel = 1.00000000 Pixels");
        cal.caldisUcombo->setCurrentIndex(cal.caldisUcombo->findText("mm"));
        cal.caldisUcomboChange();
        cal.CaldistEdit->setText("25");
        shownScale = cal.calST->text();
        cal.caldisUcombo->setCurrentIndex(cal.caldisUcombo->findText("cm"));
        cal.caldisUcomboChange();
        afterUnitChange = cal.calST->text();
        cal.caldisUcombo->setCurrentIndex(cal.caldisUcombo->findText("mm"));
        cal.caldisUcomboChange();
        cal.BitBtn1Click();
        return cal.result();
    };
    // The first click asks for the second point. The second click opens the dialog through the
    // fixture's dialog runner, which hands it to onDialog.
    click({10, 10});
    EXPECT_EQ(form->CalStatus->text(), "Click the Second Calibration point");
    click({40, 50});
    EXPECT_EQ(shownScale, "1 pixel = 0.50000000 mm");
    EXPECT_EQ(afterUnitChange, "1 pixel = 0.50000000 cm");
    // Once accepted, the scale reaches the side label and the grid unit label, every calibrate
    // toggle clears, the prompt hides and the pixel distance of 50 is kept.
    EXPECT_EQ(form->CalStatic->text(), "1 pixel = 0.50000000 mm");
    EXPECT_EQ(form->frequnitlab->text(), "mm");
    EXPECT_FALSE(form->CalibrateSpeed2->isChecked());
    EXPECT_FALSE(form->CalibrateSpeed->isChecked());
    EXPECT_FALSE(tools->Modes().Calibrate);
    EXPECT_FALSE(form->CalStatus->isVisibleTo(form.get()));
    EXPECT_FLOAT_EQ(tools->Measuring().PixelDistanceOfCalibration(), 50.0f);

    form->MeasuringSpeed->click();
    EXPECT_TRUE(form->MeasuringSpeed2->isChecked());
    // A 20-pixel drag at zoom 1 is 20 image pixels × 0.5 = 10 mm. The line is yellow while the
    // button is held and erased on release, but the label keeps the value.
    press({100, 100});
    moveHeld({100, 120});
    EXPECT_EQ(form->Measurestatic->text(), "10.0000 mm");
    EXPECT_TRUE(near(surface().pixel(100, 110), Qt::yellow));
    release({100, 120});
    EXPECT_EQ(form->Measurestatic->text(), "10.0000 mm");
    EXPECT_FALSE(near(surface().pixel(100, 110), Qt::yellow));
    EXPECT_TRUE(shown().empty());
}

TEST_F(ToolsWindow, CalibrationDialogRefusesWhatCannotGiveAScale) {
    {
        // Both clicks on one point: no distance to divide by.
        tools::TCalform same(nullptr, 1.0f, "Pixels", 0.0f);
        // With a pixel distance of 0, entering 25 gives no scale, so the dialog is rejected and
        // Scale stays 1. This short-lived dialog produces the error text twice.
        same.CaldistEdit->setText("25");
        same.BitBtn1Click();
        EXPECT_EQ(same.result(), QDialog::Rejected);
        EXPECT_EQ(same.Scale(), 1.0f);
    }
    EXPECT_EQ(shown(), (QStringList{"Invalid Value for Calibration Distance : Must be a number",
                                    "Invalid Value for Calibration Distance : Must be a number"}));
    // Clearing the recorder lets the next dialog's boxes be counted from index 0.
    boxes->boxes.clear();

    tools::TCalform cal(nullptr, 0.5f, "mm", 50.0f);
    EXPECT_EQ(cal.caldisUcombo->currentText(), "mm");
    // The empty field, the "12a" attempt and the click after "0" produce four boxes in all. The
    // bad text empties the field, and typing "0" alone shows no box and leaves Scale at 0.5.
    cal.BitBtn1Click();
    cal.CaldistEdit->setText("12a");
    cal.BitBtn1Click();
    EXPECT_EQ(cal.CaldistEdit->text(), "");
    cal.CaldistEdit->setText("0");  // on the way to 0.5: no box, no scale of 0
    EXPECT_EQ(cal.Scale(), 0.5f);
    cal.BitBtn1Click();
    EXPECT_EQ(cal.result(), QDialog::Rejected);
    ASSERT_EQ(boxes->boxes.size(), 4u);
    EXPECT_EQ(boxes->boxes[0], std::make_pair(platform::MessageKind::Information,
                                              QString("Please enter the calibration distance.")));
    EXPECT_EQ(boxes->boxes[1].second, "Invalid Value for Calibration Distance : Must be a number");
    EXPECT_EQ(boxes->boxes[2],
              std::make_pair(platform::MessageKind::Error, QString("Please enter a number only.")));
    EXPECT_EQ(boxes->boxes[3].second, "Invalid Value for Calibration Distance : Must be a number");

    // Escape resets the dialog to one pixel per pixel instead of closing it. Then 0.5 over the
    // kept distance of 50 gives 0.5/50 = 0.01, which is accepted.
    QTest::keyClick(&cal, Qt::Key_Escape);  // Reset
    EXPECT_EQ(cal.calST->text(), "1 pixel = 1.00000000 Pixels");
    EXPECT_EQ(cal.Unit(), "Pixels");
    cal.CaldistEdit->setText("0.5");
    EXPECT_FLOAT_EQ(cal.Scale(), 0.01f);
    cal.BitBtn1Click();
    EXPECT_EQ(cal.result(), QDialog::Accepted);
}

TEST_F(ToolsWindow, GridLinesEveryTwentyImagePixelsInTheChosenColour) {
    const QColor magenta(255, 0, 255);
    // The colour dialog is answered with magenta, which becomes the grid colour.
    onDialog = [&](QDialog &d) {
        auto &colours = dynamic_cast<QColorDialog &>(d);
        colours.setCurrentColor(magenta);
        return int(QDialog::Accepted);
    };
    form->GRColour->click();
    EXPECT_EQ(tools::BurnInGrid(*form).Colour, magenta);
    // A frequency of 10 mm at 0.5 mm per pixel gives a spacing of 10/0.5 = 20 image pixels. At
    // zoom 0.5 that is 10 view pixels, and the default centre (640, 512) sits at view (320, 256).
    form->DistanceFactor = 0.5;  // 0.5 mm per pixel
    form->FreqSpin->setText("10");
    QTest::keyClick(form->FreqSpin, Qt::Key_Return);
    form->GridOnSpeed->click();
    showAt(0.5, {0, 0});

    const tools::GridSettings grid = tools::BurnInGrid(*form);
    EXPECT_TRUE(grid.Shown);
    EXPECT_EQ(grid.Centre, QPoint(640, 512));
    EXPECT_EQ(grid.Spacing, 20.0);
    const QImage seen = surface();
    // The scan follows column 325, between two vertical positions, over at most 512 rows. Every
    // magenta row must lie a multiple of 10 from row 256 and exactly 10 below the one before, so
    // no extra lines pass.
    const int height = std::min(seen.height(), 512);
    std::vector<int> rows;
    for (int y = 0; y < height; ++y)
        if (near(seen.pixel(323 + 2, y), magenta))
            rows.push_back(y);
    ASSERT_GT(rows.size(), 5u);
    for (int y : rows)
        EXPECT_EQ((y - 256) % 10, 0) << y;  // 20 image pixels at zoom 0.5
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i] - rows[i - 1], 10);

    // Type Y: vertical lines instead.
    form->GridTypeButtons[1]->click();
    const QImage vertical = surface();
    EXPECT_TRUE(near(vertical.pixel(320, 5), magenta));
    EXPECT_TRUE(near(vertical.pixel(330, 5), magenta));
    EXPECT_FALSE(near(vertical.pixel(325, 5), magenta));

    // The fields keep usable values.
    for (const char *typed : {"abc", "0", "0.0"}) {
        form->FreqSpin->setText(typed);
        QTest::keyClick(form->FreqSpin, Qt::Key_Return);
        EXPECT_EQ(form->FreqSpin->text(), "10") << typed;
    }
    // The rotation wraps within 0 to 89: -1 becomes 89 and 90 becomes 0.
    form->rotategridspin->setValue(-1);
    EXPECT_EQ(form->rotategridspin->value(), 89);
    form->rotategridspin->setValue(90);
    EXPECT_EQ(form->rotategridspin->value(), 0);

    // A tiny spacing draws the centre line only and the paint ends.
    form->FreqSpin->setText("0.00001");
    QTest::keyClick(form->FreqSpin, Qt::Key_Return);
    form->GridTypeButtons[2]->click();
    EXPECT_FALSE(surface().isNull());
    tools::SetGridShown(*form, false);
    EXPECT_FALSE(tools::BurnInGrid(*form).Shown);
}

TEST_F(ToolsWindow, CrossHairButtonShowsTheCrossHairOverThePicture) {
    // All colour panels start yellow, the cross-hair's too.
    EXPECT_EQ(form->CrossHairColor, QColor(Qt::yellow));
    EXPECT_EQ(tools::PanelColour(form->CRColour), QColor(Qt::yellow));
    EXPECT_FALSE(view->hasOverlay());
    form->SpeedButton1->click();
    EXPECT_TRUE(form->CrossHairOn);
    EXPECT_TRUE(view->hasOverlay());
    form->SpeedButton1->click();
    EXPECT_FALSE(form->CrossHairOn);
    EXPECT_FALSE(view->hasOverlay());
}

TEST_F(ToolsWindow, ToolButtonsNeedACamera) {
    // With a video row current, both the calibrate and grid buttons refuse, stay unchecked and
    // show one box each with the text as it stands.
    QTreeWidgetItem *video =
        window::AddCameraListRow(form->InputGrid, "clip.avi", "AVI", "File", "", "", "");
    form->InputGrid->setCurrentItem(video);
    form->CalibrateSpeed2->click();
    form->GridOnSpeed->click();
    EXPECT_FALSE(form->CalibrateSpeed2->isChecked());
    EXPECT_FALSE(form->GridOnSpeed->isChecked());
    EXPECT_FALSE(tools->Modes().Calibrate);
    EXPECT_EQ(shown(), (QStringList(2, "Option not avaiable with AVI review.")));
}

// Each reticle test starts from a real recording of frames -29 to 30, shown at zoom 1 from the
// origin, with the save dialog answered by reticle.csv.
class Reticle : public ToolsFixture {
  protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // An ASSERT inside a helper returns only from that helper, so SetUp checks for a fatal
        // failure before going on.
        if (HasFatalFailure())
            return;
        record();
        if (HasFatalFailure())
            return;
        showAt(1.0, {0, 0});
        savePath = fx.dir.filePath("reticle.csv");
    }
};

TEST_F(Reticle, TwoPointsFromFrameMinusFiveStepOnceAndGoToTheFile) {
    // Starting from the second button checks the first, asks for the file once and creates it. It
    // also locks the point count and makes one table row per frame of the segment.
    form->RetNumP->setValue(2);
    form->ReticleSpeed->click();
    EXPECT_TRUE(form->MeasurereticleSPeed->isChecked());
    EXPECT_EQ(dialogTitles, QStringList{"Save Reticle Filename"});
    EXPECT_FALSE(form->RetNumP->isEnabled());
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_EQ(tools->Reticle().Table().Rows(), cam->SegmentLength());

    // At frame -5, two clicks complete row 0 with P1 and P2, and the view steps to -4. The third
    // click fills P1 at -4 and does not step, because P2 of that row is still empty.
    showFrame(-5);
    click({100, 200});
    click({110, 210});
    EXPECT_EQ(cam->CurrentFrame, -4) << "the view steps once the frame has its points";
    click({120, 220});
    EXPECT_EQ(cam->CurrentFrame, -4);
    const tools::ReticleTable &t = tools->Reticle().Table();
    EXPECT_EQ(t.RowPoints(0),
              (std::vector<tools::ReticlePoint>{{-5, 100, 200, "P1"}, {-5, 110, 210, "P2"}}));
    EXPECT_EQ(t.RowPoints(1)[0], (tools::ReticlePoint{-4, 120, 220, "P1"}));

    // Burnt onto the view: the point of the shown frame with its name.
    form->RetBurnCB->click();
    EXPECT_TRUE(near(surface().pixel(123, 220), Qt::yellow));
    EXPECT_EQ(tools::ReticleMarksAt(*form, -5), (std::vector<QPoint>{{100, 200}, {110, 210}}));
    EXPECT_TRUE(tools::ReticleBurnOn(*form));

    // At a rate of 1000, the time column repeats the frame number, so frame -5 is written as
    // -5.00.
    cam->FrameRate = 1000;
    form->MeasurereticleSPeed->click();  // ends the mode; Yes writes the file
    EXPECT_EQ(shown(), QStringList{"Would you like to write out the reticle points?"});
    EXPECT_FALSE(form->ReticleSpeed->isChecked());
    EXPECT_TRUE(form->RetNumP->isEnabled());
    EXPECT_FALSE(tools->Modes().Reticle);
    // The file holds six header lines and then one line per point in table order. Frames without
    // points add nothing.
    const QStringList lines = fileLines(savePath);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "Quen Tarvo : Reticle data");
    EXPECT_TRUE(lines[1].startsWith("Date : "));
    EXPECT_TRUE(lines[2].startsWith("Time : "));
    EXPECT_EQ(lines[3], "Calibration : 1 Pixel = 1 Pixel");
    EXPECT_EQ(lines[4], "Live Image");
    EXPECT_EQ(lines[5], "Frame No, Time, X - pixel,Y - pixel, Name");
    EXPECT_EQ(lines.mid(6),
              (QStringList{"-5 , -5.00 , 100 , 200 , P1", "-5 , -5.00 , 110 , 210 , P2",
                           "-4 , -4.00 , 120 , 220 , P1"}));
}

TEST_F(Reticle, StepBackClearAndTheEndOfTheRecording) {
    form->RetNumP->setValue(2);
    form->MeasurereticleSPeed->click();
    showFrame(10);
    // The first Clear removes P1. The second finds the row already empty and leaves P1 zeroed with
    // its name.
    click({50, 60});
    form->RetClear->click();
    form->RetClear->click();
    EXPECT_EQ(tools->Reticle().Table().RowPoints(0)[0], (tools::ReticlePoint{0, 0, 0, "P1"}));
    click({50, 60});
    click({51, 61});
    ASSERT_EQ(cam->CurrentFrame, 11);

    // Stepping back shows the complete row of frame 10. A click there changes nothing, and after
    // Clear removes the last point, P2 takes the next click.
    form->StepBBut->click();
    ASSERT_EQ(cam->CurrentFrame, 10);
    click({70, 80});
    EXPECT_EQ(tools->Reticle().Table().RowPoints(0)[1], (tools::ReticlePoint{10, 51, 61, "P2"}));
    EXPECT_EQ(cam->CurrentFrame, 10) << "a complete row takes no click";
    form->RetClear->click();
    click({70, 80});
    EXPECT_EQ(tools->Reticle().Table().RowPoints(0)[1], (tools::ReticlePoint{10, 70, 80, "P2"}));

    // At the last frame the view cannot step: the mode ends with the question.
    showFrame(30);
    form->RetReset->click();
    EXPECT_FALSE(tools->Reticle().Table().Exists());
    EXPECT_FALSE(form->MeasurereticleSPeed->isChecked());
    form->RetNumP->setValue(1);
    form->MeasurereticleSPeed->click();
    click({5, 5});
    EXPECT_EQ(cam->CurrentFrame, 30);
    EXPECT_FALSE(tools->Modes().Reticle);
    EXPECT_EQ(shown().back(), "Would you like to write out the reticle points?");
    // The answer Yes writes frame 30, whose time of 60.00 follows from the rate kept from the
    // recording.
    EXPECT_EQ(fileLines(savePath).mid(6), QStringList{"30 , 60.00 , 5 , 5 , P1"});
}

TEST_F(Reticle, AnsweringNoLeavesAnEmptyFileAndACancelledDialogLeavesTheModeOff) {
    // The old recorder is destroyed before the new one exists, so its removal cannot take away the
    // new responder. The new one answers No.
    boxes.reset();
    boxes = std::make_unique<MessageRecorder>(platform::MessageAnswer::No);
    form->MeasurereticleSPeed->click();
    click({50, 60});
    form->MeasurereticleSPeed->click();
    // Answering No leaves the file that was created when the mode started at 0 bytes.
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_EQ(QFileInfo(savePath).size(), 0);
    EXPECT_FALSE(tools->Modes().Reticle);

    // An empty savePath makes the fixture reject the save dialog, so both reticle buttons stay
    // unchecked and the mode stays off.
    savePath.clear();  // the save dialog cancelled
    form->ReticleSpeed->click();
    EXPECT_FALSE(form->ReticleSpeed->isChecked());
    EXPECT_FALSE(form->MeasurereticleSPeed->isChecked());
    EXPECT_FALSE(tools->Modes().Reticle);
}

// A reticle file chosen again holds only what this run writes: it is
// emptied when the mode starts, however the run ends.
TEST_F(Reticle, AnExistingFileKeepsNoPointsOfAnEarlierRun) {
    // pointLines of -1 means the file must end empty. A count means six header lines and that many
    // point lines.
    const struct {
        const char *end;
        platform::MessageAnswer answer;
        int pointLines;
    } table[] = {
        {"ended, answered No", platform::MessageAnswer::No, -1},
        {"reset", platform::MessageAnswer::Yes, -1},
        {"ended, answered Yes", platform::MessageAnswer::Yes, 1},
    };
    for (const auto &row : table) {
        {
            // Each row starts from a file holding an earlier point at frame -7.
            QFile old(savePath);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("Quen Tarvo : Reticle data\r\n-7 , -7.00 , 40 , 41 , P1\r\n");
        }
        boxes.reset();
        boxes = std::make_unique<MessageRecorder>(row.answer);
        form->RetNumP->setValue(2);
        form->MeasurereticleSPeed->click();
        ASSERT_TRUE(tools->Modes().Reticle) << row.end;
        // The file is emptied as soon as the mode starts, before any click.
        EXPECT_EQ(QFileInfo(savePath).size(), 0) << row.end << ": emptied as the mode starts";
        showFrame(4);
        click({50, 60});
        if (QString(row.end) == "reset")
            form->RetReset->click();
        else
            form->MeasurereticleSPeed->click();
        EXPECT_FALSE(tools->Modes().Reticle) << row.end;
        const QStringList lines = fileLines(savePath);
        if (row.pointLines < 0) {
            EXPECT_EQ(QFileInfo(savePath).size(), 0) << row.end;
        } else {
            // Only the frame-4 point follows the header, and no -7 line remains.
            ASSERT_EQ(lines.size(), 6 + row.pointLines) << row.end;
            EXPECT_EQ(lines[0], "Quen Tarvo : Reticle data");
            EXPECT_TRUE(lines[6].startsWith("4 , ")) << lines[6].toStdString();
            EXPECT_EQ(lines.filter("-7 , ").size(), 0) << row.end;
        }
    }
}

TEST_F(Reticle, AFileThatCannotBeWrittenKeepsThePointsForAnotherTry) {
    form->MeasurereticleSPeed->click();
    showFrame(3);
    click({50, 60});
    // Something else takes the file's place: writing must fail.
    ASSERT_TRUE(QFile::remove(savePath));
    ASSERT_TRUE(QDir().mkdir(savePath));
    form->RetWrite->click();
    // Write asks no question, so the error is the only box, and the mode and its points stay on.
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].first, platform::MessageKind::Error);
    EXPECT_TRUE(boxes->boxes[0].second.startsWith("The reticle file "));
    EXPECT_TRUE(tools->Modes().Reticle);
    EXPECT_TRUE(form->MeasurereticleSPeed->isChecked());

    // Ending the mode with Yes fails the same way and keeps it on.
    form->MeasurereticleSPeed->click();
    // Ending with the default Yes meets the same failure and keeps the mode on.
    EXPECT_TRUE(tools->Modes().Reticle);
    EXPECT_TRUE(form->MeasurereticleSPeed->isChecked());

    // Once the directory is gone, Write succeeds, ends the mode and writes the single point of
    // frame 3.
    ASSERT_TRUE(QDir().rmdir(savePath));
    form->RetWrite->click();
    EXPECT_FALSE(tools->Modes().Reticle);
    EXPECT_EQ(fileLines(savePath).mid(6).size(), 1);
    EXPECT_TRUE(fileLines(savePath).mid(6)[0].startsWith("3 , "));
}

}  // namespace
