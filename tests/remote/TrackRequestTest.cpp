// The track commands as a script types them after tarvo-remote: what each
// reads, and what it refuses with which message.
#include <gtest/gtest.h>

#include <QStringList>

#include "remote/RemoteRequest.h"
#include "remote/TrackRequest.h"

using namespace remote;

namespace {

// Uses EXPECT, not ASSERT, so a failed parse is reported and a default TrackArguments comes back.
// Command::Status stands in when there is no request, so the command check fails with a readable
// value.
TrackArguments parsedTrack(const QStringList &args) {
    const ParsedRequest p = ParseCommand(QStringLiteral("track"), args);
    EXPECT_TRUE(p.request.has_value())
        << args.join(' ').toStdString() << ": " << p.error.toStdString();
    EXPECT_EQ(p.request ? p.request->command : Command::Status, Command::Track);
    return p.request ? p.request->track : TrackArguments{};
}

TEST(TrackRequest, ReadsEachCommandWithItsArguments) {
    const TrackArguments add = parsedTrack(
        {"add", "--camera", "2", "--frame", "-12", "--x", "640.5", "--y=-3", "--size", "41"});
    EXPECT_EQ(add.action, TrackAction::Add);
    EXPECT_EQ(add.camera, 2);
    EXPECT_EQ(add.frame, -12);
    EXPECT_EQ(add.x, 640.5);
    EXPECT_EQ(add.y, -3);
    EXPECT_EQ(add.size, 41);
    // Optional arguments left out read as not set, as do from and to below.
    EXPECT_FALSE(add.search);

    const TrackArguments run = parsedTrack({"run", "--camera", "1", "--to", "400"});
    EXPECT_EQ(run.action, TrackAction::Run);
    EXPECT_FALSE(run.from);
    EXPECT_EQ(run.to, 400);

    const TrackArguments all = parsedTrack({"run", "--camera=4"});
    EXPECT_EQ(all.camera, 4);
    EXPECT_FALSE(all.from || all.to);

    // "--" ends the options, so a path that starts with dashes and holds a space is taken whole as
    // PATH.
    const TrackArguments out = parsedTrack({"export", "--camera", "1", "--", "--odd name.csv"});
    EXPECT_EQ(out.action, TrackAction::Export);
    EXPECT_EQ(out.path, QStringLiteral("--odd name.csv"));

    EXPECT_EQ(parsedTrack({"clear", "--camera", "3"}).action, TrackAction::Clear);

    // The same through a request line.
    const ParsedRequest line = ParseRequestLine(
        R"({"command":"track","args":["add","--camera",1,"--frame",0,"--x",10,"--y",20],"id":3})");
    ASSERT_TRUE(line.request) << line.error.toStdString();
    EXPECT_EQ(line.request->track.x, 10);
}

TEST(TrackRequest, RefusesWithOneMessage) {
    const QString usage = QStringLiteral(
        "usage: track add --camera N --frame F --x X --y Y [--size S] [--search S] | track run "
        "--camera N [--from F] [--to T] | track export --camera N PATH | track clear --camera N");
    // Most refusals end with "; " and the usage. Range errors, a repeated option, and --from after
    // --to stand alone. An empty argument list gives only the usage.
    const struct {
        QStringList args;
        QString error;
    } cases[] = {
        {{}, usage},
        {{"follow"}, "unknown track command \"follow\"; " + usage},
        {{"add", "--frame", "0", "--x", "1", "--y", "2"}, "track add needs --camera; " + usage},
        {{"add", "--camera", "1", "--x", "1", "--y", "2"}, "track add needs --frame; " + usage},
        {{"add", "--camera", "5", "--frame", "0", "--x", "1", "--y", "2"},
         "--camera must be a whole number from 1 to 4, not \"5\""},
        {{"add", "--camera", "1", "--frame", "0", "--x", "1e3", "--y", "2"},
         "--x must be a number of pixels (such as 640 or 640.5), not \"1e3\""},
        {{"add", "--camera", "1", "--frame", "0", "--x", "640\n", "--y", "2"},
         "--x must be a number of pixels (such as 640 or 640.5), not \"640\n\""},
        {{"run", "--camera", "1\n"}, "--camera must be a whole number from 1 to 4, not \"1\n\""},
        {{"export", "--camera", "1", "a\nb.csv"},
         "PATH holds a line break, which a file name cannot hold"},
        {{"add", "--camera", "1", "--frame", "0", "--x", "1", "--y", "2", "--size", "0"},
         "--size must be a whole number from 1 to 100000, not \"0\""},
        {{"add", "--camera", "1", "--frame", "0", "--x", "1", "--y", "2", "--from", "3"},
         "track add takes no option \"--from\"; " + usage},
        {{"run", "--camera", "1", "--camera", "2"}, "--camera is given twice"},
        {{"run", "--camera", "1", "--from", "9", "--to", "3"}, "--from 9 comes after --to 3"},
        {{"run", "--camera"}, "--camera needs a value; " + usage},
        {{"run", "--camera", "1", "extra"}, "track run takes no \"extra\"; " + usage},
        {{"export", "--camera", "1"}, "track export needs the PATH of the CSV; " + usage},
        {{"export", "--camera", "1", "a.csv", "b.csv"}, "only one PATH may be given; " + usage},
        {{"clear", "--camera", "1", "--x", "3"}, "track clear takes no option \"--x\"; " + usage},
    };
    // The joined arguments are added to each failure so it names its case.
    for (const auto &c : cases) {
        const ParsedRequest p = ParseCommand(QStringLiteral("track"), c.args);
        EXPECT_FALSE(p.request) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.error, c.error) << c.args.join(' ').toStdString();
    }
}

}  // namespace
