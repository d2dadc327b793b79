// tarvo-remote driving a console on the simulated boards: a script records,
// is refused a question, saves; requests meet the window's own loops and
// dialogs; and the second client, while one is silent.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include "../platform/TiffCheck.h"
#include "../platform/VideoFileCheck.h"
#include "RemoteClientSupport.h"
#include "ScriptedConsoleFixture.h"
#include "acquisition/RecordFixture.h"
#include "acquisition/UnsavedRecording.h"
#include "remote/RemoteControl.h"
#include "state/Settings.h"
#include "window/CameraList.h"

using testsupport::MessageRecorder;
using testsupport::ProgramReply;
using testsupport::RecordFixture;
using testsupport::runBeside;

namespace {

// Frames in one segment of the scripted console, used to check that a recording filled its
// segment.
constexpr int kSegmentFrames = testsupport::kScriptSegmentFrames;

// A console on one simulated board, with one camera named Cam1.
class ScriptedConsole : public testsupport::ScriptedConsoleFixture {
  protected:
    ScriptedConsole() : ScriptedConsoleFixture(testsupport::kOneBoard, {{1, "Cam1"}}) {}
};

// The whole script runs in order inside runBeside on its own thread while this thread keeps the
// window's event loop turning; the results are checked after it ends.
TEST_F(ScriptedConsole, RecordsOnTheTriggerInputAndSavesEveryFrameItRecorded) {
    ProgramReply status, view, waitView, arm, waitArmed, waitRecorded, recorded, refused,
        stillThere, save, saved;
    const QString avi = out + "/shot.avi";
    runBeside([&] {
        status = remote({"status"});
        view = remote({"view"});
        waitView = remote({"wait", "VIEW", "10"});
        arm = remote({"arm"});
        waitArmed = remote({"wait", "ARMED", "10"});
        // The trigger comes from the simulated board's input, not from a remote request, so the
        // recording ends on the trigger input.
        testsupport::steer({"trigger", "1"});
        waitRecorded = remote({"wait", "RECORDED", "30"});
        recorded = remote({"status"});
        // The recording is not saved yet: VIEW would overwrite it.
        refused = remote({"view"});
        stillThere = remote({"status"});
        // Frames -19 to 20 inclusive are 40 frames, the count checked in the reply and in the
        // file.
        save = remote({"save", "--camera", "1", "--type", "avi", "--codec", "uncompressed",
                       "--from", "-19", "--to", "20", avi});
        saved = remote({"status"});
    });

    ASSERT_EQ(status.status, 0) << status.output.toStdString();
    EXPECT_EQ(status.reply["mode"].toString(), "Idle");
    EXPECT_EQ(camera1(status)["name"].toString(), "Cam1");
    EXPECT_EQ(camera1(status)["state"].toString(), "Ready");
    EXPECT_EQ(camera1(status)["frame_rate"].toInt(), 500);
    EXPECT_EQ(view.status, 0) << view.output.toStdString();
    EXPECT_EQ(view.reply["mode"].toString(), "View");
    EXPECT_EQ(waitView.status, 0) << waitView.output.toStdString();
    ASSERT_EQ(arm.status, 0) << arm.output.toStdString();
    EXPECT_EQ(arm.reply["state"].toString(), "ARMED");
    EXPECT_EQ(waitArmed.status, 0) << waitArmed.output.toStdString();
    ASSERT_EQ(waitRecorded.status, 0) << waitRecorded.output.toStdString();
    EXPECT_EQ(waitRecorded.reply["state"].toString(), "RECORDED");

    const QJsonObject r = camera1(recorded);
    EXPECT_EQ(recorded.reply["mode"].toString(), "Idle");
    EXPECT_EQ(r["state"].toString(), "RECORDED");
    EXPECT_TRUE(r["recorded"].toBool());
    EXPECT_FALSE(r["saved"].toBool());
    // The recording runs from frame -19 to frame 20, and its marks span the same range.
    EXPECT_EQ(r["first_frame"].toInt(), -19);
    EXPECT_EQ(r["last_frame"].toInt(), 20);
    EXPECT_EQ(r["mark_in"].toInt(), -19);
    EXPECT_EQ(r["mark_out"].toInt(), 20);
    EXPECT_EQ(r["segment"].toInt(), 1);

    // The unsaved recording makes VIEW ask a question, and a request without --yes refuses it with
    // exit status 1 and the question's text.
    EXPECT_EQ(refused.status, 1) << refused.output.toStdString();
    EXPECT_TRUE(
        error(refused).contains("The memory Segment has recorded data present which has "
                                "not been downloaded or saved"))
        << error(refused).toStdString();
    EXPECT_TRUE(error(refused).contains("--yes"));
    EXPECT_EQ(stillThere.reply["mode"].toString(), "Idle");
    EXPECT_TRUE(camera1(stillThere)["recorded"].toBool()) << "the recording is kept";

    ASSERT_EQ(save.status, 0) << save.output.toStdString();
    EXPECT_EQ(save.reply["file"].toString(), avi);
    EXPECT_EQ(save.reply["frames"].toInt(), 40);
    EXPECT_EQ(save.reply["first_frame"].toInt(), -19);
    EXPECT_EQ(save.reply["last_frame"].toInt(), 20);
    // The save also writes a .txt file beside the video and lists it among the files.
    EXPECT_EQ(save.reply["files"].toArray(), (QJsonArray{avi, out + "/shot.txt"}));
    // Saving every frame marks the segment saved and returns the camera to Ready.
    EXPECT_TRUE(camera1(saved)["saved"].toBool());
    EXPECT_EQ(camera1(saved)["state"].toString(), "Ready");

    videocheck::StreamFacts facts;
    QString why;
    ASSERT_TRUE(videocheck::Probe(avi, facts, &why)) << why.toStdString();
    EXPECT_EQ(facts.codecName, "rawvideo");
    EXPECT_EQ(facts.headerFrames, 40);
    EXPECT_EQ(facts.decodedFrames, 40);
    // Frame 0 is the frame the trigger input caught, and the file holds
    // frames -19 .. 20 of the ring in order.
    const quint32 zero = RecordFixture::shownStamp(*form, 0, 0);
    // The stamp drawn in frame 0 equals the board's last trigger capture, so frame 0 is the
    // triggered frame.
    EXPECT_EQ(zero, quint32(testsupport::boardStatus(1, "last trigger capture")));
    // Decodes to packed BGR at 1280x1024 with 3 bytes a pixel, so each row is 1280*3 bytes.
    const std::vector<QByteArray> frames = videocheck::Decode(avi, "bgr24", 1280, 1024, 3);
    ASSERT_EQ(frames.size(), 40u);
    for (int k = 0; k < 40; ++k) {
        const QImage frame(reinterpret_cast<const uchar *>(frames[k].constData()), 1280, 1024,
                           1280 * 3, QImage::Format_BGR888);
        // Stamps rise by one per frame: file frame k carries zero + (k - 19). The unsigned cast
        // wraps for negative offsets, so zero - 19 still compares correctly.
        EXPECT_EQ(testsupport::stampOf(frame), zero + quint32(k - 19)) << "frame " << k - 19;
    }
    EXPECT_TRUE(boxes.texts().empty())
        << "no box reached the screen: " << boxes.texts().front().toStdString();
}

// The image trigger set by a script as by the dialog: a region outside the
// window is refused with the dialog's message and changes nothing; armed
// with it, the console records nothing until the flash in the region, and
// frame 0 is the first flashed capture. (The region is small so that the
// watch keeps pace with the 80 ms ring on a busy machine under the
// sanitizers too.)
TEST_F(ScriptedConsole, SetsTheImageTriggerAndRecordsOnAFlashInItsRegion) {
    ProgramReply outside, set, armed, quiet, stillArmed, recorded, off;
    quint32 flashed = 0;
    runBeside([&] {
        // This region's right edge, 1300, lies past the 1280-pixel width, so it must be refused
        // with nothing changed; the next set uses a region inside the window.
        outside = remote({"set", "image-trigger", "on", "--region", "800,700,1300,950"});
        set = remote({"set", "image-trigger", "on", "--region", "840,740,1000,900", "--level", "32",
                      "--area", "5"});
        remote({"view"});
        armed = remote({"arm"});
        // A 2-second wait must fail: with no change in the region, nothing records.
        quiet = remote({"wait", "RECORDED", "2"});
        stillArmed = remote({"status"});
        // The reply's last space-separated word is the stamp of the flashed capture, which must
        // become frame 0.
        const QString said = testsupport::steer({"flash", "1", "850", "750", "128", "128"});
        flashed = said.trimmed().section(u' ', -1).toUInt();
        recorded = remote({"wait", "RECORDED", "30"});
        if (recorded.status != 0)
            remote({"stop"});  // the test fails rather than waits armed for ever
        off = remote({"set", "image-trigger", "off"});
    });

    EXPECT_EQ(outside.status, 1) << outside.output.toStdString();
    EXPECT_TRUE(error(outside).startsWith(
        "The image trigger region (left 800, top 700, right 1300, bottom 950) is outside the "
        "camera's window"))
        << error(outside).toStdString();
    ASSERT_EQ(set.status, 0) << set.output.toStdString();
    // The reply echoes the trigger as set: the region as left, top, right and bottom, plus the
    // level and area.
    const QJsonObject trigger = set.reply["image_trigger"].toObject();
    EXPECT_TRUE(trigger["on"].toBool());
    EXPECT_EQ(trigger["region"].toArray(), (QJsonArray{840, 740, 1000, 900}));
    EXPECT_EQ(trigger["level"].toInt(), 32);
    EXPECT_EQ(trigger["area"].toInt(), 5);
    ASSERT_EQ(armed.status, 0) << armed.output.toStdString();
    EXPECT_EQ(quiet.status, 1) << "recorded without a change in the region";
    EXPECT_EQ(camera1(stillArmed)["state"].toString(), "ARMED");
    ASSERT_GT(flashed, 0u);
    ASSERT_EQ(recorded.status, 0) << recorded.output.toStdString();
    EXPECT_EQ(RecordFixture::shownStamp(*form, 0, 0), flashed);
    // 0 means the trigger input never fired, so the recording came from the image trigger.
    EXPECT_EQ(testsupport::boardStatus(1, "last trigger capture"), 0) << "the input changed";

    // Off keeps the region, level and area; all of it is in the store.
    ASSERT_EQ(off.status, 0) << off.output.toStdString();
    EXPECT_FALSE(off.reply["image_trigger"].toObject()["on"].toBool());
    EXPECT_EQ(off.reply["image_trigger"].toObject()["region"].toArray(),
              (QJsonArray{840, 740, 1000, 900}));
    // The store keeps the region, level and area after off, and ImgTrig is 0 for off.
    EXPECT_EQ(fx.stored("ImgTrig")->dword, 0u);
    EXPECT_EQ(fx.stored("ImgTrigLeft")->dword, 840u);
    EXPECT_EQ(fx.stored("ImgTrigBottom")->dword, 900u);
    EXPECT_EQ(fx.stored("ImgTrigLevel")->dword, 32u);
    EXPECT_EQ(fx.stored("ImgTrigArea")->dword, 5u);
}

// Switching off is never refused for a region the window no longer holds
// (a higher frame rate narrows the window); switching on is.
TEST_F(ScriptedConsole, SwitchesTheImageTriggerOffWhateverItsRegion) {
    // Writes the settings directly rather than through a remote set, so the stored region is one
    // that a set with --region would have refused.
    state::TLumoregistry &r = state::Lumoreg();
    r.ImgTrig = true;
    r.ImgTrigLeft = 800;
    r.ImgTrigTop = 700;
    r.ImgTrigRight = 1100;
    r.ImgTrigBottom = 2000;  // below the sensor
    ProgramReply on, off;
    runBeside([&] {
        // on without --region reuses the stored region, which is checked and refused.
        on = remote({"set", "image-trigger", "on"});
        off = remote({"set", "image-trigger", "off"});
    });
    EXPECT_EQ(on.status, 1) << on.output.toStdString();
    EXPECT_TRUE(error(on).contains("is outside the camera's window")) << error(on).toStdString();
    ASSERT_EQ(off.status, 0) << off.output.toStdString();
    // off is applied even though the region lies outside the window.
    EXPECT_FALSE(r.ImgTrig);
    EXPECT_EQ(fx.stored("ImgTrig")->dword, 0u);
}

// A multi-page TIFF written together with a .csv frame table and a .txt file.
TEST_F(ScriptedConsole, SavesATiffStackForImageJWithItsFrameTable) {
    ProgramReply save;
    const QString base = out + "/stack";
    runBeside([&] {
        remote({"view"});
        remote({"arm"});
        remote({"wait", "ARMED", "10"});
        testsupport::steer({"trigger", "1"});
        remote({"wait", "RECORDED", "30"});
        save = remote(
            {"save", "--camera", "1", "--type", "tiff-stack", "--from", "-19", "--to", "20", base});
    });
    ASSERT_EQ(save.status, 0) << save.output.toStdString();
    const QString file = base + ".tif";
    EXPECT_EQ(save.reply["file"].toString(), file);
    EXPECT_EQ(save.reply["type"].toString(), "tiff-stack");
    EXPECT_EQ(save.reply["frames"].toInt(), 40);
    EXPECT_EQ(save.reply["files"].toArray(), (QJsonArray{file, base + ".csv", base + ".txt"}));

    const tiffcheck::Tifffile t = tiffcheck::ReadWithTifffile(file);
    ASSERT_TRUE(t.read) << t.error.toStdString();
    EXPECT_EQ(t.pages, 40);
    EXPECT_EQ(t.shape, (QList<int>{40, 1024, 1280, 3}));
    EXPECT_EQ(t.metadata.value("frames").toInt(), 40);
    // 0.002 s is the frame interval at the 500 frames a second the console starts with.
    EXPECT_DOUBLE_EQ(t.metadata.value("finterval").toDouble(), 0.002);
    // Page k is frame k - 19 of the ring.
    const quint32 zero = RecordFixture::shownStamp(*form, 0, 0);
    const tiffcheck::Stack read = tiffcheck::ReadWithLibtiff(file);
    ASSERT_EQ(read.pages.size(), 40u);
    // Checks pages 0, 13, 26 and 39, a sample spread over the stack.
    for (int k = 0; k < 40; k += 13) {
        const tiffcheck::Page &p = read.pages[std::size_t(k)];
        // The TIFF pages are read as RGB, whereas the video was decoded as BGR.
        const QImage page(reinterpret_cast<const uchar *>(p.pixels.constData()), 1280, 1024,
                          1280 * 3, QImage::Format_RGB888);
        EXPECT_EQ(testsupport::stampOf(page), zero + quint32(k - 19)) << "page " << k;
    }
    QFile table(base + ".csv");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = table.readAll().trimmed().split('\n');
    // One header line plus one line per frame: 41 lines for 40 frames.
    ASSERT_EQ(lines.size(), 41);
    EXPECT_EQ(lines[0], "frame,time_s,buffer");
    // The time is the frame number times 0.002 s: frame -19 is at -0.038 s and frame 20 at 0.040
    // s.
    EXPECT_TRUE(lines[1].startsWith("-19,-0.038000,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[40].startsWith("20,0.040000,")) << lines[40].toStdString();
    EXPECT_TRUE(QFile::exists(base + ".txt"));
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
}

// A save of part of the recording leaves it unsaved; a save over images
// that are there is refused with the question listing them, unless --yes.
TEST_F(ScriptedConsole, SavesPartOfARecordingUnsavedAndReplacesFilesOnlyWithYes) {
    ProgramReply part, afterPart, refused, replaced, afterReplaced;
    const QString base = out + "/part";
    bool savedWhenRefused = true;
    runBeside([&] {
        remote({"view"});
        remote({"arm"});
        remote({"wait", "ARMED", "10"});
        testsupport::steer({"trigger", "1"});
        remote({"wait", "RECORDED", "30"});
        // A BMP save writes one file per frame, named by the base plus the frame number
        // (part-1.bmp, part0.bmp); each call adds its own --to.
        const QStringList save{"save", "--camera", "1", "--type", "bmp", "--from", "-1", base};
        // Frames -1 to 1 are 3 of the 40, so the recording stays unsaved.
        part = remote(save + QStringList{"--to", "1"});
        afterPart = remote({"status"});
        // Frames -1 to 2 include the three files just written, so the save asks before overwriting
        // and, without --yes, is refused.
        refused = remote(save + QStringList{"--to", "2"});
        // Frame 2 is the one not yet written, so its absence shows that the refused save wrote
        // nothing.
        savedWhenRefused = QFile::exists(base + "2.bmp");
        replaced = remote(save + QStringList{"--to", "2", "--yes"});
        afterReplaced = remote({"status"});
    });
    ASSERT_EQ(part.status, 0) << part.output.toStdString();
    EXPECT_EQ(part.reply["frames"].toInt(), 3);
    EXPECT_TRUE(camera1(afterPart)["recorded"].toBool());
    EXPECT_FALSE(camera1(afterPart)["saved"].toBool()) << "frames -19..-2 and 2..20 are not saved";
    EXPECT_EQ(camera1(afterPart)["state"].toString(), "RECORDED");

    EXPECT_EQ(refused.status, 1) << refused.output.toStdString();
    EXPECT_TRUE(
        error(refused).contains("These 3 files already exist:\npart-1.bmp\npart0.bmp\n"
                                "part1.bmp\nDo you want to overwrite them."))
        << error(refused).toStdString();
    EXPECT_TRUE(error(refused).contains("--yes"));
    EXPECT_FALSE(savedWhenRefused) << "nothing was saved";

    ASSERT_EQ(replaced.status, 0) << replaced.output.toStdString();
    // With --yes all four frames, -1 to 2, are written.
    EXPECT_EQ(replaced.reply["frames"].toInt(), 4);
    const quint32 zero = RecordFixture::shownStamp(*form, 0, 0);
    for (int n = -1; n <= 2; ++n) {
        const QImage image(base + QString::number(n) + ".bmp");
        ASSERT_FALSE(image.isNull()) << n;
        // Each file's stamp is zero plus its frame number, so the replaced files hold the right
        // frames.
        EXPECT_EQ(testsupport::stampOf(image), zero + quint32(n)) << n;
    }
    EXPECT_FALSE(camera1(afterReplaced)["saved"].toBool());
    // UnsavedRecordings lists what closing the window would warn about.
    EXPECT_EQ(acquisition::UnsavedRecordings(*form), QStringList{"Cam1 segment 1"})
        << "closing would ask";
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
}

TEST_F(ScriptedConsole, AnswersTheQuestionYesOnlyWhenTheRequestSaysSo) {
    // Marks the recording unsaved so that VIEW must ask before discarding it.
    RecordFixture::markUnsaved(*form);
    ProgramReply no, yes;
    runBeside([&] {
        no = remote({"view"});
        yes = remote({"view", "--yes"});
    });
    EXPECT_EQ(no.status, 1);
    EXPECT_TRUE(error(no).contains("Do you wish to continue?")) << no.output.toStdString();
    ASSERT_EQ(yes.status, 0) << yes.output.toStdString();
    EXPECT_EQ(yes.reply["mode"].toString(), "View");
    // A question answered yes is reported in the reply's answered list.
    ASSERT_EQ(yes.reply["answered"].toArray().size(), 1);
    EXPECT_TRUE(yes.reply["answered"].toArray()[0].toString().contains("Do you wish to continue?"));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ScriptedConsole, TriggersBySoftwareWhileAnotherClientWaitsForTheRecording) {
    ProgramReply arm, trigger, wait;
    runBeside([&] {
        arm = remote({"arm"});
        // The wait runs on its own thread, so it is already pending when the trigger request is
        // sent.
        std::thread waiter([&] { wait = remote({"wait", "recorded", "30"}); });
        QThread::msleep(200);  // the wait is pending before the trigger
        trigger = remote({"trigger"});
        waiter.join();
    });
    ASSERT_EQ(arm.status, 0) << arm.output.toStdString();
    ASSERT_EQ(trigger.status, 0) << trigger.output.toStdString();
    EXPECT_TRUE(trigger.reply["triggered"].toBool());
    ASSERT_EQ(wait.status, 0) << wait.output.toStdString();
    EXPECT_EQ(wait.reply["state"].toString(), "RECORDED");
    // The first segment's record, whose values the trigger's reply must match.
    const camera::SegmentRecord &seg = RecordFixture::segment(*form, 0);
    EXPECT_EQ(seg.Recorded, 1);
    // A software trigger fills the whole segment of kSegmentFrames frames.
    EXPECT_EQ(seg.LastFrame - seg.FirstFrame + 1, kSegmentFrames);
    // The trigger is answered once the recording it ended is made.
    EXPECT_EQ(trigger.reply["trigger_buffer"].toInt(), seg.TriggerBuffer);
    EXPECT_EQ(trigger.reply["first_frame"].toInt(), seg.FirstFrame);
    EXPECT_EQ(trigger.reply["last_frame"].toInt(), seg.LastFrame);
    EXPECT_EQ(trigger.reply["mode"].toString(), "Idle");
}

TEST_F(ScriptedConsole, AnswersASecondClientWhileOneIsSilent) {
    ProgramReply status, unknown, after;
    runBeside([&] {
        testsupport::SocketClient silent(socket);
        ASSERT_TRUE(silent.Connected());
        // A request with no closing brace and no newline: the console keeps waiting for the rest
        // of the line and must still answer other clients.
        silent.Send(R"({"command":"arm")");  // and nothing more
        // A second connection that sends nothing at all.
        testsupport::SocketClient idle(socket);
        status = remote({"status"});
        // An unknown command is refused by name.
        unknown = remote({"launch"});
        after = remote({"status"});
    });
    EXPECT_EQ(status.status, 0) << status.output.toStdString();
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(error(unknown).contains("unknown command \"launch\""));
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(form->CaptureMode, window::CaptureModes::Idle) << "the half request never ran";
}

TEST_F(ScriptedConsole, RefusesEveryRequestWhileTheOperatorHasADialogOpen) {
    // An application-modal dialog parented to the window; while it is shown, even status is
    // refused.
    QDialog dialog(form.get());
    dialog.setWindowTitle("Camera Inventory");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ProgramReply status;
    runBeside([&] { status = remote({"status"}); });
    dialog.close();
    ProgramReply again;
    // After the dialog closes, the same request runs.
    runBeside([&] { again = remote({"status"}); });
    EXPECT_EQ(status.status, 1);
    EXPECT_TRUE(error(status).contains("dialog open (\"Camera Inventory\")"))
        << status.output.toStdString();
    EXPECT_EQ(again.status, 0);
}

TEST_F(ScriptedConsole, EndsAWaitWhenTheConsoleShowsAMessageAndRefusesWhileItIsOpen) {
    // The box is shown 300 ms later, so the wait is already pending when the message appears.
    QMessageBox box(QMessageBox::Critical, "Quen Tarvo Link", "Camera Cam1 does not answer.",
                    QMessageBox::Ok, form.get());
    box.setWindowModality(Qt::ApplicationModal);
    QTimer::singleShot(300, &box, [&] { box.show(); });
    ProgramReply wait, status;
    runBeside([&] {
        wait = remote({"wait", "RECORDED", "30"});
        status = remote({"status"});
    });
    box.close();
    // The wait ends with a failure that quotes the message, rather than running out its 30 s.
    EXPECT_EQ(wait.status, 1);
    EXPECT_TRUE(error(wait).contains("\"Camera Cam1 does not answer.\""))
        << wait.output.toStdString();
    EXPECT_EQ(status.status, 1);
    // With the box still open, status is refused as it is for any dialog.
    EXPECT_TRUE(error(status).contains("dialog open")) << status.output.toStdString();
}

TEST_F(ScriptedConsole, RefusesWhatWouldDisturbARunningSaveAndAnswersStatus) {
    RecordFixture::markUnsaved(*form);
    // Requests are handed to Handle directly on the window's thread, with replies caught by
    // ReplyChannel callbacks, instead of going through the socket.
    remote::RemoteCommands &commands = form->Remote().Commands();
    QByteArray saveReply, statusReply, connectReply;
    // Posted now, run inside the save's first round of window events.
    QTimer::singleShot(0, form.get(), [&] {
        commands.Handle(R"({"command":"status"})",
                        remote::ReplyChannel([&](const QByteArray &l) { statusReply = l; }));
        commands.Handle(R"({"command":"connect"})",
                        remote::ReplyChannel([&](const QByteArray &l) { connectReply = l; }));
    });
    // Handle returns only after the save has finished, so all three replies are in place for the
    // checks below.
    commands.Handle(R"({"command":"save","args":["--camera","1","--type","bmp","--from","0",)"
                    R"("--to","2","seq"]})",
                    remote::ReplyChannel([&](const QByteArray &l) { saveReply = l; }));
    const QJsonObject save = QJsonDocument::fromJson(saveReply).object();
    EXPECT_FALSE(save.contains("error")) << saveReply.toStdString();
    // The save's own message comes back in the reply's messages instead of being shown.
    EXPECT_EQ(save["messages"].toArray(), QJsonArray{"Save complete."});
    // A bare base name is placed in the fixture's output directory.
    EXPECT_EQ(save["base"].toString(), out + "/seq");
    EXPECT_EQ(save["files"].toArray(),
              (QJsonArray{out + "/seq0.bmp", out + "/seq1.bmp", out + "/seq2.bmp"}));
    EXPECT_TRUE(QFile::exists(out + "/seq0.bmp"));
    EXPECT_TRUE(QFile::exists(out + "/seq2.bmp"));
    const QJsonObject status = QJsonDocument::fromJson(statusReply).object();
    EXPECT_EQ(status["mode"].toString(), "Idle") << statusReply.toStdString();
    const QJsonObject connect = QJsonDocument::fromJson(connectReply).object();
    // connect is refused as busy with the save, while status was answered.
    EXPECT_TRUE(connect["error"].toString().contains("busy with \"save\""))
        << connectReply.toStdString();
}

// A request that comes while an answered arm's handler is still finishing
// the recording runs once that handler has returned, not inside it.
TEST_F(ScriptedConsole, RunsARequestAfterTheAnsweredArmHasFinishedItsRecording) {
    remote::RemoteCommands &commands = form->Remote().Commands();
    QByteArray armReply, setReply;
    bool armReturned = false, setBeforeArmReturned = false, asked = false;
    // Triggers the board as soon as it is armed, so the recording is made inside the arm request's
    // own handling.
    fx.whenArmed(*form, [] { testsupport::steer({"trigger", "1"}); });
    // When a row in the camera list turns RECORDED, the recording's handler is still running, and
    // a set request is sent from inside it.
    const auto watch = QObject::connect(
        form->InputGrid, &QTreeWidget::itemChanged, form.get(), [&](QTreeWidgetItem *row) {
            if (asked || window::RowStatus(row) != "RECORDED")
                return;
            asked = true;  // the recording's own handler is still at work here
            commands.Handle(R"({"command":"set","args":["segment","1"]})",
                            remote::ReplyChannel([&](const QByteArray &l) {
                                setReply = l;
                                // True only if the set replied before Handle for the arm returned,
                                // which must not happen.
                                setBeforeArmReturned = !armReturned;
                            }));
        });
    commands.Handle(R"({"command":"arm"})",
                    remote::ReplyChannel([&](const QByteArray &l) { armReply = l; }));
    // Set once Handle has returned; the set's reply must come after this point.
    armReturned = true;
    QObject::disconnect(watch);
    EXPECT_EQ(QJsonDocument::fromJson(armReply).object()["state"].toString(), "ARMED")
        << armReply.toStdString();
    ASSERT_TRUE(asked);
    // Waits for the deferred set to reply.
    ASSERT_TRUE(RecordFixture::waitFor([&] { return !setReply.isEmpty(); }));
    EXPECT_FALSE(setBeforeArmReturned);
    const QJsonObject set = QJsonDocument::fromJson(setReply).object();
    EXPECT_EQ(set["segment"].toInt(), 1) << setReply.toStdString();
    // A single RECORDED status: the set did not disturb the recording.
    EXPECT_EQ(fx.statuses(*form), QStringList{"RECORDED"});
}

TEST_F(ScriptedConsole, SetsTheRecordControlsThroughTheirListsAndShowsFrames) {
    ProgramReply rate, shutter, tooLong, notListed, segment, frame;
    runBeside([&] {
        // Values must be entries in the window's lists: 777 is not listed as a frame rate, and
        // segment 99 is refused.
        rate = remote({"set", "framerate", "1000"});
        shutter = remote({"set", "shutter", "2000"});
        // A shutter of 500 is refused because a shutter never exceeds one frame period at the new
        // rate.
        tooLong = remote({"set", "shutter", "500"});
        notListed = remote({"set", "framerate", "777"});
        segment = remote({"set", "segment", "99"});
        frame = remote({"frame", "0"});
    });
    ASSERT_EQ(rate.status, 0) << rate.output.toStdString();
    // The camera in slot 0, used to check what reached the camera rather than only the combo
    // boxes.
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    EXPECT_EQ(form->FrameRateCombo->currentText(), "1000");
    ASSERT_EQ(shutter.status, 0) << shutter.output.toStdString();
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_TRUE(error(tooLong).contains("never exceeds one frame period"))
        << error(tooLong).toStdString();
    EXPECT_EQ(cam->FrameRate, 1000);
    EXPECT_EQ(cam->Shutter, 1000);
    EXPECT_EQ(form->ShutterCombo->currentText(), "1/1000");
    EXPECT_EQ(notListed.status, 1);
    EXPECT_TRUE(error(notListed).contains("not in its list")) << error(notListed).toStdString();
    EXPECT_EQ(segment.status, 1);
    // frame needs a recording, and nothing has been recorded in this test.
    EXPECT_EQ(frame.status, 1) << "nothing is recorded";
    EXPECT_TRUE(error(frame).contains("holds no recording")) << error(frame).toStdString();
}

}  // namespace
