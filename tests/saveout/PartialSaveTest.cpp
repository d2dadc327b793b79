// Saves of part of a recording: it stays unsaved (the close and arm
// questions, its row, "Save As") until saves of its other frames complete
// it; a failed save adds nothing, and a new recording starts with nothing
// saved. The files hold the frames asked for, told by their capture stamps.
#include <QImage>

#include "../platform/VideoFileCheck.h"
#include "FileSupport.h"
#include "SaveFixture.h"
#include "acquisition/UnsavedRecording.h"
#include "camera/TarvoClass.h"
#include "saveout/RangeSaves.h"

using testsupport::stampOf;

namespace {

class PartialSave : public testsupport::RecordedSaveFixture {
  protected:
    // The capture stamp of each image of a sequence, frames first..last.
    std::vector<qint64> imageStamps(const QString &base, const char *extension, int first,
                                    int last) {
        std::vector<qint64> stamps;
        const int digits = QString::number(last - first).size();
        for (int n = first; n <= last; ++n) {
            const QString name = (n < 0 ? base + "-" : base) +
                                 QString::number(std::abs(n)).rightJustified(digits, '0') +
                                 extension;
            const QImage image(outFile(name));
            stamps.push_back(image.isNull() ? -1 : qint64(stampOf(image)) - zero);
        }
        return stamps;
    }

    std::vector<qint64> aviStamps(const QString &name) {
        std::vector<qint64> stamps;
        for (const QByteArray &bytes : videocheck::Decode(outFile(name), "bgr24", 1280, 1024, 3)) {
            const QImage frame(reinterpret_cast<const uchar *>(bytes.constData()), 1280, 1024,
                               1280 * 3, QImage::Format_BGR888);
            stamps.push_back(qint64(stampOf(frame)) - zero);
        }
        return stamps;
    }
};

TEST_F(PartialSave, LeavesTheRecordingUnsavedUntilSavesOfTheRestCompleteIt) {
    saveAs({{"mid", 2, -1, 1}});
    EXPECT_EQ(imageStamps("mid", ".bmp", -1, 1), (std::vector<qint64>{-1, 0, 1}));
    EXPECT_EQ(segment().Recorded, 1) << "frames -5..-2 and 2..6 are only in the grabber memory";
    EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");
    EXPECT_TRUE(form->DownloadConvertBut->isEnabled());
    EXPECT_EQ(acquisition::UnsavedRecordings(*form), QStringList{"Left segment 1"});

    // Closing asks, and so does the live view, which would overwrite it.
    answerMessagesWith(platform::MessageAnswer::No);
    form->close();
    EXPECT_TRUE(form->isVisible());
    form->VABut->click();
    EXPECT_EQ(form->CaptureMode, window::CaptureModes::Idle);
    EXPECT_EQ(boxes->texts(),
              (std::vector<QString>{
                  acquisition::CloseWithUnsavedRecordingsQuestion({"Left segment 1"}),
                  acquisition::UnsavedRecordingQuestion(acquisition::GuardedChange::FrameRate)}));
    EXPECT_EQ(segment().Recorded, 1);

    // A save that fails adds nothing.
    answerMessagesWith(platform::MessageAnswer::Yes);
    {
        testsupport::NoWriteAccess locked(out.toStdString());
        saveAs({{"locked", 1, -5, 6}});
    }
    EXPECT_EQ(segment().Recorded, 1);
    EXPECT_EQ(segment().Saved.Ranges(), (std::vector<camera::FrameRange>{{-1, 1}}));
    EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");

    // The rest, in a video and in images of another type.
    saveAs({{"before", 1, -5, -2}});
    EXPECT_EQ(aviStamps("before.AVI"), (std::vector<qint64>{-5, -4, -3, -2}));
    EXPECT_EQ(segment().Recorded, 1) << "frames 2..6 are not saved yet";
    boxes->boxes.clear();
    saveAs({{"after", 3, 2, 6}});
    EXPECT_EQ(imageStamps("after", ".tif", 2, 6), (std::vector<qint64>{2, 3, 4, 5, 6}));
    EXPECT_EQ(segment().Recorded, 2);
    EXPECT_EQ(fx.statuses(*form)[0], "Ready");
    EXPECT_TRUE(acquisition::UnsavedRecordings(*form).isEmpty());
    EXPECT_TRUE(acquisition::MayCloseWithUnsavedRecordings(*form));
    EXPECT_EQ(boxes->texts(), std::vector<QString>{"Save complete."}) << "nothing more is asked";
}

// The frames saved of one recording count nothing for the next one in the
// same segment.
TEST_F(PartialSave, ANewRecordingStartsWithNothingSaved) {
    saveAs({{"first", 2, -1, 1}});
    const quint32 firstZero = zero;
    record();  // the question before arming is answered Yes
    zero = stampOf(shown(0));
    ASSERT_GT(zero, firstZero + 6) << "a new recording";
    EXPECT_TRUE(segment().Saved.Ranges().empty());
    saveAs({{"early", 2, -5, -2}});
    saveAs({{"late", 2, 2, 6}});
    EXPECT_EQ(imageStamps("early", ".bmp", -5, -2), (std::vector<qint64>{-5, -4, -3, -2}));
    EXPECT_EQ(imageStamps("late", ".bmp", 2, 6), (std::vector<qint64>{2, 3, 4, 5, 6}));
    EXPECT_EQ(segment().Recorded, 1) << "frames -1..1 of this recording are not saved";
    saveAs({{"middle", 2, -1, 1}});
    EXPECT_EQ(segment().Recorded, 2);
}

}  // namespace
