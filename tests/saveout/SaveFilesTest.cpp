// The files each kind of save makes, which of them are there, and the one
// overwrite question that names them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileSupport.h"
#include "saveout/SaveChooser.h"
#include "saveout/SaveFiles.h"
#include "saveout/SaveOutController.h"

using saveout::SaveKind;

namespace {

// One row of the table. name becomes the test's name suffix, and files is the exact ordered list
// expected for that kind, saver path and frame range.
struct FilesCase {
    const char *name;
    SaveKind kind;
    const char *saverName;
    int first, last;
    QStringList files;
};

class FilesOfSaves : public ::testing::TestWithParam<FilesCase> {};

TEST_P(FilesOfSaves, AreEveryFileTheSaveMakes) {
    const FilesCase &c = GetParam();
    // The lists are compared in order, so both the frame order and the position of side files
    // matter.
    EXPECT_EQ(saveout::FilesOfSave(c.kind, c.saverName, c.first, c.last), c.files);
}

// The AVI and raw saves always name their side file (.txt or .HDC), even when first is after last.
// Image sequences give one lowercase-extension name per frame, padded to the range (-5..6 gives
// "-05"), and give nothing for an empty range. The TIFF stack gives .tif, .csv and .txt, or
// nothing for an empty range.
INSTANTIATE_TEST_SUITE_P(
    Table, FilesOfSaves,
    ::testing::Values(
        FilesCase{"Avi", SaveKind::Avi, "/d/shot.AVI", -5, 6, {"/d/shot.AVI", "/d/shot.txt"}},
        FilesCase{"AviOfNoFrame", SaveKind::Avi, "/d/e.AVI", 3, 1, {"/d/e.AVI", "/d/e.txt"}},
        FilesCase{"Bitmaps",
                  SaveKind::Bmp,
                  "/d/shot",
                  -2,
                  1,
                  {"/d/shot-2.bmp", "/d/shot-1.bmp", "/d/shot0.bmp", "/d/shot1.bmp"}},
        FilesCase{"PaddedTiffs",
                  SaveKind::Tif,
                  "/d/s",
                  -5,
                  6,
                  {"/d/s-05.tif", "/d/s-04.tif", "/d/s-03.tif", "/d/s-02.tif", "/d/s-01.tif",
                   "/d/s00.tif", "/d/s01.tif", "/d/s02.tif", "/d/s03.tif", "/d/s04.tif",
                   "/d/s05.tif", "/d/s06.tif"}},
        FilesCase{"OneJpeg", SaveKind::Jpg, "/d/one", 0, 0, {"/d/one0.jpg"}},
        FilesCase{"NoImages", SaveKind::Bmp, "/d/none", 3, 1, {}},
        FilesCase{"Raw", SaveKind::Raw, "/d/all.BIN", 0, 0, {"/d/all.BIN", "/d/all.HDC"}},
        FilesCase{"Stack",
                  SaveKind::TiffStack,
                  "/d/stack.tif",
                  -1,
                  1,
                  {"/d/stack.tif", "/d/stack.csv", "/d/stack.txt"}},
        FilesCase{"StackOfNoFrame", SaveKind::TiffStack, "/d/stack.tif", 1, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A choice of the file chooser: the type by the chosen extension, images by
// their base name.
TEST(FilesOfChoices, FollowTheChosenType) {
    // The last flag picks the TIFF stack. Without it, the upper-case ".TIF" path becomes a
    // sequence of lower-case ".tif" names built from the base name.
    const saveout::SaveChoice images{"/d/shot.TIF", 0, 1, false, false};
    EXPECT_EQ(saveout::ChoiceKind(images), SaveKind::Tif);
    EXPECT_EQ(saveout::ChoiceFiles(images), (QStringList{"/d/shot0.tif", "/d/shot1.tif"}));
    // As a stack, the chosen path is kept as given and .csv and .txt files are added beside it.
    const saveout::SaveChoice stack{"/d/shot.tif", 0, 1, false, true};
    EXPECT_EQ(saveout::ChoiceKind(stack), SaveKind::TiffStack);
    EXPECT_EQ(saveout::ChoiceFiles(stack),
              (QStringList{"/d/shot.tif", "/d/shot.csv", "/d/shot.txt"}));
    // The kind follows the upper-case extension of the chosen path.
    EXPECT_EQ(saveout::ChoiceKind({"/d/a.BIN", 0, 0, false, false}), SaveKind::Raw);
    EXPECT_EQ(saveout::ChoiceKind({"/d/a.AVI", 0, 0, false, false}), SaveKind::Avi);
    EXPECT_EQ(saveout::ChoiceKind({"/d/a.JPG", 0, 0, false, false}), SaveKind::Jpg);
    EXPECT_EQ(saveout::ChoiceKind({"/d/a.BMP", 0, 0, false, false}), SaveKind::Bmp);
}

TEST(ExistingFiles, AreFilesFoldersAndLinksWhereverTheyLead) {
    QTemporaryDir dir;
    testsupport::writeFile(dir.filePath("file").toStdString(), "x");
    QDir(dir.path()).mkdir("folder");
    // The link points at "missing", which is never created, so the link dangles.
    QFile::link(dir.filePath("missing"), dir.filePath("dangling"));
    const QStringList all{dir.filePath("missing"), dir.filePath("dangling"), dir.filePath("file"),
                          dir.filePath("folder")};
    // A path counts as existing if anything is there: a file, a folder or a link, even one whose
    // target is gone. The input order is kept.
    EXPECT_EQ(
        saveout::ExistingFiles(all),
        (QStringList{dir.filePath("dangling"), dir.filePath("file"), dir.filePath("folder")}));
}

TEST(OverwriteQuestion, NamesOneFileAsAlwaysAndManyInALimitedList) {
    // A single file gets its own sentence, naming the file without its folder.
    EXPECT_EQ(saveout::OverwriteQuestion({"/d/take.AVI"}),
              "take.AVI already exists. Do you want to overwrite it.");
    EXPECT_EQ(saveout::OverwriteQuestion({"/d/shot.AVI", "/d/shot.txt"}),
              "These 2 files already exist:\nshot.AVI\nshot.txt\nDo you want to overwrite them.");
    QStringList many;
    // The zero-padded names make "f0010.bmp" the eleventh name. Only the first ten are listed,
    // followed by "and 3266 more", since 3276 - 10 = 3266.
    for (int n = 0; n < 3276; ++n)
        many << QString("/d/f%1.bmp").arg(n, 4, 10, QChar('0'));
    const QString text = saveout::OverwriteQuestion(many);
    EXPECT_TRUE(text.startsWith("These 3276 files already exist:\nf0000.bmp\nf0001.bmp\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("\nf0009.bmp\nand 3266 more\nDo you want to overwrite them."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("f0010.bmp"));
}

}  // namespace
