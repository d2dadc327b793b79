// Every writer of saved files makes its file new: a file or a link of the
// name makes it fail with EEXIST and stays as it was, and nothing is ever
// written through a link, also one that leads nowhere.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "FileSupport.h"
#include "platform/AviFile.h"
#include "platform/FileFailure.h"
#include "platform/NewFile.h"
#include "platform/TiffStackFile.h"

namespace {

struct Writer {
    const char *name;
    // Makes the file at path: 0, or the system's error number.
    std::function<int(const QString &path)> make;
};

int tiffStackAt(const QString &path) {
    platform::TiffStackOptions options;
    options.format = {8, 8, true};
    options.pages = 1;
    QString why;
    auto stack = platform::TiffStackFile::Create(path, options, &why);
    if (!stack)
        return why == platform::FileFailureCause(EEXIST) ? EEXIST : EIO;
    stack->Discard();
    return 0;
}

const Writer kWriters[] = {
    {"WriteNewFile", [](const QString &p) { return platform::WriteNewFile(p, "new"); }},
    {"CreateEmptyFile", [](const QString &p) { return platform::CreateEmptyFile(p); }},
    {"NewFile",
     [](const QString &p) {
         platform::NewFile file(p);
         if (const int failure = file.Create())
             return failure;
         file.write("new");
         return file.Finish();
     }},
    {"AviFile",
     [](const QString &p) {
         std::unique_ptr<platform::AviFile> avi;
         int error = 0;
         platform::AviFile::Create(p, avi, &error);
         return error;
     }},
    {"TiffStackFile", &tiffStackAt},
};

class NewFiles : public ::testing::TestWithParam<Writer> {
  protected:
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_P(NewFiles, AreNeverMadeOverAFileOrThroughALink) {
    const Writer &w = GetParam();
    testsupport::writeFile(path("old").toStdString(), "old");
    QFile::link(path("old"), path("to-old"));
    QFile::link(path("nowhere/missing"), path("dangling"));
    QDir().mkdir(path("nowhere"));
    QFile::link(path("elsewhere"), path("to-free-name"));

    for (const char *taken : {"old", "to-old", "dangling", "to-free-name"}) {
        EXPECT_EQ(w.make(path(taken)), EEXIST) << w.name << " over " << taken;
    }
    EXPECT_EQ(testsupport::readFile(path("old").toStdString()), "old");
    EXPECT_TRUE(QFileInfo(path("to-old")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("dangling")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("nowhere/missing"))) << "written through the link";
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere"))) << "written through the link";

    EXPECT_EQ(w.make(path("free")), 0) << w.name;
    // A file made (a discarded stack leaves none) is a file of its own.
    EXPECT_FALSE(QFileInfo(path("free")).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Writers, NewFiles, ::testing::ValuesIn(kWriters),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
