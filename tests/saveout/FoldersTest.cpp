// New folders with names nobody uses yet: UniqueFolder for the download
// folders and the file chooser's New Folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "saveout/Folders.h"

using namespace saveout;
using testsupport::MessageRecorder;

namespace {

// Only the last path component is compared, so the checks do not depend on where the temporary
// folder was made.
QString nameOf(const QString &path) {
    return QFileInfo(path).fileName();
}

TEST(UniqueFolder, TriesANameEndingInADigitAsItIsAndNumbersTheRest) {
    QTemporaryDir dir;
    MessageRecorder boxes;
    const struct {
        const char *name;
        // Each entry is asked for once per expected name, in order, and earlier folders stay.
        // "Session" is numbered from 1. Names ending in a digit, such as "Cam1" and "High Speed
        // 2", are tried bare first and then get " 2".
        QStringList made;  // asking once per entry
    } cases[] = {
        {"Session", {"Session 1", "Session 2", "Session 3"}},
        {"Cam1", {"Cam1", "Cam1 2"}},
        {"High Speed 2", {"High Speed 2", "High Speed 2 2"}},
        {"Camera", {"Camera 1"}},
    };
    for (const auto &c : cases) {
        for (const QString &expected : c.made) {
            const QString path = UniqueFolder(dir.path() + "/", c.name);
            EXPECT_EQ(nameOf(path), expected) << c.name;
            EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
        }
    }
    // A parent given without its trailing separator is the same folder.
    EXPECT_EQ(UniqueFolder(dir.path(), "Session"), dir.filePath("Session 4"));
    // A successful call shows no message box.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(UniqueFolder, PassesOverAFileOfTheNameAndReportsAFolderItCannotMake) {
    QTemporaryDir dir;
    MessageRecorder boxes;
    // A plain file named "Session 1" takes that name, so the call goes on to "Session 2" instead
    // of treating the file as a folder.
    testsupport::writeFile(dir.filePath("Session 1").toStdString(), "a file");
    EXPECT_EQ(nameOf(UniqueFolder(dir.path(), "Session")), "Session 2");

    // The missing intermediate folder is not created: the call returns an empty path and reports
    // an error box.
    EXPECT_TRUE(UniqueFolder(dir.filePath("missing/deeper"), "Session").isEmpty());
    EXPECT_TRUE(UniqueFolder(dir.filePath("Session 1"), "Cam").isEmpty());  // parent is a file
    // There is one error box for each of the two failed calls, and none for the success at the top
    // of the test.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (std::size_t i = 0; i < boxes.boxes.size(); ++i) {
        EXPECT_EQ(boxes.boxes[i].second, "ERROR: Unable to create folder!");
        EXPECT_EQ(boxes.icons[i], platform::MessageIcon::Error);
    }
}

// Unlike UniqueFolder, the first folder has no number at all, and numbering starts at 1 only from
// the second.
TEST(NewFolder, MakesNewFolderThenNumbersFromOne) {
    QTemporaryDir dir;
    MessageRecorder boxes;
    QStringList made;
    for (int i = 0; i < 3; ++i)
        made << nameOf(NewFolderIn(dir.path()));
    EXPECT_EQ(made, (QStringList{"New Folder", "New Folder 1", "New Folder 2"}));
    EXPECT_TRUE(NewFolderIn(dir.filePath("nowhere/at/all")).isEmpty());
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"ERROR: Unable to create folder!"});
}

}  // namespace
