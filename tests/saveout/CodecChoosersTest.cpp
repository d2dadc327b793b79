// The compressor-choice dialog and the two codec choosers over it: which
// settings change, what the Save dialog shows, and that the throw-away
// probe files in the temporary folder are gone afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <functional>

#include "AccessibleText.h"
#include "platform/DialogRunner.h"
#include "platform/FourCC.h"
#include "platform/VideoEncoders.h"
#include "saveout/CodecChoosers.h"
#include "saveout/CompressorChoice.h"
#include "state/Settings.h"

using namespace saveout;
using platform::MakeFourCC;

namespace {

// The codes are cast to std::int32_t so they compare directly with the settings' Handler and
// CodecFCC fields.
const std::int32_t kDibCode = static_cast<std::int32_t>(platform::kFourCCDib);
const std::int32_t kMjpgCode = static_cast<std::int32_t>(MakeFourCC("MJPG"));
const std::int32_t kFfv1Code = static_cast<std::int32_t>(MakeFourCC("FFV1"));

// Answers the compressor dialog: picks the entry with `description`, sets
// the quality slider (when >= 0) and presses OK, or cancels. Records the
// files of the temporary folder while the dialog is up.
class DialogAnswer {
  public:
    // The runner stands in for running the dialog. Dialogs that are not a TCompressorChoice are
    // rejected without being counted. It captures this, so the DialogAnswer must outlive every
    // dialog it answers; the destructor clears the runner for that reason.
    DialogAnswer(QString description, int qualityPercent, bool confirm) {
        platform::SetDialogRunner([=, this](QDialog &dialog) {
            auto *choice = dynamic_cast<TCompressorChoice *>(&dialog);
            if (!choice)
                return int(QDialog::Rejected);
            ++shown;
            // The snapshot is taken while the dialog is up, so any probe file created before it
            // and removed after it is caught.
            tempFilesWhileShown = QDir(QDir::tempPath()).entryList(QDir::Files);
            const int index = choice->CompressorCombo->findText(description);
            EXPECT_GE(index, 0) << description.toStdString();
            choice->CompressorCombo->setCurrentIndex(index);
            if (qualityPercent >= 0)
                choice->QualitySlider->setValue(qualityPercent);
            return int(confirm ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    ~DialogAnswer() { platform::SetDialogRunner({}); }
    int shown = 0;
    QStringList tempFilesWhileShown;
};

class CodecChoosersTest : public ::testing::Test {
  protected:
    // TMPDIR is pointed at a private folder so that QDir::tempPath resolves there and leftover
    // probe files can be detected. Both the active codec (Handler, Quality) and the remembered one
    // (CodecFCC, CodecQual, CodecName) start as uncompressed at 10000.
    void SetUp() override {
        saved = state::Lumoreg();
        oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        auto &reg = state::Lumoreg();
        reg.Handler = reg.CodecFCC = kDibCode;
        reg.Quality = reg.CodecQual = 10000;
        reg.CodecName = "Full Frames (Uncompressed)";
    }
    // Restores the whole settings object and TMPDIR, so later tests see what was there before.
    void TearDown() override {
        state::Lumoreg() = saved;
        qputenv("TMPDIR", oldTemp);
    }
    bool tempFolderEmpty() const { return QDir(temp.path()).entryList(QDir::Files).isEmpty(); }

    QTemporaryDir temp;
    state::TLumoregistry saved;
    QByteArray oldTemp;
};

// The slider is left alone, so CodecQual stays 8650, shown as "86": quality / 100, truncated. The
// confirmed name replaces "something else".
TEST_F(CodecChoosersTest, ConfirmingUncompressedShowsItsNameAndQuality) {
    state::Lumoreg().CodecQual = state::Lumoreg().Quality = 8650;
    state::Lumoreg().CodecName = "something else";
    DialogAnswer answer("Full Frames (Uncompressed)", -1, true);
    const CodecDisplay shown = ChooseCodec();
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(shown.name, "Full Frames (Uncompressed)");
    EXPECT_EQ(shown.quality, "86");
    EXPECT_EQ(state::Lumoreg().CodecFCC, kDibCode);
    EXPECT_EQ(state::Lumoreg().CodecQual, 8650);
    EXPECT_EQ(state::Lumoreg().CodecName, "Full Frames (Uncompressed)");
}

// A slider value of 75 is stored as 7500 in both the remembered and the active quality. Exactly
// one PPDelMe file exists while the dialog is up, and the folder is empty afterwards.
TEST_F(CodecChoosersTest, ConfirmingACompressorRemembersItAndMakesItActive) {
    DialogAnswer answer("Motion JPEG", 75, true);
    const CodecDisplay shown = ChooseCodec();
    const auto &reg = state::Lumoreg();
    EXPECT_EQ(reg.CodecFCC, kMjpgCode);
    EXPECT_EQ(reg.Handler, kMjpgCode);
    EXPECT_EQ(reg.CodecQual, 7500);
    EXPECT_EQ(reg.Quality, 7500);
    EXPECT_EQ(reg.CodecName, "Motion JPEG");
    EXPECT_EQ(shown.name, "Motion JPEG");
    EXPECT_EQ(shown.quality, "75");
    // The throw-away file was there while the dialog was, and is gone now.
    ASSERT_EQ(answer.tempFilesWhileShown.size(), 1);
    EXPECT_TRUE(answer.tempFilesWhileShown[0].startsWith("PPDelMe"));
    EXPECT_TRUE(tempFolderEmpty());
}

// After a cancel, the shown values come from the unchanged remembered settings: 10000 / 100 gives
// "100".
TEST_F(CodecChoosersTest, CancellingChangesNothing) {
    DialogAnswer answer("Motion JPEG", 20, false);
    const CodecDisplay shown = ChooseCodec();
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(state::Lumoreg().CodecFCC, kDibCode);
    EXPECT_EQ(state::Lumoreg().Handler, kDibCode);
    EXPECT_EQ(state::Lumoreg().CodecQual, 10000);
    EXPECT_EQ(shown.name, "Full Frames (Uncompressed)");
    EXPECT_EQ(shown.quality, "100");
    EXPECT_TRUE(tempFolderEmpty());
}

// A confirmed probe moves only Handler to FFV1; Quality and every remembered field keep their
// start values. Its throw-away file starts with "delme", not PPDelMe.
TEST_F(CodecChoosersTest, ProbeChangesOnlyTheActiveCodec) {
    DialogAnswer answer("FFV1 (lossless)", -1, true);
    EXPECT_TRUE(ProbeCodec());
    const auto &reg = state::Lumoreg();
    EXPECT_EQ(reg.Handler, kFfv1Code);
    EXPECT_EQ(reg.Quality, 10000);
    EXPECT_EQ(reg.CodecFCC, kDibCode);
    EXPECT_EQ(reg.CodecName, "Full Frames (Uncompressed)");
    ASSERT_EQ(answer.tempFilesWhileShown.size(), 1);
    EXPECT_TRUE(answer.tempFilesWhileShown[0].startsWith("delme"));
    EXPECT_TRUE(tempFolderEmpty());
}

// A cancelled probe returns false, leaves both active fields as they were and still removes its
// probe file.
TEST_F(CodecChoosersTest, ACancelledProbeIsFalseAndChangesNothing) {
    DialogAnswer answer("Motion JPEG", 50, false);
    EXPECT_FALSE(ProbeCodec());
    EXPECT_EQ(state::Lumoreg().Handler, kDibCode);
    EXPECT_EQ(state::Lumoreg().Quality, 10000);
    EXPECT_TRUE(tempFolderEmpty());
}

// The combo lists AvailableVideoEncoders in the same order. Quality 6000 appears as 60 on both the
// slider and the spin box. Every focusable widget that is not one of Qt's own (name prefix "qt_"),
// and every button, needs an accessible name.
TEST(CompressorChoice, ListsTheMachinesCompressorsWithNamedControls) {
    platform::AviCompressOptions options;
    options.fccHandler = MakeFourCC("MJPG");
    options.dwQuality = 6000;
    TCompressorChoice dialog(options);
    const auto &encoders = platform::AvailableVideoEncoders();
    ASSERT_EQ(dialog.CompressorCombo->count(), static_cast<int>(encoders.size()));
    for (int i = 0; i < dialog.CompressorCombo->count(); ++i)
        EXPECT_EQ(dialog.CompressorCombo->itemText(i), encoders[i].description);
    EXPECT_EQ(dialog.CompressorCombo->currentText(), "Motion JPEG");
    EXPECT_EQ(dialog.QualitySlider->value(), 60);
    EXPECT_EQ(dialog.QualitySpin->value(), 60);
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        if (w->focusPolicy() != Qt::NoFocus && !w->objectName().startsWith("qt_")) {
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
    for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->text().toStdString();
}

// Default options select uncompressed frames. Quality controls are enabled only for Motion JPEG
// and MPEG-4 Part 2, the last row, whose handler is FMP4. Setting the spin box to 33 moves the
// slider to 33 and gives a chosen quality of 3300.
TEST(CompressorChoice, QualityIsOfferedOnlyWhereItMeansSomething) {
    TCompressorChoice dialog(platform::AviCompressOptions{});
    EXPECT_EQ(dialog.CompressorCombo->currentText(), "Full Frames (Uncompressed)");
    const struct {
        const char *description;
        bool quality;
    } table[] = {{"Full Frames (Uncompressed)", false},
                 {"Motion JPEG", true},
                 {"FFV1 (lossless)", false},
                 {"MPEG-4 Part 2", true}};
    for (const auto &row : table) {
        dialog.CompressorCombo->setCurrentIndex(dialog.CompressorCombo->findText(row.description));
        EXPECT_EQ(dialog.QualitySlider->isEnabled(), row.quality) << row.description;
        EXPECT_EQ(dialog.QualitySpin->isEnabled(), row.quality) << row.description;
    }
    dialog.QualitySpin->setValue(33);
    EXPECT_EQ(dialog.QualitySlider->value(), 33);
    EXPECT_EQ(dialog.chosen().fccHandler, MakeFourCC("FMP4"));
    EXPECT_EQ(dialog.chosen().dwQuality, 3300);
}

// Whichever compressor is chosen, its details are shown whole; the dialog
// grows with them.
TEST(CompressorChoice, TheDetailsOfEveryCompressorShowWhole) {
    // The dialog is shown, and three event passes follow each change so the layout has settled
    // before sizes are checked. The details label must be at least as wide as its size hint and
    // lie wholly inside the dialog.
    TCompressorChoice dialog(platform::AviCompressOptions{});
    dialog.show();
    for (int i = 0; i < dialog.CompressorCombo->count(); ++i) {
        dialog.CompressorCombo->setCurrentIndex(i);
        for (int k = 0; k < 3; ++k)
            QApplication::processEvents();
        QLabel *details = dialog.CompressorDetails;
        EXPECT_GE(details->width(), details->sizeHint().width()) << details->text().toStdString();
        EXPECT_TRUE(
            dialog.rect().contains(QRect(details->mapTo(&dialog, QPoint(0, 0)), details->size())))
            << details->text().toStdString();
        // A screen reader hears the details themselves.
        EXPECT_EQ(testsupport::SpokenName(details), details->text());
    }
}

// The runner records the title and rejects, so ChooseCompressor returns false. A camera name is
// joined to the title with " - ", and without one the title stands alone.
TEST(CompressorChoice, ItsTitleNamesTheCameraItIsFor) {
    QString title;
    platform::SetDialogRunner([&](QDialog &d) {
        title = d.windowTitle();
        return int(QDialog::Rejected);
    });
    platform::AviCompressOptions options;
    EXPECT_FALSE(ChooseCompressor(nullptr, options, "Left (position 1)"));
    EXPECT_EQ(title, "Video Compression - Left (position 1)");
    EXPECT_FALSE(ChooseCompressor(nullptr, options));
    EXPECT_EQ(title, "Video Compression");
    platform::SetDialogRunner({});
}

// An unknown handler falls back to the first entry, and quality -1 falls back to
// kDefaultVideoQuality / 100 on the slider.
TEST(CompressorChoice, AnUnknownHandlerStartsAtUncompressedFrames) {
    platform::AviCompressOptions options;
    options.fccHandler = MakeFourCC("ZZZZ");
    options.dwQuality = -1;
    TCompressorChoice dialog(options);
    EXPECT_EQ(dialog.CompressorCombo->currentIndex(), 0);
    EXPECT_EQ(dialog.QualitySlider->value(), platform::kDefaultVideoQuality / 100);
}

}  // namespace
