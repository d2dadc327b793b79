// The information window and the information-memory editor on a connected
// simulated head: what they show, what reaches the head's memory, files,
// the closing question and a head that stops answering.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <map>

#include "AccessibleText.h"
#include "cameraui/CamInfo.h"
#include "cameraui/CifFile.h"
#include "cameraui/Eprom.h"
#include "shell/ConnectFixture.h"

using cameraui::TCamInfoForm;
using cameraui::TEprom;
using platform::MessageAnswer;
using platform::MessageKind;
using testsupport::ConnectFixture;
using testsupport::MessageRecorder;

namespace {

// The head keeps its information memory in a file beside the simulation's
// set-up, so what the console writes outlives closing the library.
constexpr const char *kIni =
    "[global]\nboards=1\neeprom_write_ms=1\n[board1]\npresent=1\ninfo_file=head1.eeprom\n";

// Runs the simulation's control program with args and waits up to 10 s. A timeout or a non-zero
// exit fails the test with the program's error output; being an ASSERT in a void helper, it
// returns only from here, so the caller keeps running.
void steerSimulation(const QStringList &args) {
    QProcess ctl;
    ctl.start(QStringLiteral(LUMOPCI_CTL), args);
    ASSERT_TRUE(ctl.waitForFinished(10000));
    ASSERT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
}

// Each test gets its own ConnectFixture over kIni with one board named Left in the inventory, then
// reloads the settings. The destructor clears SuperUserMode, which tests set on state::State(), so
// it does not carry into the next test.
class CamInfoTest : public ::testing::Test {
  protected:
    CamInfoTest() : fx(kIni) {
        fx.storeInventory({{1, "Left"}});
        state::ReadSettings();
    }
    ~CamInfoTest() override { state::State().SuperUserMode = false; }

    // Connects the window's cameras and selects the first row.
    camera::TSonOfLumoCam &connect(shell::TMasterForm &form) {
        ConnectFixture::connect(form);
        // Clearing the current item first makes selecting row 0 a real change, so the grid's
        // selection handling runs even if row 0 was already current.
        form.InputGrid->setCurrentItem(nullptr);
        form.InputGrid->setCurrentItem(form.InputGrid->topLevelItem(0));
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
        EXPECT_TRUE(cam && cam->Connected);
        return *cam;
    }

    // Reads the byte from the head itself, not from the camera's InfoBytes copy; x starts at −1,
    // so a read that sets nothing also shows as −1.
    static int headByte(camera::TSonOfLumoCam &cam, int address) {
        int x = -1;
        EXPECT_TRUE(cam.Head().ReadInfoByte(address, x));
        return x;
    }

    // Table rows follow byte addresses, so row 12 shows the byte that headByte(cam, 12) reads.
    static QString cell(const TEprom &editor, int row, int column) {
        return editor.MInfo->item(row, column)->text();
    }

    // The next file dialog chooses path (empty: cancels it).
    static void chooseFile(const QString &path, QStringList *titles = nullptr) {
        // The runner serves the next dialog opened and casts it to QFileDialog, so that dialog
        // must be a file dialog or the reference cast throws std::bad_cast. The title is recorded
        // before choosing.
        platform::SetDialogRunner([path, titles](QDialog &d) {
            auto &files = dynamic_cast<QFileDialog &>(d);
            if (titles)
                *titles << files.windowTitle();
            if (path.isEmpty())
                return int(QDialog::Rejected);
            files.selectFile(path);
            return int(QDialog::Accepted);
        });
    }

    QString filePath(const char *name) const { return fx.dir.filePath(name); }

    ConnectFixture fx;
};

TEST_F(CamInfoTest, InformationShowsTheSelectedCameraAndItsServiceGroupOnlyToSuperUsers) {
    MessageRecorder boxes;
    shell::TMasterForm form;
    EXPECT_FALSE(form.CamInfo->isEnabled()) << "no camera connected";
    EXPECT_EQ(form.CamInfo->accessibleName(), "Information");
    camera::TSonOfLumoCam &cam = connect(form);
    ASSERT_TRUE(form.CamInfo->isEnabled());

    for (const bool superUser : {false, true}) {
        state::State().SuperUserMode = superUser;
        std::map<QString, QString> shown;
        // Starts at the opposite of the expected value, so the check after the click fails if the
        // window never opens.
        bool serviceVisible = !superUser;
        QStringList unnamed;
        platform::SetDialogRunner([&](QDialog &d) {
            auto &info = dynamic_cast<TCamInfoForm &>(d);
            EXPECT_EQ(info.windowTitle(), "Tarvo Information");
            // CamInfoFields pairs each caption with the value expected on screen; both the shown
            // text and what a screen reader announces are checked.
            for (const auto &field : cameraui::CamInfoFields(cam)) {
                shown[field.first] = info.FieldText(field.first);
                // A screen reader hears the value, the caption as its description.
                QLabel *value = info.FieldValue(field.first);
                EXPECT_EQ(testsupport::SpokenName(value), field.second);
                EXPECT_EQ(testsupport::SpokenDescription(value), field.first);
            }
            serviceVisible = info.SuperUserGroup->isVisibleTo(&info);
            for (QWidget *w : info.findChildren<QWidget *>())
                if ((qobject_cast<QPushButton *>(w) || qobject_cast<QGroupBox *>(w)) &&
                    w->accessibleName().isEmpty())
                    unnamed << w->objectName();
            EXPECT_FALSE(info.resetsensbut->isEnabled()) << "it has nothing to do";
            return int(QDialog::Accepted);
        });
        form.CamInfo->click();
        EXPECT_EQ(serviceVisible, superUser);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u',').toStdString();
        // The firmware date uses the machine's locale in short form, so this expectation follows
        // the locale the tests run under.
        const QString date = QLocale::system().toString(QDate(2006, 6, 15), QLocale::ShortFormat);
        const std::map<QString, QString> expected = {
            {"Make", "Quen "},
            {"Model", "TARVO 1280"},
            {"Serial No", "S001"},
            {"Frame Rate", QString::number(cam.FrameRate)},
            {"Exposure", "1/" + QString::number(cam.Shutter)},
            {"AOI TL", QStringLiteral("X: %1 Y: %2").arg(cam.AoiLeft).arg(cam.AoiTop)},
            {"AOIBR", QStringLiteral("X: %1 Y: %2").arg(cam.AoiRight).arg(cam.AoiBottom)},
            {"Timings", "Internal {Master}"},
            {"Type", "Color"},
            {"Firmware Date", date}};
        EXPECT_EQ(shown, expected);
    }
    // No message box may appear in either pass.
    EXPECT_TRUE(boxes.boxes.empty());
    form.FormClose();
}

// The edit is written, the window closed and the head connected again, so the new model and serial
// number must come back from the head's memory.
TEST_F(CamInfoTest, EditedBytesReachTheHeadAndTheIdentityAfterReconnecting) {
    MessageRecorder boxes;
    state::State().SuperUserMode = true;
    {
        shell::TMasterForm form;
        camera::TSonOfLumoCam &cam = connect(form);
        bool edited = false;
        // One runner for both windows: the information window opens the editor.
        platform::SetDialogRunner([&](QDialog &d) {
            if (auto *info = dynamic_cast<TCamInfoForm *>(&d)) {
                // The button opens the editor through this same runner, nested inside the
                // information window's run.
                info->eprombut->click();
                return int(QDialog::Accepted);
            }
            auto &editor = dynamic_cast<TEprom &>(d);
            EXPECT_EQ(editor.windowTitle(), "Eprom");
            // One row per byte of the information memory.
            EXPECT_EQ(editor.MInfo->rowCount(), 91);
            EXPECT_EQ(cell(editor, 10, TEprom::CharColumn), "S");
            EXPECT_FALSE(editor.WriteInfo->isEnabled());
            for (QWidget *w : editor.findChildren<QWidget *>()) {
                if (qobject_cast<QPushButton *>(w) || qobject_cast<QGroupBox *>(w) ||
                    w == editor.MInfo) {
                    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
                }
            }
            // The model name's first letter typed as a character, the
            // serial number's last digit typed as a number.
            editor.MInfo->item(0, TEprom::CharColumn)->setText("Q");
            // 57 is the code of '9', so the character column follows the digit column, just as
            // 'Q', 81, shows in binary as 01010001.
            editor.MInfo->item(13, TEprom::DigColumn)->setText("57");
            EXPECT_EQ(cell(editor, 13, TEprom::CharColumn), "9");
            EXPECT_EQ(cell(editor, 0, TEprom::BinColumn), "01010001");
            EXPECT_TRUE(editor.WriteInfo->isEnabled());
            editor.WriteInfo->click();
            // Writing clears the pending change, which is why the OK click after it asks nothing.
            EXPECT_FALSE(editor.WriteInfo->isEnabled());
            editor.OKBut->click();  // nothing unwritten: no question
            edited = true;
            return editor.result();
        });
        form.CamInfo->click();
        ASSERT_TRUE(edited);
        EXPECT_EQ(headByte(cam, 0), 'Q');
        EXPECT_EQ(headByte(cam, 13), '9');
        form.FormClose();
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.texts().front().toStdString();

    // A new window reconnects; ModelText and SerialText now carry the edited bytes 0 and 13.
    shell::TMasterForm again;
    camera::TSonOfLumoCam &cam = connect(again);
    EXPECT_EQ(cam.ModelText, "QARVO 1280");
    EXPECT_EQ(cam.SerialText, "S009");
    QString model, serial;
    platform::SetDialogRunner([&](QDialog &d) {
        auto &info = dynamic_cast<TCamInfoForm &>(d);
        model = info.FieldText("Model");
        serial = info.FieldText("Serial No");
        return int(QDialog::Accepted);
    });
    again.CamInfo->click();
    EXPECT_EQ(model, "QARVO 1280");
    EXPECT_EQ(serial, "S009");
    again.FormClose();
}

// One answer to the closing question, with whether the editor then closes and whether byte 12
// reaches the head.
struct CloseAnswer {
    const char *name;
    MessageAnswer answer;
    bool closes;
    bool writes;
};

class ClosingTheEditor : public CamInfoTest, public ::testing::WithParamInterface<CloseAnswer> {};

TEST_P(ClosingTheEditor, AfterLoadingAFileAsksWhetherToWriteTheChanges) {
    const CloseAnswer &c = GetParam();
    shell::TMasterForm form;
    camera::TSonOfLumoCam &cam = connect(form);
    // A copy of the camera's bytes with only byte 12 changed from '0' to 'Z', so the file differs
    // from the head in one place.
    std::vector<int> fromFile = cam.InfoBytes;
    fromFile[12] = 'Z';
    QString error;
    ASSERT_TRUE(cameraui::SaveCif(filePath("other.CIF"), fromFile, error));

    // The editor is opened directly on the camera, without the information window, and FormCreate
    // fills it before use.
    TEprom editor(cam, &form);
    editor.FormCreate();
    editor.show();
    QStringList titles;
    chooseFile(filePath("other.CIF"), &titles);
    // BitBtn1 loads a file: it fills the table and enables WriteInfo, but leaves the camera's
    // bytes and the head as they were.
    editor.BitBtn1->click();
    EXPECT_EQ(titles, QStringList{"Load EEPROM data to File...."});
    EXPECT_EQ(cell(editor, 12, TEprom::CharColumn), "Z");
    EXPECT_TRUE(editor.WriteInfo->isEnabled());
    EXPECT_EQ(cam.InfoBytes[12], '0') << "nothing taken before it is written";

    // The recorder gives c.answer to the question. Cancel keeps the editor open and writes
    // nothing, No closes without writing, and Yes writes and then closes.
    MessageRecorder boxes(c.answer);
    editor.OKBut->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, MessageKind::ConfirmationWithCancel);
    EXPECT_EQ(boxes.boxes[0].second,
              "Changes have not yet been written to the EEPROM!\n\rDo you want to write the "
              "changes before closing?");
    EXPECT_EQ(editor.isVisible(), !c.closes);
    EXPECT_EQ(headByte(cam, 12), c.writes ? 'Z' : '0');
    EXPECT_EQ(cell(editor, 12, TEprom::CharColumn), "Z") << "the operator's value stays";
    form.FormClose();
}

// Names each case after its answer.
INSTANTIATE_TEST_SUITE_P(Answers, ClosingTheEditor,
                         ::testing::Values(CloseAnswer{"Cancel", MessageAnswer::Cancel, false,
                                                       false},
                                           CloseAnswer{"No", MessageAnswer::No, true, false},
                                           CloseAnswer{"Yes", MessageAnswer::Yes, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CamInfoTest, AFileOfTheWrongSizeOrMissingIsRefusedAndNeverReachesTheHead) {
    shell::TMasterForm form;
    camera::TSonOfLumoCam &cam = connect(form);
    TEprom editor(cam, &form);
    editor.FormCreate();
    const std::vector<int> before = editor.Model().Bytes();

    // A valid file for 91 bytes minus its last byte, so it is one byte short of a Camera Info
    // File.
    QByteArray shortFile = cameraui::CifBytes(std::vector<int>(91, 'X'));
    shortFile.chop(1);
    QFile file(filePath("short.CIF"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shortFile);
    file.close();

    MessageRecorder boxes;
    chooseFile(file.fileName());
    editor.BitBtn1->click();
    // A path that does not exist gives a second, different message.
    chooseFile(filePath("missing.CIF"));
    editor.BitBtn1->click();
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{file.fileName() +
                                        " cannot be loaded. It holds 367 bytes; a Camera Info "
                                        "File holds 368. The editor and the camera were left "
                                        "unchanged.",
                                    filePath("missing.CIF") + " : file not found!"}));
    EXPECT_EQ(boxes.boxes[0].first, MessageKind::Error);
    // Neither refusal changes the editor's bytes, enables WriteInfo or touches the head, whose
    // byte 0 is still 'T'.
    EXPECT_EQ(editor.Model().Bytes(), before);
    EXPECT_FALSE(editor.WriteInfo->isEnabled());
    EXPECT_EQ(headByte(cam, 0), 'T');
    form.FormClose();
}

TEST_F(CamInfoTest, AValueNoByteHoldsIsRefusedWithAMessageAndTheRowShowsTheByte) {
    shell::TMasterForm form;
    camera::TSonOfLumoCam &cam = connect(form);
    TEprom editor(cam, &form);
    editor.FormCreate();
    const QString digit = cell(editor, 0, TEprom::DigColumn);
    MessageRecorder boxes;
    // Setting the text triggers the editor's check at once: 300 does not fit a byte, so an error
    // is shown and the cell is put back.
    editor.MInfo->item(0, TEprom::DigColumn)->setText("300");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, MessageKind::Error);
    EXPECT_EQ(boxes.boxes[0].second,
              "\"300\" is outside 0..255, the values a byte of the information memory can "
              "hold. The byte keeps its value.");
    EXPECT_EQ(cell(editor, 0, TEprom::DigColumn), digit);
    EXPECT_EQ(cell(editor, 0, TEprom::CharColumn), "T");
    EXPECT_EQ(editor.Model().Bytes()[0], 'T');
    EXPECT_FALSE(editor.WriteInfo->isEnabled());
    form.FormClose();
}

// BitBtn2 saves the editor's bytes; the saved file must load back as exactly the camera's bytes.
TEST_F(CamInfoTest, SavingWritesA368ByteFileAndAsksBeforeOverwriting) {
    shell::TMasterForm form;
    camera::TSonOfLumoCam &cam = connect(form);
    TEprom editor(cam, &form);
    editor.FormCreate();
    const QString path = filePath("saved.CIF");
    {
        MessageRecorder boxes;
        QStringList titles;
        chooseFile(path, &titles);
        editor.BitBtn2->click();
        EXPECT_EQ(titles, QStringList{"Save EEPROM data to File...."});
        EXPECT_EQ(boxes.texts(), std::vector<QString>{"EEPROM data saved successfully to " + path});
        EXPECT_EQ(QFile(path).size(), 368);
        QString error;
        EXPECT_EQ(cameraui::LoadCif(path, error), std::optional(cam.InfoBytes));
    }
    // Each pass first leaves a 3-byte file at the path, so the size tells whether the answer let
    // the save overwrite it: No keeps 3 bytes, Yes writes 368.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
        old.close();
        MessageRecorder boxes(answer);
        chooseFile(path);
        editor.BitBtn2->click();
        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_EQ(boxes.boxes[0].second, path + " already exists! Overwrite?");
        EXPECT_EQ(boxes.icons[0], platform::MessageIcon::Warning);
        EXPECT_EQ(QFile(path).size(), answer == MessageAnswer::Yes ? 368 : 3);
    }
    form.FormClose();
}

TEST_F(CamInfoTest, AHeadThatStopsAnsweringFailsTheWritePromptlyAndTheEditsStay) {
    shell::TMasterForm form;
    camera::TSonOfLumoCam &cam = connect(form);
    TEprom editor(cam, &form);
    editor.FormCreate();
    editor.MInfo->item(0, TEprom::CharColumn)->setText("Q");
    // Unplugging board 1 in the simulation makes the next write get no answer.
    steerSimulation({"unplug", "1"});

    MessageRecorder boxes;
    QElapsedTimer clock;
    clock.start();
    // WriteInfoClick reports failure by returning false, so the test calls and times it directly
    // instead of clicking.
    EXPECT_FALSE(editor.WriteInfoClick());
    // A bound against hanging, far above the second it may take.
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, MessageKind::Error);
    EXPECT_EQ(boxes.boxes[0].second,
              "Writing the EEPROM failed at byte 0: the camera did not answer. The bytes after "
              "it were not written; the values in the editor are kept.");
    // After the failure the edit stays in the table and the editor's model, and WriteInfo stays
    // enabled for a retry. The camera's cached byte is unchanged.
    EXPECT_EQ(cell(editor, 0, TEprom::CharColumn), "Q");
    EXPECT_EQ(editor.Model().Bytes()[0], 'Q');
    EXPECT_TRUE(editor.WriteInfo->isEnabled());
    EXPECT_EQ(cam.InfoBytes[0], 'T');

    // Replugging lets the same editor retry, and success updates both the head and the camera's
    // InfoBytes.
    steerSimulation({"replug", "1"});
    EXPECT_TRUE(editor.WriteInfoClick());
    EXPECT_EQ(headByte(cam, 0), 'Q');
    EXPECT_EQ(cam.InfoBytes[0], 'Q');
    form.FormClose();
}

}  // namespace
