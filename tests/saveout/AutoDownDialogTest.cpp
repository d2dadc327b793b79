// The Automatic Download Settings dialog on its own: filled from the
// settings, its enable rules, its input checks and what OK and Cancel keep.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "saveout/AutoDown.h"
#include "saveout/CodecSizes.h"
#include "state/Settings.h"

using namespace saveout;
using testsupport::MessageRecorder;

namespace {

class AutoDownDialog : public ::testing::Test {
  protected:
    // The dialog reads these registry values when it is built, and StoreSettings writes back to
    // them. Each test starts from the same values, whatever earlier tests stored.
    void SetUp() override {
        state::TLumoregistry &reg = state::Lumoreg();
        reg.AutoDownload = true;
        reg.AutoFileInc = true;
        reg.AutoSF = -3;
        reg.AutoEF = 4;
        // The file type is the index into the type list shown at 715, so 2 is BMP.
        reg.AutoFileType = 2;  // BMP
        reg.AutoFilename = "shot";
        reg.DateTime = false;
        reg.SavePath = "/data/saves";
    }
    MessageRecorder boxes;
};

TEST_F(AutoDownDialog, ShowsTheSettingsAndEnablesByTheBoxAndType) {
    TAutoDown dlg;
    EXPECT_TRUE(dlg.EnableAutoDownCB->isChecked());
    EXPECT_EQ(dlg.SaveStart->text(), "-3");
    EXPECT_EQ(dlg.SaveEnd->text(), "4");
    EXPECT_EQ(dlg.typeCombo->currentText(), "BMP");
    EXPECT_EQ(dlg.fileEB->text(), "shot");
    EXPECT_EQ(dlg.SavePath->text(), "/data/saves");
    EXPECT_TRUE(dlg.SavePath->isReadOnly());
    // Qt shows "&&" in a label as one ampersand, since a single "&" marks a shortcut key.
    EXPECT_EQ(dlg.EnableAutoIncCB->text(), "Recursive Arming && Triggering");
    EXPECT_FALSE(dlg.DTCB->isEnabled());
    EXPECT_FALSE(dlg.CodecCB->isEnabled());

    // Date and time and codec are enabled only for AVI. Switching to JPEG also unchecks the
    // date-and-time box, not just disables it.
    dlg.typeCombo->setCurrentIndex(0);  // AVI
    EXPECT_TRUE(dlg.DTCB->isEnabled());
    EXPECT_TRUE(dlg.CodecCB->isEnabled());
    dlg.DTCB->setChecked(true);
    dlg.typeCombo->setCurrentIndex(3);  // JPEG
    EXPECT_FALSE(dlg.DTCB->isChecked());
    EXPECT_FALSE(dlg.DTCB->isEnabled());

    // Unchecking the main box disables the range, format and name groups and the recursive box.
    // Checking it again enables them.
    dlg.EnableAutoDownCB->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *>{dlg.FrameRange, dlg.FileFormat, dlg.FileName,
                                                       dlg.EnableAutoIncCB})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    dlg.EnableAutoDownCB->setChecked(true);
    EXPECT_TRUE(dlg.SaveStart->isEnabled());
    EXPECT_TRUE(dlg.fileEB->isEnabled());
}

TEST_F(AutoDownDialog, TheTiffStackIsTheLastTypeAndIsKeptAsSix) {
    // Index 5 is the stack, the sixth entry. A stored 6 is past the list, and the dialog falls
    // back to index 0, AVI.
    state::Lumoreg().AutoFileType = 5;
    TAutoDown dlg;
    QStringList types;
    for (int i = 0; i < dlg.typeCombo->count(); ++i)
        types << dlg.typeCombo->itemText(i);
    EXPECT_EQ(types, (QStringList{"AVI", "TIFF", "BMP", "JPEG", "BIN", "TIFF Stack for ImageJ"}));
    EXPECT_EQ(dlg.typeCombo->currentText(), "TIFF Stack for ImageJ");
    EXPECT_FALSE(dlg.CodecCB->isEnabled()) << "no codec for a stack";
    EXPECT_FALSE(dlg.DTCB->isEnabled());
    dlg.OKBtn->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // The registry is written by StoreSettings, called here after OK has accepted the dialog.
    dlg.StoreSettings();
    EXPECT_EQ(state::Lumoreg().AutoFileType, 5);
    state::Lumoreg().AutoFileType = 6;  // not a type: the dialog shows AVI
    TAutoDown other;
    EXPECT_EQ(other.typeCombo->currentText(), "AVI");
}

struct TypedCase {
    const char *name;
    const char *field;
    const char *typed;
    const char *message;  // empty: accepted
};

// Deriving from the fixture gives each case the same registry setup and message recorder.
class AutoDownTyping : public AutoDownDialog, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(AutoDownTyping, RefusesCharactersTheFieldCannotTake) {
    const TypedCase &c = GetParam();
    TAutoDown dlg;
    auto *field = dlg.findChild<QLineEdit *>(c.field);
    ASSERT_NE(field, nullptr);
    field->clear();
    // keyClicks types one character at a time, so a refused character raises the error box as it
    // is typed.
    QTest::keyClicks(field, c.typed);
    if (*c.message) {
        ASSERT_FALSE(boxes.texts().empty());
        EXPECT_EQ(boxes.texts().front(), c.message);
        EXPECT_EQ(boxes.boxes.front().first, platform::MessageKind::Error);
        // Emptied at the refused character; what follows it stays.
        EXPECT_FALSE(field->text().contains(QString::fromLatin1(c.typed)));
    } else {
        EXPECT_TRUE(boxes.texts().empty());
        EXPECT_EQ(field->text(), c.typed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AutoDownTyping,
    ::testing::Values(
        TypedCase{"NegativeStart", "SaveStart", "-12", ""},
        TypedCase{"LetterInStart", "SaveStart", "1a", "Please enter only numerical data only."},
        TypedCase{"PointInEnd", "SaveEnd", "2.5", "Please enter only numerical data only."},
        TypedCase{"PlainName", "fileEB", "run_7 b", ""},
        TypedCase{"DotInName", "fileEB", "a.avi", "Please enter a filename with no '.' or '\\\\'."},
        TypedCase{"BackslashInName", "fileEB", "a\\b",
                  "Please enter a filename with no '.' or '\\\\'."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AutoDownDialog, OkNeedsANameAndKeepsTheControlsCancelKeepsNothing) {
    {
        TAutoDown dlg;
        dlg.fileEB->clear();
        dlg.OKBtn->click();
        EXPECT_EQ(boxes.texts(), std::vector<QString>{"Please enter a file name."});
        // An empty name is refused with a box and leaves the dialog not accepted.
        EXPECT_NE(dlg.result(), QDialog::Accepted);

        dlg.fileEB->setText("take");
        // A lone "-" is not a number, so AutoSF stays -3 while the "9" typed in SaveEnd is stored.
        dlg.SaveStart->setText("-");  // a lone "-" keeps the setting
        dlg.SaveEnd->setText("9");
        dlg.typeCombo->setCurrentIndex(4);  // BIN
        dlg.EnableAutoIncCB->setChecked(false);
        dlg.OKBtn->click();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        dlg.StoreSettings();
    }
    const state::TLumoregistry &reg = state::Lumoreg();
    EXPECT_EQ(reg.AutoFilename, "take");
    EXPECT_EQ(reg.AutoSF, -3);
    EXPECT_EQ(reg.AutoEF, 9);
    EXPECT_EQ(reg.AutoFileType, 4);
    EXPECT_FALSE(reg.AutoFileInc);
    EXPECT_TRUE(reg.AutoDownload);
    EXPECT_FALSE(CodecRoundUp);

    // The block above has already destroyed the first dialog. This one is cancelled, so the name
    // typed into it never reaches the registry.
    TAutoDown dlg;
    dlg.fileEB->setText("other");
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(state::Lumoreg().AutoFilename, "take");
}

}  // namespace
