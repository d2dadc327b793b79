// "Save As" over files that are there: every file the save would make
// that exists (numbered images, the information text, the stack's frame
// table, the raw header, links wherever they lead) is asked about in one
// question; No keeps them all and shows the chooser again, Yes replaces
// them, a link by a file of its own. Nothing is written through a link.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "../platform/VideoFileCheck.h"
#include "FileSupport.h"
#include "SaveFixture.h"
#include "camera/TarvoClass.h"
#include "saveout/RangeSaves.h"

using testsupport::Chosen;
using testsupport::stampOf;

namespace {

class Overwrite : public testsupport::RecordedSaveFixture {
  protected:
    void put(const QString &name) { testsupport::writeFile(outFile(name).toStdString(), "old"); }
    std::string content(const QString &name) {
        return testsupport::readFile(outFile(name).toStdString());
    }
    QStringList files() const {
        return QDir(out).entryList(QDir::Files | QDir::System, QDir::Name);
    }
};

TEST_F(Overwrite, ASequenceAsksOnceAboutTheNumberedImagesItWouldReplace) {
    // Frames -1..1 are named seq-1, seq0 and seq1; seq5 and the text are
    // not the sequence's.
    for (const char *name : {"seq-1.bmp", "seq0.bmp", "seq5.bmp", "seq.txt"})
        put(name);
    const QString question =
        "These 2 files already exist:\nseq-1.bmp\nseq0.bmp\nDo you want to overwrite them.";

    answerMessagesWith(platform::MessageAnswer::No);
    saveAs({{"seq", 2, -1, 1}, {"", 1, {}, {}, false, true}});
    EXPECT_EQ(boxes->texts(), std::vector<QString>{question});
    EXPECT_EQ(boxes->icons[0], platform::MessageIcon::Error);
    EXPECT_EQ(choosers, 2) << "No shows the chooser again";
    EXPECT_EQ(files(), (QStringList{"seq-1.bmp", "seq.txt", "seq0.bmp", "seq5.bmp"}));
    for (const char *name : {"seq-1.bmp", "seq0.bmp"})
        EXPECT_EQ(content(name), "old") << name;

    answerMessagesWith(platform::MessageAnswer::Yes);
    saveAs({{"seq", 2, -1, 1}});
    EXPECT_EQ(boxes->texts(), (std::vector<QString>{question, "Save complete."}));
    for (int n : {-1, 0, 1}) {
        const QImage image(outFile(QString("seq%1.bmp").arg(n)));
        ASSERT_FALSE(image.isNull()) << n;
        EXPECT_EQ(stampOf(image), zero + quint32(n)) << n;
    }
    EXPECT_EQ(content("seq5.bmp"), "old");
    EXPECT_EQ(content("seq.txt"), "old");
}

// The file named is not there, but a file beside it that the save makes
// is: the question names that one, and No keeps it. (One recording for all
// the cases: each is a save that is declined.)
TEST_F(Overwrite, TheFilesBesideTheNamedOneAreAskedAbout) {
    const struct {
        Chosen chosen;
        const char *existing;
    } table[] = {
        {{"clip", 1, -1, 1}, "clip.txt"},    // the AVI's information text
        {{"stack", 6, -1, 1}, "stack.csv"},  // the stack's frame table
        {{"stack", 6, -1, 1}, "stack.txt"},  // and its information text
        {{"raw", 5}, "raw.HDC"},             // the raw file's header
    };
    answerMessagesWith(platform::MessageAnswer::No);
    for (const auto &c : table) {
        boxes->boxes.clear();
        put(c.existing);
        saveAs({c.chosen, {"", 1, {}, {}, false, true}});
        EXPECT_EQ(boxes->texts(),
                  std::vector<QString>{QString(c.existing) +
                                       " already exists. Do you want to overwrite it."});
        EXPECT_EQ(files(), QStringList{c.existing}) << "nothing was saved";
        EXPECT_EQ(content(c.existing), "old");
        QFile::remove(outFile(c.existing));
    }
    EXPECT_EQ(segment().Recorded, 1);
}

// A link that leads nowhere, as the name of the video: asked about like a
// file; Yes replaces the link itself, and nothing appears where it led.
TEST_F(Overwrite, ALinkIsReplacedByTheSavedFileAndNeverWrittenThrough) {
    const QString elsewhere = fx.dir.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere + "/shot.AVI", outFile("shot.AVI")));
    ASSERT_TRUE(QFile::link(elsewhere + "/shot.txt", outFile("shot.txt")));
    saveAs({{"shot", 1, -1, 1}});
    EXPECT_EQ(boxes->texts(),
              (std::vector<QString>{"These 2 files already exist:\nshot.AVI\nshot.txt\nDo you "
                                    "want to overwrite them.",
                                    "Save complete."}));
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << QDir(elsewhere).entryList().join(' ').toStdString();
    for (const char *name : {"shot.AVI", "shot.txt"}) {
        EXPECT_FALSE(QFileInfo(outFile(name)).isSymLink()) << name;
        EXPECT_TRUE(QFileInfo(outFile(name)).isFile()) << name;
    }
    std::vector<qint64> stamps;
    for (const QByteArray &bytes : videocheck::Decode(outFile("shot.AVI"), "bgr24", 1280, 1024, 3))
        stamps.push_back(qint64(stampOf(QImage(reinterpret_cast<const uchar *>(bytes.constData()),
                                               1280, 1024, 1280 * 3, QImage::Format_BGR888))) -
                         zero);
    EXPECT_EQ(stamps, (std::vector<qint64>{-1, 0, 1}));
    EXPECT_EQ(segment().Recorded, 1);
}

// A save that is not asked about (as the automatic download's, into new
// folders) refuses a link of the name instead of writing through it.
TEST_F(Overwrite, ASaveThatWasNotAskedAboutRefusesALink) {
    const QString elsewhere = fx.dir.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere + "/quiet.AVI", outFile("quiet.AVI")));
    saveout::SaveRequest request;
    request.camera = cam;
    request.first = -1;
    request.last = 1;
    request.segment = 0;
    request.output = QSize(cam->ImageWidth, cam->ImageHeight);
    request.quiet = true;
    request.name = outFile("quiet.AVI");
    EXPECT_EQ(saveout::SaveAviRange(*form, request), saveout::SaveOutcome::Failed);
    EXPECT_EQ(boxes->texts(),
              std::vector<QString>{"The video \"quiet.AVI\" could not be saved: a file or link of "
                                   "that name is already there, and it is not replaced without "
                                   "asking.\nNothing was saved."});
    EXPECT_TRUE(QFileInfo(outFile("quiet.AVI")).isSymLink()) << "the link is left as it was";
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outFile("quiet.txt")));
}

}  // namespace
