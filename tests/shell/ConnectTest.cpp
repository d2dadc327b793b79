/*
 * Drives the main form through connecting to simulated camera heads and checks what each
 * connection leaves behind: the camera objects in their slots, the form's controls, recorded
 * message boxes, recovered segment tables and the simulated boards' own status. Each test first
 * builds a ConnectFixture from a simulation ini and a stored inventory. It then installs a
 * MessageRecorder to catch message boxes and reads the settings, and only then constructs
 * TMasterForm. fx.connect performs the connect, plain or in recover mode. Most tests end with
 * FormClose so that the cameras and the grabber library are released before the fixture goes away.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "ConnectFixture.h"
#include "camera/SegmentFile.h"
#include "cameraui/CameraSettingsView.h"
#include "cameraui/Connection.h"
#include "platform/ImageView.h"

using namespace shell;
using testsupport::ConnectFixture;
using testsupport::MessageRecorder;

namespace {

// Mean brightness of an image's centre, to tell a picture from black.
double centreMean(const QImage &img) {
    // Samples every 7th pixel in each direction over the middle half of the image. For 1280 x 1024
    // that covers x 320 to 959 and y 256 to 767: 92 columns by 74 rows, 6808 samples.
    double sum = 0;
    int n = 0;
    for (int y = img.height() / 4; y < img.height() * 3 / 4; y += 7)
        for (int x = img.width() / 4; x < img.width() * 3 / 4; x += 7) {
            sum += qGray(img.pixel(x, y));
            ++n;
        }
    // An image with no samples, such as an empty one, reads as 0, the same as black.
    return n ? sum / n : 0;
}

TEST(Connect, OneColourHeadIsIdentifiedProgrammedAndShown) {
    // One board with a default head, and camera Left stored at position 1, which the checks below
    // find in slot 0.
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    // Settings are read before the form is built; every test here keeps this order.
    state::ReadSettings();
    TMasterForm form;
    fx.connect(form);
    // One status text per inventory row, so a single Ready means the only camera connected.
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->Connected);
    EXPECT_TRUE(cam->ModelText.endsWith(" 1280")) << cam->ModelText.toStdString();
    EXPECT_EQ(cam->SerialText, "S001");
    EXPECT_EQ(cam->ColourText, "Color");
    EXPECT_TRUE(cam->NewTimingScheme);
    EXPECT_EQ(cam->ImageWidth, 1280);
    EXPECT_EQ(cam->ImageHeight, 1024);
    EXPECT_EQ(form.ImSize->text(), "1280 x 1024");
    EXPECT_EQ(form.FrameRateCombo->currentText(), "500");
    EXPECT_EQ(form.ShutterCombo->currentText(), "1/1000");
    EXPECT_EQ(form.MemSegCB->count(), 1);
    EXPECT_FALSE(form.RecTimeEdit->text().isEmpty());
    // Only a lower bound is checked: the connection must have divided more than 1000 buffers of
    // memory.
    EXPECT_GT(cam->BufferTotal(), 1000);
    EXPECT_GT(centreMean(form.Image1->picture()), 10.0);  // a picture, not black
    // The streamed text is built only when the expectation fails, so the first message is indexed
    // only when there is one.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(state::State().LibraryOpen);
    // Deleting the last camera closes the grabber library.
    boxes.boxes.clear();
    form.delBtn->click();
    // The confirmation must be the only box, and the camera, the library and the grid row must all
    // be gone after it.
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Delete Left, are you sure?"});
    EXPECT_EQ(camera::LiveCameraObjects(), 0);
    EXPECT_FALSE(state::State().LibraryOpen);
    EXPECT_EQ(form.InputGrid->topLevelItemCount(), 0);
    form.FormClose();
}

TEST(Connect, PositionsOneAndThreeGetSlotsZeroAndTwoOnOneLibraryOpen) {
    ConnectFixture fx("[global]\nboards=3\n");
    // Three boards, but only positions 1 and 3 are stored; the extra flags given with position 3
    // show up below as Slave and Mono 1.
    fx.storeInventory({{1, "One"}, {3, "Three", false, true}});
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    fx.connect(form);
    EXPECT_EQ(fx.statuses(form), (QStringList{"Ready", "Ready"}));
    ASSERT_NE(camera::CameraInSlot(0), nullptr);
    // Slots follow position minus one, so slot 1 stays empty rather than being taken by the second
    // camera.
    EXPECT_EQ(camera::CameraInSlot(1), nullptr);
    ASSERT_NE(camera::CameraInSlot(2), nullptr);
    EXPECT_EQ(camera::CameraInSlot(2)->SerialText, "S003");
    EXPECT_TRUE(camera::CameraInSlot(2)->Slave);
    EXPECT_EQ(camera::CameraInSlot(2)->Mono, 1);
    EXPECT_EQ(camera::LiveCameraObjects(), 2);
    // The close sequence releases both and closes the library.
    form.close();
    EXPECT_EQ(camera::LiveCameraObjects(), 0);
    EXPECT_FALSE(state::State().LibraryOpen);
}

TEST(Connect, A512HeadOnAConsoleSetUpFor1280WarnsAndGets512Constants) {
    // The [board1] model=512 line makes the simulated head report the 512 model while the settings
    // keep the 1280 type, so connecting warns but still connects.
    ConnectFixture fx("[global]\nboards=1\n[board1]\nmodel=512\n");
    fx.storeInventory({{1, "Fast"}});
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    fx.connect(form);
    // ASSERT rather than EXPECT so that indexing the first message below cannot run on an empty
    // list.
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts()[0],
              "This camera is a Tarvo 512. The software is currently configured for Tarvo "
              "1280s. Adding this camera may produce unexpected results");
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Information);
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    // ModelType 1 selects the 512 sensor size and its DAC file, whatever type the settings name.
    EXPECT_EQ(cam->ModelType, 1);
    EXPECT_EQ(cam->SensorWidth, 416);
    EXPECT_EQ(cam->SensorHeight, 512);
    EXPECT_EQ(cam->DacFileName, "DefaultDac512.bin");
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    form.FormClose();
}

TEST(Connect, AHeadThatNeverAnswersIsReportedWithoutHanging) {
    // answers=0 gives a head that never answers; the test finishing at all shows that connect
    // gives up instead of waiting.
    ConnectFixture fx("[global]\nboards=1\n[board1]\nanswers=0\n");
    fx.storeInventory({{1, "Mute"}});
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    fx.connect(form);
    const auto texts = boxes.texts();
    // Only the presence of this message is checked, since others may come with it.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Still cant read the info"), texts.end());
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    // Without an answer the camera keeps the 1280 model and an Unknown model text.
    EXPECT_EQ(cam->ModelType, 0);  // treated as the 1280 model
    EXPECT_EQ(cam->ModelText, "Unknown");
    form.FormClose();
}

TEST(Connect, NothingIsConnectedWithoutBoardsOrCameras) {
    ConnectFixture fx("[global]\nboards=0\n");
    fx.storeInventory({{1, "One"}});
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    // Any message from building the form with no boards is dropped before the connect.
    boxes.boxes.clear();
    // The inventory answer is set up by hand and the button is clicked directly, in place of
    // fx.connect.
    fx.answerInventoryWith("connect");
    form.ConnectBut->click();
    EXPECT_EQ(camera::LiveCameraObjects(), 0);
    // The stored row is listed but stays Offline, and no camera object is made.
    EXPECT_EQ(fx.statuses(form), QStringList{"Offline"});
    form.FormClose();
}

TEST(Connect, RecoveringConnectionSnapsNothingAndTakesTheStoredSegmentsBack) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    // The table of an earlier session: one segment holding a recording.
    camera::CameraSegmentTable stored;
    stored.Position = 1;
    stored.FrameRate = 500;
    stored.Shutter = 1000;
    camera::SegmentRecord seg;
    seg.FirstBuffer = 1;
    seg.LastBuffer = 100;
    seg.TriggerBuffer = 51;
    seg.Recorded = 1;
    // Frames -50 to 49 are 100 frames over buffers 1 to 100, so the trigger at buffer 51 is frame
    // 0.
    seg.FirstFrame = -50;
    seg.LastFrame = 49;
    seg.OldestBuffer = 1;
    seg.NewestBuffer = 100;
    stored.Segments = {seg};
    // Saved into the fixture folder as Segments.bin, where the recover connect below takes it
    // back.
    ASSERT_TRUE(camera::SaveSegmentTable(fx.dir.filePath("Segments.bin"), {stored}));
    TMasterForm form;
    fx.connect(form, "recover");
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(form.MemoryKept);
    EXPECT_FALSE(cam->Recovering);
    // Zero here means nothing was captured into buffer 1, which holds the kept recording.
    EXPECT_EQ(pxd_capturedBuffer(1), 0) << "a frame was snapped over the kept memory";
    ASSERT_EQ(cam->Segments().size(), 1u);
    EXPECT_EQ(cam->Segments()[0].Recorded, 1);
    EXPECT_EQ(cam->Segments()[0].TriggerBuffer, 51);
    // MarkIn and MarkOut are recovered from the stored FirstFrame and LastFrame.
    EXPECT_EQ(cam->Segments()[0].MarkIn, -50);
    EXPECT_EQ(cam->Segments()[0].MarkOut, 49);
    form.FormClose();
}

TEST(Connect, RecoveringConnectionKeepsSegmentsStoredEmptyEmpty) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("NumSegs", 2);
    MessageRecorder boxes;
    state::ReadSettings();
    // A recording in the first segment; the second was armed and stopped
    // before a trigger came.
    camera::SegmentRecord recorded;
    recorded.FirstBuffer = 1;
    recorded.LastBuffer = 100;
    recorded.TriggerBuffer = 51;
    // Stored as 2; the check below expects it to come back as 1.
    recorded.Recorded = 2;
    recorded.FirstFrame = -50;
    recorded.LastFrame = 49;
    recorded.OldestBuffer = 1;
    recorded.NewestBuffer = 100;
    camera::SegmentRecord armed;
    armed.FirstBuffer = 101;
    armed.LastBuffer = 200;
    // A trigger buffer of -999 marks a segment that was armed but never triggered.
    armed.TriggerBuffer = -999;
    ASSERT_TRUE(camera::SaveSegmentTable(fx.dir.filePath("Segments.bin"),
                                         {{1, 500, 1000, {recorded, armed}}}));
    TMasterForm form;
    fx.connect(form, "recover");
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    ASSERT_EQ(cam->Segments().size(), 2u);
    EXPECT_EQ(cam->Segments()[0].Recorded, 1);
    EXPECT_EQ(cam->Segments()[0].TriggerBuffer, 51);
    // An armed segment without a trigger must come back empty, not as a recording.
    EXPECT_EQ(cam->Segments()[1].Recorded, 0) << "an empty segment became a recording";
    EXPECT_EQ(cam->Segments()[1].FirstBuffer, 101);
    form.FormClose();
}

TEST(Connect, RecoveringChecksTheStoredTableAgainstTheMemoryOfTheRecordedWindow) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    // Recorded with a window of a quarter of the sensor's rows: four times
    // the buffers of the full window the connection starts with, which
    // could not hold the stored segment.
    fx.setInt("Top", 0);
    fx.setInt("Bottom", 255);
    fx.setInt("Left", 0);
    fx.setInt("Right", 1280);
    MessageRecorder boxes;
    state::ReadSettings();
    camera::SegmentRecord seg;
    seg.FirstBuffer = 1;
    seg.LastBuffer = 12000;
    seg.Recorded = 1;
    // Newest 9000 with oldest 9001 describes a ring that has wrapped; frames -5999 to 6000 are its
    // 12000 frames.
    seg.NewestBuffer = 9000;
    seg.TriggerBuffer = 3000;
    seg.OldestBuffer = 9001;
    seg.FirstFrame = -5999;
    seg.LastFrame = 6000;
    ASSERT_TRUE(camera::SaveSegmentTable(fx.dir.filePath("Segments.bin"), {{1, 500, 1000, {seg}}}));
    TMasterForm form;
    fx.connect(form, "recover");
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    // The table is kept unchanged, so the fit check used the window the table was recorded with,
    // not the full window.
    EXPECT_TRUE(form.MemoryKept);
    ASSERT_EQ(cam->Segments().size(), 1u);
    EXPECT_EQ(cam->Segments()[0].LastBuffer, 12000);
    EXPECT_EQ(cam->Segments()[0].TriggerBuffer, 3000);
    form.FormClose();
}

TEST(Connect, RecoveringWithAStoredTableThatDoesNotFitKeepsTheCamerasAsConnected) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    // A damaged table: its trigger buffer lies far outside the memory.
    camera::SegmentRecord seg;
    seg.FirstBuffer = 1;
    seg.LastBuffer = 100;
    // The largest int value, far beyond buffers 1 to 100.
    seg.TriggerBuffer = 2147483647;
    seg.Recorded = 1;
    seg.FirstFrame = -50;
    seg.LastFrame = 49;
    seg.OldestBuffer = 1;
    seg.NewestBuffer = 100;
    ASSERT_TRUE(
        camera::SaveSegmentTable(fx.dir.filePath("Segments.bin"), {{1, 1000, 2000, {seg}}}));
    TMasterForm form;
    fx.connect(form, "recover");

    // The one message names the table file, the camera and its position, the segment counted from
    // 1, and the trigger against that segment's buffer range.
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{
                  fx.dir.filePath("Segments.bin") +
                  ": Left (position 1): the stored segment table does not fit this camera, segment "
                  "1 has its trigger buffer 2147483647 outside its buffers 1 to 100. Its "
                  "recordings cannot be recovered."});
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->Connected);
    EXPECT_FALSE(cam->Recovering);
    // Recovery is abandoned, but the camera stays connected with its state as after a plain
    // connect.
    EXPECT_FALSE(form.MemoryKept);
    // The camera keeps its own settings and the division of its memory.
    EXPECT_EQ(cam->Position, 1);
    // The frame rate comes from the settings' DFPS, not from the 1000 in the rejected table.
    EXPECT_EQ(cam->FrameRate, state::Lumoreg().DFPS);
    const int length = cam->SegmentLength();
    ASSERT_GT(length, 0);
    ASSERT_EQ(cam->Segments().size(), static_cast<std::size_t>(cam->SegmentCount()));
    // Segment i of length L covers buffers i*L+1 to (i+1)*L with its trigger at its second buffer;
    // with L = 100, segment 1 covers 101 to 200 with its trigger at 102.
    for (int i = 0; i < cam->SegmentCount(); ++i) {
        camera::SegmentRecord divided;
        divided.FirstBuffer = i * length + 1;
        divided.LastBuffer = (i + 1) * length;
        divided.TriggerBuffer = i * length + 2;
        EXPECT_EQ(cam->Segments()[static_cast<std::size_t>(i)], divided) << i;
    }
    form.FormClose();
}

TEST(Connect, SnapShowsAFreshFrameOfTheSelectedCamera) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    fx.connect(form);
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    // The picture is cleared first, so a full-size picture afterwards can only come from the snap.
    form.Image1->clearPicture();
    form.SnapBut->click();
    EXPECT_EQ(form.Image1->picture().size(), QSize(1280, 1024));
    // The snap lands in the first buffer of the camera's first segment.
    EXPECT_EQ(pxd_capturedBuffer(1), cam->Segments()[0].FirstBuffer);
    form.FormClose();
}

}  // namespace

#include <QProcess>

namespace {

// Runs the simulation's control program with the status command and returns what it prints. EXPECT
// is used rather than ASSERT because gtest's ASSERT macros return from the function, so they only
// fit functions returning void. On a timeout, whatever output was read is still returned.
QString simulationStatus() {
    QProcess ctl;
    ctl.start(QStringLiteral(LUMOPCI_CTL), {QStringLiteral("status")});
    EXPECT_TRUE(ctl.waitForFinished(10000));
    return QString::fromLocal8Bit(ctl.readAllStandardOutput());
}

TEST(Connect, TwoBoardsAreProgrammedAsTheSimulationReports) {
    ConnectFixture fx("[global]\nboards=2\n");
    // Two heads, with the flags of position 2 making it the slave that is counted below.
    fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    fx.connect(form);
    EXPECT_EQ(fx.statuses(form), (QStringList{"Ready", "Ready"}));
    EXPECT_TRUE(boxes.texts().empty());
    const QString status = simulationStatus();
    // Both heads run the full window at the default 500 frames per second,
    // the second as slave, with the DACs of the first-run table (1.0 V of
    // 2.5 V full scale on channel 0 is code 410).
    EXPECT_EQ(status.count("window: columns 0-1279, rows 0-1023 (1280 x 1024)"), 2)
        << status.toStdString();
    // Each head must report 490.00 to 500.99 fps: 49 followed by a digit, or 500, each with two
    // decimals.
    EXPECT_EQ(status.count(QRegularExpression(
                  "frame rate: 49\\d\\.\\d\\d fps|frame rate: 500\\.\\d\\d fps")),
              2)
        << status.toStdString();
    EXPECT_EQ(status.count("dac codes: 410 "), 2) << status.toStdString();
    // Only the second head runs as slave.
    EXPECT_EQ(status.count(", slave"), 1) << status.toStdString();
    form.FormClose();
}

}  // namespace

namespace {

// The capture number the simulation stamps at the top-left of every frame:
// 32 blocks of 8 x 8, white for 1, least significant bit first.
quint32 stampOf(const QImage &img) {
    // Reads the centre pixel of each 8 x 8 block in the top row, at x = 8*bit+4 and y = 4, and
    // sets the bit when its grey exceeds 128. Bit 0 is read at x 4 and bit 31 at x 252.
    quint32 n = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (qGray(img.pixel(bit * 8 + 4, 4)) > 128)
            n |= 1u << bit;
    return n;
}

TEST(Connect, SelectingACameraNeverSnapsOverARecording) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    fx.connect(form);
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    QTreeWidgetItem *row = form.InputGrid->topLevelItem(0);
    // The frame snapped at connect must carry a nonzero number, so that later frames can be told
    // from it.
    const quint32 first = stampOf(form.Image1->picture());
    ASSERT_GT(first, 0u);

    // Clearing the selection first makes setting the same row again a real change of current item,
    // so the form sees a new selection.
    auto reselect = [&] {
        form.InputGrid->setCurrentItem(nullptr);
        form.InputGrid->setCurrentItem(row);
    };
    // Marks segment 0 as holding a recording triggered at its first buffer, without recording
    // anything.
    cam->Segments()[0].Recorded = 1;
    cam->Segments()[0].TriggerBuffer = cam->Segments()[0].FirstBuffer;
    reselect();
    EXPECT_EQ(stampOf(form.Image1->picture()), first) << "the recording was overwritten";
    // The segment combo's handler must keep the recording too.
    form.MemSegCBChange();
    EXPECT_EQ(stampOf(form.Image1->picture()), first) << "the recording was overwritten";

    cam->Segments()[0].Recorded = 0;
    reselect();
    // A higher capture number means a new frame was snapped and shown.
    EXPECT_GT(stampOf(form.Image1->picture()), first) << "an empty segment gets a fresh snap";
    form.FormClose();
}

}  // namespace
