// The information text file beside a saved AVI, byte for byte.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "saveout/InfoText.h"

using namespace saveout;

namespace {

// Each label is padded with spaces to 21 characters before ": ". For example, "Cam Type" (8
// characters) gets 13 spaces.
TEST(InfoText, LabelsArePaddedTo21AndLinesEndInCrLf) {
    QTemporaryDir dir;
    CameraInfo info;
    info.mono = false;
    info.serial = "T1280-0042";
    info.model = "1280 Colour";
    info.frameRate = 2000;
    info.shutter = 5000;
    const QString path = dir.filePath("shot.txt");
    // Segment 2 is written as "Memory Segment : 3", and shutter 5000 as "1/5000". Product ID is
    // empty and Version is 0 because neither is set on info.
    ASSERT_TRUE(WriteInfoTextFile(path, SingleSaveInfoLines(info, 2, -25, 30, "left wing")));
    EXPECT_EQ(testsupport::readFile(path.toStdString()),
              "Quen Tarvo Link\r\n"
              "****************\r\n"
              "Cam Type             : Quen Tarvo\r\n"
              "Cam Colour Model     : Color\r\n"
              "Cam Serial No        : T1280-0042\r\n"
              "Cam Model            : 1280 Colour\r\n"
              "Product ID           : \r\n"
              "Version              : 0\r\n"
              "Frame Rate           : 2000\r\n"
              "Shutter              : 1/5000\r\n"
              "Memory Segment       : 3\r\n"
              "Start Frame          : -25\r\n"
              "End Frame            : 30\r\n"
              "Comment              : left wing\r\n");
}

TEST(InfoText, AMonochromeCameraAndTheLinesOfAJoinedSavesSecondCamera) {
    CameraInfo info;
    info.mono = true;
    // The ten lines hold no "Memory Segment" line, as for the second camera of a joined save.
    const QStringList lines = CameraInfoLines(info, 0, 1, 2);
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[1], "Cam Colour Model     : Monochrome");
    for (const QString &line : lines)
        EXPECT_FALSE(line.startsWith("Memory Segment")) << line.toStdString();
    // InfoLabel alone returns the padded label with its ": ", and no value.
    EXPECT_EQ(InfoLabel("Comment"), "Comment              : ");
}

TEST(InfoText, AFileThatCannotBeWrittenSaysWhy) {
    QTemporaryDir dir;
    QString why;
    // The parent folder does not exist, so the write fails. Only a non-empty reason is checked,
    // not its wording.
    EXPECT_FALSE(WriteInfoTextFile(dir.filePath("missing/shot.txt"), {"x"}, &why));
    EXPECT_FALSE(why.isEmpty());
}

}  // namespace
