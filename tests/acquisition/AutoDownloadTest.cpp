// The automatic download after the last memory segment is recorded, end to
// end on a simulated board: segments re-armed one after another, every
// segment saved into Session / camera / "Segmemt" folders or one raw file,
// the cameras armed again after each download; and a download that cannot
// make its folders, which stops the re-arming and keeps the recordings
// marked unsaved.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <algorithm>

#include "FileSupport.h"
#include "RecordFixture.h"
#include "TestSupport.h"
#include "camera/TarvoClass.h"
#include "saveout/RangeSaves.h"
#include "state/Settings.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

// One simulated board with 64 MiB; with the 12-buffer ring passed below, SetUp expects four memory
// segments.
constexpr const char *kIni = "[global]\nboards=1\n[board1]\nmemory_mib=64\n";

class AutomaticDownload : public ::testing::Test {
  protected:
    AutomaticDownload() : fx(kIni, 12) {}

    // Sets up automatic download of frames -1..1 (AutoSF, AutoEF) into the saves folder, with
    // AutoInc set so each recording re-arms the next segment. The pause between sequence frames is
    // set to 0 to speed downloads, and TearDown sets it back to 50.
    void SetUp() override {
        fx.storeInventory({{1, "Camera"}});
        fx.setInt("AutoInc", 1);
        fx.setInt("Finfo", 0);
        state::ReadSettings();
        out = QDir(fx.dir.filePath("saves")).absolutePath();
        QDir().mkpath(out);
        state::TLumoregistry &reg = state::Lumoreg();
        reg.AutoDownload = true;
        reg.AutoFilename = "shot";
        reg.AutoSF = -1;
        reg.AutoEF = 1;
        reg.SavePath = out.toStdString();
        saveout::SetSequenceFramePause(0);
        // The form is held on the heap so TearDown can close it with FormClose and free it, and
        // skip both when SetUp stopped before creating it.
        owned = std::make_unique<shell::TMasterForm>();
        formPtr = owned.get();
        fx.start(form());
        ASSERT_EQ(form().MemSegCB->count(), 4);
        form().TRiggerCombo->setCurrentIndex(1);  // trigger in the centre: frames -5..6
    }

    void TearDown() override {
        saveout::SetSequenceFramePause(50);
        if (owned)
            owned->FormClose();
        owned.reset();
    }

    // Arms the first segment; every arming is triggered, `triggers` times.
    void armAndTrigger(int triggers) {
        form().MemSegCB->setCurrentIndex(0);
        fx.whenArmed(
            form(),
            [] {
                testsupport::steer({"trigger", "1"});
            },
            triggers);
        form().Arm1->trigger();
    }

    shell::TMasterForm &form() { return *formPtr; }

    // Returns the Recorded value of each segment of camera slot 0, in order. The tests expect 1
    // after a download that saved only part of a recording and 2 after the raw download.
    std::vector<int> recordedBytes() {
        std::vector<int> r;
        for (const camera::SegmentRecord &s : camera::CameraInSlot(0)->Segments())
            r.push_back(s.Recorded);
        return r;
    }

    static QStringList entries(const QString &folder, QDir::Filters filters) {
        return QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
    }

    RecordFixture fx;
    MessageRecorder boxes;
    std::unique_ptr<shell::TMasterForm> owned;
    shell::TMasterForm *formPtr = nullptr;
    QString out;
};

TEST_F(AutomaticDownload, BitmapsOfEverySegmentInEachSessionAndArmsAgainEachTime) {
    state::Lumoreg().AutoFileType = 2;  // BMP
    state::Lumoreg().AutoFileInc = true;
    // Two whole rounds of four segments; the third round's first arming,
    // after the second download, is stopped instead of triggered.
    int armings = 0;
    bool stopped = false;
    form().MemSegCB->setCurrentIndex(0);
    fx.whenArmed(
        form(),
        [&] {
            // Armings one to eight are triggered, two rounds of four segments. The ninth must come
            // at segment 0 again, after the second download, and is stopped.
            if (++armings <= 8) {
                testsupport::steer({"trigger", "1"});
                return;
            }
            stopped = true;
            EXPECT_EQ(form().MemSegCB->currentIndex(), 0);
            form().StopBut->click();
        },
        9);
    form().Arm1->trigger();
    // Allows up to two minutes of event loop for both downloads and the stop.
    ASSERT_TRUE(
        fx.waitFor([&] { return stopped && form().CaptureMode == CaptureModes::Idle; }, 120000))
        << "armed " << armings << " times";
    // Runs 200 ms more so that any late folder, file or box would show in the checks below.
    fx.waitFor([] { return false; }, 200);

    EXPECT_EQ(entries(out, QDir::Dirs), (QStringList{"Session 1", "Session 2"}));
    for (const QString session : {"Session 1", "Session 2"}) {
        const QString camera = out + "/" + session + "/Camera 1";
        EXPECT_EQ(entries(out + "/" + session, QDir::AllEntries), QStringList{"Camera 1"});
        EXPECT_EQ(entries(camera, QDir::AllEntries),
                  (QStringList{"Segmemt 1", "Segmemt 2", "Segmemt 3", "Segmemt 4"}));
        // With AutoFileInc set, each file is named by its frame, -1 to 1, inside one Segmemt
        // folder per segment.
        for (int m = 1; m <= 4; ++m)
            EXPECT_EQ(entries(camera + "/Segmemt " + QString::number(m), QDir::Files),
                      (QStringList{"shot-1.bmp", "shot0.bmp", "shot1.bmp"}))
                << session.toStdString() << " segment " << m;
    }
    // The series re-armed over segments whose frames outside the download's
    // range were never saved without asking: the settings chose -1..1.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
    const std::vector<int> recorded = recordedBytes();
    // Segment 0 is left out because the stopped ninth arming took it, and Stop during arming
    // leaves a segment empty.
    EXPECT_EQ(std::vector<int>(recorded.begin() + 1, recorded.end()), (std::vector<int>{1, 1, 1}))
        << "frames -5..-2 and 2..6 of each recording were not downloaded";
}

TEST_F(AutomaticDownload, RawFilesHaveNoSegmentFolders) {
    state::Lumoreg().AutoFileType = 4;  // BIN
    state::Lumoreg().AutoFileInc = false;
    // Four triggers fill the four segments once. With AutoFileInc off, the download writes one raw
    // pair for the camera and the test expects no further arming.
    armAndTrigger(4);
    ASSERT_TRUE(fx.waitFor([&] { return QDir(out + "/Session 1/Camera 1").exists(); }, 60000));
    ASSERT_TRUE(fx.waitFor([&] { return recordedBytes() == std::vector<int>{2, 2, 2, 2}; }, 60000));
    EXPECT_EQ(entries(out + "/Session 1/Camera 1", QDir::AllEntries),
              (QStringList{"shot.BIN", "shot.HDC"}));
    fx.waitFor([] { return false; }, 300);
    EXPECT_EQ(form().CaptureMode, CaptureModes::Idle) << "not armed again";
    EXPECT_EQ(form().MemSegCB->currentIndex(), 3);
    // The streamed text is built only when the check fails, so front() is read only from a
    // non-empty list.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
}

TEST_F(AutomaticDownload, TiffStacksOfEverySegmentWithTheirFrameTables) {
    state::Lumoreg().AutoFileType = 5;  // TIFF Stack for ImageJ
    state::Lumoreg().AutoFileInc = false;
    armAndTrigger(4);
    const QString camera = out + "/Session 1/Camera 1";
    ASSERT_TRUE(fx.waitFor(
        [&] {
            const auto &segments = camera::CameraInSlot(0)->Segments();
            return std::all_of(segments.begin(), segments.end(),
                               [](const camera::SegmentRecord &s) { return s.Downloaded; });
        },
        60000));
    fx.waitFor([] { return false; }, 300);
    EXPECT_EQ(recordedBytes(), (std::vector<int>{1, 1, 1, 1})) << "frames -1..1 of -5..6 each";
    EXPECT_EQ(entries(camera, QDir::AllEntries),
              (QStringList{"Segmemt 1", "Segmemt 2", "Segmemt 3", "Segmemt 4"}));
    for (int m = 1; m <= 4; ++m) {
        const QString folder = camera + "/Segmemt " + QString::number(m);
        EXPECT_EQ(entries(folder, QDir::Files), (QStringList{"shot.csv", "shot.tif", "shot.txt"}))
            << "segment " << m;
        const std::string table = testsupport::readFile((folder + "/shot.csv").toStdString());
        // The table starts with its header and then frame -1; the four line ends are the header
        // plus frames -1, 0 and 1.
        EXPECT_EQ(table.rfind("frame,time_s,buffer\n-1,", 0), 0u) << table;
        EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4) << table;
    }
    // As above, front() is reached only when the list is not empty.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
}

TEST_F(AutomaticDownload, AFolderThatCannotBeMadeStopsTheArmingAndKeepsTheRecordingsUnsaved) {
    state::Lumoreg().AutoFileType = 2;
    state::Lumoreg().AutoFileInc = true;
    // SavePath names a file: no folder can be made in it.
    const QString blocker = out + "/blocker";
    testsupport::writeFile(blocker.toStdString(), "x");
    state::Lumoreg().SavePath = blocker.toStdString();
    // Five triggers are allowed, but the test expects the series to stop after the four segments,
    // at the first download.
    armAndTrigger(5);
    // Waits for two boxes: the folder error, then the notice that re-arming has stopped.
    ASSERT_TRUE(fx.waitFor([&] { return boxes.texts().size() >= 2; }, 60000));
    fx.waitFor([] { return false; }, 500);
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{
                  "ERROR: Unable to create folder!",
                  "The automatic download did not finish, so the recordings not saved stay in the "
                  "grabber memory, marked unsaved. Recursive arming and triggering has stopped."}));
    EXPECT_EQ(form().CaptureMode, CaptureModes::Idle) << "not armed again";
    EXPECT_EQ(form().MemSegCB->currentIndex(), 3);
    EXPECT_EQ(recordedBytes(), (std::vector<int>{1, 1, 1, 1}));
    // Nothing was made in the save folder beyond the blocking file.
    EXPECT_EQ(entries(out, QDir::AllEntries), QStringList{"blocker"});
}

}  // namespace
