// The save and folder dialogs on their own: the "Save As" file chooser, the
// "Saving Out Options" dialog and the folder chooser.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include "TestSupport.h"
#include "platform/FourCC.h"
#include "saveout/CodecSizes.h"
#include "saveout/Com.h"
#include "saveout/Directory.h"
#include "saveout/Save.h"
#include "saveout/SaveOutController.h"
#include "state/Settings.h"

using namespace saveout;
using testsupport::MessageRecorder;

namespace {

void touch(const QString &path) {
    testsupport::writeFile(path.toStdString(), "x");
}

// Every control a user can operate has a name a screen reader can say.
void expectAccessibleNames(const QWidget &dialog) {
    // Walks every descendant widget, but only buttons, line edits, combo boxes and item views must
    // have an accessible name; labels and containers are skipped. A failure prints the class and
    // object name so the unnamed control can be found.
    for (const QWidget *w : dialog.findChildren<QWidget *>()) {
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
            qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
}

// Each test gets a freshly reset registry and a temporary save folder. The folder holds mixed-case
// and look-alike files plus an "Older" subfolder, and the form is shown with the save-out filter
// list and a range already set.
class FileChooser : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registry is global, so it is reset first; otherwise values left by an earlier test
        // would leak into this one.
        state::Lumoreg() = state::TLumoregistry{};
        state::TLumoregistry &reg = state::Lumoreg();
        reg.SavePath = dir.path().toStdString();
        reg.CodecFCC = static_cast<std::int32_t>(platform::MakeFourCC("MJPG"));
        // The dialog is expected to show 7550 as "75". On show it copies CodecFCC and CodecQual
        // into Handler and Quality, replacing the 0 and 1 set just below.
        reg.CodecQual = 7550;
        reg.CodecName = "Motion JPEG";
        reg.Handler = 0;
        reg.Quality = 1;
        // a.bmp and A2.BMP check that masks ignore case, a.bmpx checks that the whole extension
        // must match, and notes.txt matches no save type.
        for (const char *f : {"a.bmp", "A2.BMP", "a.bmpx", "clip.avi", "notes.txt"})
            touch(dir.filePath(f));
        QDir(dir.path()).mkdir("Older");
        sv.SetFilters(kSaveFilterList);
        // The first pair gives the limits and the second pair the starting fields. The tests
        // expect -5 and 6 in the fields, and a typed 45 clamped to 30.
        sv.SetRange(-29, 30, -5, 6);
        sv.FormShow();
    }
    // CodecRoundUp is shared beyond the dialog and one test toggles it, so it is cleared after
    // every test.
    void TearDown() override { CodecRoundUp = false; }

    QTemporaryDir dir;
    TSvForm sv;
};

TEST_F(FileChooser, OpensTheSaveFolderWithTheRememberedCodecMadeActive) {
    EXPECT_EQ(sv.windowTitle(), "Save As");
    EXPECT_EQ(sv.CurrentFolder(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(sv.Combo->currentData().toString(), sv.CurrentFolder());
    EXPECT_EQ(sv.CompName->text(), "Motion JPEG");
    EXPECT_EQ(sv.CompQuality->text(), "75");
    EXPECT_TRUE(sv.CompName->isReadOnly());
    // Showing the form overwrites Handler and Quality with the remembered codec and quality.
    EXPECT_EQ(state::Lumoreg().Handler, static_cast<std::int32_t>(platform::MakeFourCC("MJPG")));
    EXPECT_EQ(state::Lumoreg().Quality, 7550);
    EXPECT_TRUE(sv.ChosenPath.isEmpty());
    // The described types, then the TIFF stack.
    ASSERT_EQ(sv.FilterComboBox1->count(), 6);
    EXPECT_EQ(sv.FilterComboBox1->itemText(5), "TIFF Stack for ImageJ");
    EXPECT_EQ(sv.SaveStart->text(), "-5");
    EXPECT_EQ(sv.SaveEnd->text(), "6");
    expectAccessibleNames(sv);
}

// Folders are always listed first, then only files matching the chosen mask. Index 2 lists just
// "Older" because the folder holds no TIF files.
TEST_F(FileChooser, ListsEveryFolderAndTheFilesOfTheChosenType) {
    const struct {
        int filter;
        QStringList listed;
    } cases[] = {
        {0, {"Older", "clip.avi"}},
        {1, {"Older", "a.bmp", "A2.BMP"}},
        {2, {"Older"}},
    };
    for (const auto &c : cases) {
        sv.FilterComboBox1->setCurrentIndex(c.filter);
        EXPECT_EQ(sv.ListedNames(), c.listed) << c.filter;
    }
    // Setting a new filter list relists at once. The expected order is case-insensitive by name,
    // so "a.bmpx" comes before "A2.BMP" because '.' sorts before '2'.
    sv.SetFilters("All files|*.*");
    EXPECT_EQ(sv.ListedNames(),
              (QStringList{"Older", "a.bmp", "a.bmpx", "A2.BMP", "clip.avi", "notes.txt"}));
}

// Save starts disabled because the name field is empty.
TEST_F(FileChooser, ChoosingAFileNamesItAndSaveTakesTheFolderAndName) {
    EXPECT_FALSE(sv.SaveBtn->isEnabled());
    sv.FilterComboBox1->setCurrentIndex(1);
    // Row 0 is the "Older" folder, since folders come first, so row 1 is a.bmp.
    auto *model = static_cast<QStandardItemModel *>(sv.List->model());
    sv.ListItemChosen(model->index(1, 0));  // a.bmp
    EXPECT_EQ(sv.FileName->text(), "a");
    EXPECT_TRUE(sv.SaveBtn->isEnabled());
    // Choosing a folder row leaves the typed name as it was.
    sv.ListItemChosen(model->index(0, 0));  // a folder names nothing
    EXPECT_EQ(sv.FileName->text(), "a");

    // Opening a folder enters it. Up returns to its parent, and Back returns to the folder shown
    // before.
    sv.ListItemOpened(model->index(0, 0));  // into "Older"
    EXPECT_EQ(sv.CurrentFolder(), QDir(dir.filePath("Older")).absolutePath());
    sv.UpBtnClick();
    EXPECT_EQ(sv.CurrentFolder(), QDir(dir.path()).absolutePath());
    sv.ListItemOpened(model->index(0, 0));
    sv.BackBtnClick();
    EXPECT_EQ(sv.CurrentFolder(), QDir(dir.path()).absolutePath());

    // The typed ".avi" is dropped from ChosenPath and does not change the type. The BMP entry
    // stays chosen, and FilterIndex reports it one-based as 2 for combo index 1.
    sv.FileName->setText("shot.avi");
    sv.SaveBtn->click();
    EXPECT_EQ(sv.result(), QDialog::Accepted);
    EXPECT_EQ(sv.ChosenPath, QDir(dir.path()).absoluteFilePath("shot"));
    EXPECT_EQ(sv.FilterIndex(), 2);
    // Emptying the name disables Save again.
    sv.FileName->clear();
    EXPECT_FALSE(sv.SaveBtn->isEnabled());
}

TEST_F(FileChooser, TheFolderComboWalksUpTheFolderChain) {
    sv.OpenFolder(dir.filePath("Older"));
    // The combo runs from the root at index 0 down to the current folder last, so count minus 2 is
    // the parent of "Older".
    const int parent = sv.Combo->count() - 2;
    EXPECT_EQ(sv.Combo->itemData(0).toString(), QDir::rootPath());
    sv.Combo->setCurrentIndex(parent);
    sv.ComboChange(parent);
    EXPECT_EQ(sv.CurrentFolder(), QDir(dir.path()).absolutePath());
    // A folder that does not exist falls back to the home folder.
    sv.OpenFolder(dir.filePath("does not exist"));
    EXPECT_EQ(sv.CurrentFolder(), QDir::homePath());
}

TEST_F(FileChooser, NewFolderAndTheViewStyles) {
    MessageRecorder boxes;
    // The second new folder gets " 1" appended instead of clashing with the first, and no message
    // box is raised.
    sv.NewFolderBtnClick();
    sv.NewFolderBtnClick();
    EXPECT_TRUE(sv.ListedNames().contains("New Folder"));
    EXPECT_TRUE(sv.ListedNames().contains("New Folder 1"));
    EXPECT_TRUE(boxes.boxes.empty());

    // The four view actions switch between the icon list and the detail list. "Detail" selects
    // DetailList in the stack, and the others select List with icon mode or top-to-bottom list
    // mode.
    const QList<QAction *> styles = sv.ViewMenu->actions();
    ASSERT_EQ(styles.size(), 4);
    EXPECT_EQ(styles[0]->text(), "Large Icon");
    EXPECT_EQ(styles[3]->text(), "Detail");
    styles[3]->trigger();
    EXPECT_EQ(sv.ListViews->currentWidget(), sv.DetailList);
    styles[0]->trigger();
    EXPECT_EQ(sv.ListViews->currentWidget(), sv.List);
    EXPECT_EQ(sv.List->viewMode(), QListView::IconMode);
    styles[2]->trigger();
    EXPECT_EQ(sv.List->viewMode(), QListView::ListMode);
    EXPECT_EQ(sv.List->flow(), QListView::TopToBottom);
}

// The rows run in order, each starting from the fields left by the row before. A lone "-" keeps
// the start at -5, "-12.7" becomes -12, and 45 is clamped to 30. An empty end field reverts to the
// 6 given by SetRange.
TEST_F(FileChooser, RangeFieldsAreEditedAsTypedAndClampedToTheRecording) {
    const struct {
        QLineEdit *field;
        const char *typed, *shown;
        int start, end;
    } cases[] = {
        {sv.SaveStart, "-", "-", -5, 6},   {sv.SaveStart, "-12.7", "-12", -12, 6},
        {sv.SaveEnd, "45", "30", -12, 30}, {sv.SaveStart, "3-", "3", 3, 30},
        {sv.SaveEnd, "", "", 3, 6},
    };
    for (const auto &c : cases) {
        c.field->setText(c.typed);
        if (c.field == sv.SaveStart)
            sv.SaveStartChange();
        else
            sv.SaveEndChange();
        EXPECT_EQ(c.field->text(), c.shown) << c.typed;
        // After every edit the cursor is put back at the end of the rewritten text.
        EXPECT_EQ(c.field->cursorPosition(), c.field->text().size()) << c.typed;
        EXPECT_EQ(sv.StartFrame(), c.start) << c.typed;
        EXPECT_EQ(sv.EndFrame(), c.end) << c.typed;
    }
}

TEST_F(FileChooser, TheRoundUpBoxSetsTheSharedFlag) {
    // Each click toggles the shared CodecRoundUp flag directly.
    sv.CodecCB->click();
    EXPECT_TRUE(CodecRoundUp);
    sv.CodecCB->click();
    EXPECT_FALSE(CodecRoundUp);
}

TEST(SavingOutOptions, TakesTheLastCamerasSizeAndKeepsItsAspectRatio) {
    MessageRecorder boxes;
    // Two cameras without the joined save. The size fields take the last camera added (1280 x
    // 1024), and the dialog opens on Page2.
    TComForm com(false, 2);
    com.AddCamera("Left", QSize(640, 480));
    com.AddCamera("Right", QSize(1280, 1024));
    EXPECT_EQ(com.windowTitle(), "Saving Out Options");
    EXPECT_EQ(com.Pages->currentWidget()->objectName(), "Page2");
    EXPECT_EQ(com.IndRedW->text(), "1280");
    EXPECT_EQ(com.ComRedH->text(), "1024");
    EXPECT_TRUE(com.IndRedKeep->isChecked());
    EXPECT_TRUE(com.MCoptions->isEnabled());
    EXPECT_FALSE(com.JoinedRB->isEnabled()) << "joining is offered without the joined save";
    expectAccessibleNames(com);

    // Leading zeros are dropped, and the kept aspect ratio gives a height of 640 * 1024 / 1280 =
    // 512.
    com.IndRedW->setText("0640");
    com.SizeFieldDone(com.IndRedW);
    EXPECT_EQ(com.IndRedW->text(), "640");
    EXPECT_EQ(com.IndRedH->text(), "512");
    // With the ratio box cleared, a new height leaves the width untouched.
    com.IndRedKeep->setChecked(false);
    com.IndRedH->setText("300");
    com.SizeFieldDone(com.IndRedH);
    EXPECT_EQ(com.IndRedW->text(), "640");

    // A non-digit entry empties the field and raises one error box.
    com.IndRedW->setText("64x");
    com.SizeFieldDone(com.IndRedW);
    EXPECT_EQ(com.IndRedW->text(), "");
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Please enter only numerical numbers."});
    EXPECT_EQ(boxes.icons.back(), platform::MessageIcon::Error);

    com.CommentEdit->setText("run 4");
    com.BitBtn3->click();
    EXPECT_EQ(com.result(), QDialog::Accepted);
    const SaveOptions o = com.Options();
    EXPECT_FALSE(o.joined);
    // The width field, emptied above, falls back to the reference width of 1280, while the typed
    // height of 300 is kept.
    EXPECT_EQ(o.output, QSize(1280, 300)) << "an empty field is the reference size";
    EXPECT_EQ(o.reference, QSize(1280, 1024));
    EXPECT_EQ(o.comment, "run 4");
}

TEST(SavingOutOptions, JoiningNeedsMoreThanOneRowAndExactlyTwoCameras) {
    TComForm single(true, 1);
    // A single camera leaves the joining options disabled.
    EXPECT_FALSE(single.MCoptions->isEnabled());

    MessageRecorder boxes;
    TComForm com(true, 3);
    for (const char *name : {"Left", "Middle", "Right"})
        com.AddCamera(name, QSize(500, 400));
    // Choosing the joined save disables the per-camera size fields. OK then moves to Page1, which
    // lists all three cameras, instead of closing.
    com.JoinedRB->setChecked(true);
    EXPECT_FALSE(com.IndSize->isEnabled());
    com.BitBtn3->click();
    EXPECT_EQ(com.Pages->currentWidget()->objectName(), "Page1");
    EXPECT_EQ(com.result(), 0) << "the dialog stays open on the joined page";
    EXPECT_EQ(com.RGFiles->count(), 3);

    com.RGFiles->item(2)->setCheckState(Qt::Checked);
    // One checked camera is not enough, and an information box asks for two.
    com.BitBtn1->click();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Please select 2 to combine"});
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Information);
    // Left (item 0) and Right (item 2) are checked, and first and second follow list order.
    // Vertical is reported as orientation 1.
    com.RGFiles->item(0)->setCheckState(Qt::Checked);
    com.VerticalRB->setChecked(true);
    com.ComRedW->setText("250");
    // The 500 x 400 ratio gives 250 * 400 / 500 = 200.
    com.SizeFieldDone(com.ComRedW);
    EXPECT_EQ(com.ComRedH->text(), "200");
    com.BitBtn1->click();
    EXPECT_EQ(com.result(), QDialog::Accepted);
    const SaveOptions o = com.Options();
    EXPECT_TRUE(o.joined);
    EXPECT_EQ(o.first, "Left");
    EXPECT_EQ(o.second, "Right");
    EXPECT_EQ(o.orientation, 1);
    EXPECT_EQ(o.output, QSize(250, 200));
}

TEST(FolderChooser, OpensAtTheCurrentFolderAndHandsBackTheSelectedOne) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("logs/old");
    // The title is whatever the constructor is given. There is no selection and OK stays disabled
    // until a folder is opened.
    TDirectoryForm chooser("Defualt Save Path...");
    EXPECT_EQ(chooser.windowTitle(), "Defualt Save Path...");
    EXPECT_TRUE(chooser.SelectedFolder().isEmpty());
    EXPECT_FALSE(chooser.OKBtn->isEnabled());
    chooser.OpenAt(dir.filePath("logs/old"));
    EXPECT_EQ(chooser.SelectedFolder(), QDir(dir.filePath("logs/old")).absolutePath());
    EXPECT_TRUE(chooser.OKBtn->isEnabled());
    // Opening a missing folder keeps both the earlier selection and the enabled OK button.
    chooser.OpenAt(dir.filePath("gone"));  // a folder that does not exist changes nothing
    EXPECT_EQ(chooser.SelectedFolder(), QDir(dir.filePath("logs/old")).absolutePath());
    expectAccessibleNames(chooser);
}

}  // namespace
