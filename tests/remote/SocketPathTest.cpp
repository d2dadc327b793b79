// The socket's place and the folder it may live in; where a save goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "remote/RemoteSave.h"
#include "remote/SocketPath.h"

using namespace remote;

namespace {

// Sets or unsets one environment variable for a scope and restores the earlier state on
// destruction. A null QByteArray means unset, while an empty one sets the variable to an empty
// value. name_ keeps the pointer passed in, so that text must outlive the object.
class Environment {
  public:
    Environment(const char *name, const QByteArray &value) : name_(name) {
        // Whether the variable was set is kept separately, because qgetenv gives an empty value
        // both for an unset variable and for one set to empty.
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

// Each block restores both variables on leaving, so the three precedence cases do not leak into
// each other.
TEST(SocketPath, IsTarvoRemoteElseTheRuntimeFolderElseAFolderOfTheUsersOwn) {
    {
        Environment remote("TARVO_REMOTE", "/x/y.sock");
        Environment runtime("XDG_RUNTIME_DIR", "/run/user/7");
        EXPECT_EQ(RemoteSocketPath(), "/x/y.sock");
    }
    {
        Environment remote("TARVO_REMOTE", QByteArray());
        Environment runtime("XDG_RUNTIME_DIR", "/run/user/7");
        EXPECT_EQ(RemoteSocketPath(), "/run/user/7/tarvo.sock");
    }
    {
        Environment remote("TARVO_REMOTE", QByteArray());
        Environment runtime("XDG_RUNTIME_DIR", QByteArray());
        // The last fallback puts the socket under a folder named with the user id, so two users
        // get different paths.
        EXPECT_EQ(RemoteSocketPath(),
                  QDir::tempPath() + QStringLiteral("/tarvo-%1/tarvo.sock").arg(getuid()));
    }
}

TEST(SocketFolder, IsMadePrivateWhenMissingAndRefusedWhenOthersCanEnterIt) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath("a/b/tarvo.sock");
    // Both missing levels, a and b, are created. The deepest one is checked below for mode 0700,
    // with the file-type bits masked off by 0777.
    EXPECT_EQ(PrepareSocketFolder(fresh), "");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a/b")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const QString open = dir.filePath("open");
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const QString problem = PrepareSocketFolder(open + "/tarvo.sock");
    EXPECT_TRUE(problem.contains("other users can enter")) << problem.toStdString();
    // The refusal quotes the folder's mode in octal.
    EXPECT_TRUE(problem.contains("755")) << problem.toStdString();
    EXPECT_FALSE(PrivateFolderProblem("/").isEmpty()) << "a folder of another user";
    // PrivateFolderProblem only judges and never creates, so a missing folder is a problem, unlike
    // with PrepareSocketFolder.
    EXPECT_FALSE(PrivateFolderProblem(dir.filePath("missing")).isEmpty());
}

// The folder is looked at itself: a symbolic link, even to a private folder
// of this user, is refused, as whoever may change the link could point it
// elsewhere.
TEST(SocketFolder, IsRefusedWhenItIsASymbolicLink) {
    QTemporaryDir dir;
    const QString real = dir.filePath("real");
    ASSERT_TRUE(QDir().mkpath(real));
    ::chmod(QFile::encodeName(real).constData(), 0700);
    ASSERT_TRUE(QFile::link(real, dir.filePath("link")));
    // The target passes on its own, so the refusal at 456 comes from the link alone.
    EXPECT_EQ(PrivateFolderProblem(real), "");
    const QString problem = PrepareSocketFolder(dir.filePath("link/tarvo.sock"));
    EXPECT_TRUE(problem.contains("is a symbolic link")) << problem.toStdString();
    // KindOfPath does not follow the link either; it reports Other, as it does for a plain file.
    EXPECT_EQ(KindOfPath(dir.filePath("link")), PathKind::Other);
}

TEST(SocketFolder, TellsSocketsFromOtherFiles) {
    QTemporaryDir dir;
    EXPECT_EQ(KindOfPath(dir.filePath("none")), PathKind::Nothing);
    QFile f(dir.filePath("plain"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(KindOfPath(dir.filePath("plain")), PathKind::Other);
    // A folder also counts as Other: only a socket is told apart.
    EXPECT_EQ(KindOfPath(dir.path()), PathKind::Other);
}

// In path, "$" stands for the temporary folder. A path without it is relative and resolves against
// the base folder passed to SaveTargetFor, as the "shot" and "seq.tif" rows show.
struct TargetCase {
    const char *path;
    SaveType type;
    const char *pipeline;  // relative to the temporary folder
    const char *written;
};

class SaveTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(SaveTargets, AreNamedAsTheFileChooserNamesThem) {
    QTemporaryDir dir;
    const TargetCase &c = GetParam();
    SaveArguments args;
    args.type = c.type;
    args.path = QString::fromUtf8(c.path).replace("$", dir.path());
    QString error;
    const SaveTarget t = SaveTargetFor(args, dir.path(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QString root = dir.path() + "/";
    EXPECT_EQ(t.pipelinePath, root + c.pipeline);
    EXPECT_EQ(t.written, root + c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveTargets,
    ::testing::Values(TargetCase{"$/shot.avi", SaveType::Avi, "shot.avi", "shot.avi"},
                      TargetCase{"$/shot", SaveType::Avi, "shot.AVI", "shot.AVI"},
                      TargetCase{"shot", SaveType::Bin, "shot.BIN", "shot.BIN"},
                      TargetCase{"$/./shot.BiN", SaveType::Bin, "shot.BiN", "shot.BiN"},
                      TargetCase{"$/seq", SaveType::Bmp, "seq.BMP", "seq"},
                      TargetCase{"seq.tif", SaveType::Tif, "seq.TIF", "seq"},
                      TargetCase{"$/seq.jpg", SaveType::Bmp, "seq.jpg.BMP", "seq.jpg"},
                      // One stack file, as the AVI: the extension only when missing.
                      TargetCase{"$/stack", SaveType::TiffStack, "stack.tif", "stack.tif"},
                      TargetCase{"stack.TIF", SaveType::TiffStack, "stack.TIF", "stack.TIF"}));

// Each refusal names its cause: a missing folder, a file where the folder
// should be, a folder this user may not write in.
TEST(SaveTargetsRefused, NameTheirCause) {
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    SaveArguments args;
    QString error;
    args.path = dir.filePath("plain/shot.avi");
    EXPECT_TRUE(SaveTargetFor(args, dir.path(), &error).pipelinePath.isEmpty());
    EXPECT_TRUE(error.contains("is not a folder")) << error.toStdString();
    // The skip comes after the first check, so the not-a-folder refusal is tested even under the
    // superuser.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write in any folder";
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0500);
    args.path = locked + "/shot.avi";
    error.clear();
    EXPECT_TRUE(SaveTargetFor(args, dir.path(), &error).pipelinePath.isEmpty());
    EXPECT_TRUE(error.contains("no permission to write in the folder")) << error.toStdString();
}

TEST(SaveTargetsRefused, WhenTheFolderIsMissingOrPathNamesAFolder) {
    QTemporaryDir dir;
    SaveArguments args;
    args.path = dir.filePath("missing/shot.avi");
    QString error;
    EXPECT_TRUE(SaveTargetFor(args, dir.path(), &error).pipelinePath.isEmpty());
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    args.type = SaveType::Bmp;
    // A trailing slash names the folder itself. It is refused with some message, without checking
    // its wording.
    args.path = dir.path() + "/";
    error.clear();
    EXPECT_TRUE(SaveTargetFor(args, dir.path(), &error).pipelinePath.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
