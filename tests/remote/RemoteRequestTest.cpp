// The request parser: lines a script may send, and what it must refuse.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <functional>

#include "remote/RemoteRequest.h"

using namespace remote;

namespace {

// Passes the text through as bytes with no line ending added; a case that needs one, such as
// "\r\n" after view, writes it into its own JSON text.
QByteArray line(const char *json) {
    return QByteArray(json);
}

// One accepted line: the command it must parse to and, when set, extra checks on the parsed
// fields. An empty check means only the command is tested.
struct GoodCase {
    const char *json;
    Command command;
    std::function<void(const Request &)> check;
};

class GoodRequests : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodRequests, AreReadWithTheirArguments) {
    const GoodCase &c = GetParam();
    const ParsedRequest p = ParseRequestLine(line(c.json));
    // On failure the line and the parser's reason are printed, so the failing table row can be
    // found.
    ASSERT_TRUE(p.request.has_value()) << c.json << ": " << p.error.toStdString();
    // An accepted line carries no reason beside its request.
    EXPECT_TRUE(p.error.isEmpty());
    EXPECT_EQ(p.request->command, c.command) << c.json;
    if (c.check)
        c.check(*p.request);
}

// The rows show both ways of giving yes: the "yes" field, or "--yes" among the args. Numbers may
// come as strings or as JSON whole numbers, and "-2147483648" still fits, as INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodRequests,
    ::testing::Values(
        GoodCase{R"({"command":"status"})", Command::Status, {}},
        GoodCase{R"({"command":"status","args":[]})", Command::Status, {}},
        GoodCase{"{\"command\":\"view\"}\r\n", Command::View, {}},
        GoodCase{R"({"command":"arm","yes":true})", Command::Arm,
                 [](const Request &r) { EXPECT_TRUE(r.yes); }},
        GoodCase{R"({"command":"view","args":["--yes"]})", Command::View,
                 [](const Request &r) { EXPECT_TRUE(r.yes); }},
        GoodCase{R"({"command":"trigger"})", Command::Trigger, {}},
        GoodCase{R"({"command":"stop"})", Command::Stop, {}},
        GoodCase{R"({"command":"connect"})", Command::Connect, {}},
        GoodCase{R"({"command":"recover"})", Command::Recover, {}},
        GoodCase{R"({"command":"quit","yes":false})", Command::Quit,
                 [](const Request &r) { EXPECT_FALSE(r.yes); }},
        GoodCase{R"({"command":"select","args":["4"]})", Command::Select,
                 [](const Request &r) { EXPECT_EQ(r.number, 4); }},
        // A script may give numbers as numbers.
        GoodCase{R"({"command":"select","args":[2]})", Command::Select,
                 [](const Request &r) { EXPECT_EQ(r.number, 2); }},
        GoodCase{R"({"command":"frame","args":["-19"]})", Command::Frame,
                 [](const Request &r) { EXPECT_EQ(r.number, -19); }},
        GoodCase{R"({"command":"frame","args":["-2147483648"]})", Command::Frame,
                 [](const Request &r) { EXPECT_EQ(r.number, INT32_MIN); }},
        GoodCase{R"({"command":"wait","args":["RECORDED"]})", Command::Wait,
                 [](const Request &r) {
                     EXPECT_EQ(r.text, "RECORDED");
                     // Without a second argument the wait lasts kDefaultWaitSeconds.
                     EXPECT_EQ(r.seconds, kDefaultWaitSeconds);
                 }},
        GoodCase{R"({"command":"wait","args":["armed","2.5"]})", Command::Wait,
                 [](const Request &r) {
                     // The state word is kept as sent, lowercase too, while command names are
                     // matched exactly, as the refused "STATUS" shows.
                     EXPECT_EQ(r.text, "armed");
                     // Seconds may be a fraction given as text: "2.5" gives 2.5.
                     EXPECT_DOUBLE_EQ(r.seconds, 2.5);
                 }},
        GoodCase{R"({"command":"set","args":["framerate","1000"]})", Command::Set,
                 [](const Request &r) {
                     // The value lands in number, the same field that select and frame fill.
                     EXPECT_EQ(r.setting, Setting::FrameRate);
                     EXPECT_EQ(r.number, 1000);
                 }},
        GoodCase{R"({"command":"set","args":["shutter","2000"]})", Command::Set,
                 [](const Request &r) {
                     EXPECT_EQ(r.setting, Setting::Shutter);
                     EXPECT_EQ(r.number, 2000);
                 }},
        GoodCase{R"({"command":"set","args":["segment","3"]})", Command::Set,
                 [](const Request &r) { EXPECT_EQ(r.setting, Setting::Segment); }},
        GoodCase{R"({"command":"set","args":["comment","drop","test", "3"]})", Command::Set,
                 [](const Request &r) {
                     EXPECT_EQ(r.setting, Setting::Comment);
                     // Every word after "comment" is joined with one space: "drop", "test", "3"
                     // give "drop test 3".
                     EXPECT_EQ(r.text, "drop test 3");
                 }},
        GoodCase{R"({"command":"set","args":["image-trigger","on","--region","800,700,1100,950",
                 "--level","32","--area=5"]})",
                 Command::Set,
                 [](const Request &r) {
                     // An option takes its value either as the next word or after "=", as in
                     // "--area=5". The region keeps its four numbers in the order given.
                     EXPECT_EQ(r.setting, Setting::ImageTrigger);
                     EXPECT_TRUE(r.imageTrigger.on);
                     // ASSERT stops the check here if the region is missing, before the next line
                     // dereferences it.
                     ASSERT_TRUE(r.imageTrigger.region.has_value());
                     EXPECT_EQ(*r.imageTrigger.region,
                               (std::array<std::int32_t, 4>{800, 700, 1100, 950}));
                     EXPECT_EQ(r.imageTrigger.level, 32);
                     EXPECT_EQ(r.imageTrigger.area, 5);
                 }},
        // What is not given is left to the console's current settings.
        GoodCase{R"({"command":"set","args":["image-trigger","off","--level=255"]})", Command::Set,
                 [](const Request &r) {
                     EXPECT_EQ(r.setting, Setting::ImageTrigger);
                     EXPECT_FALSE(r.imageTrigger.on);
                     // Region and area are empty optionals here, and only level carries a value:
                     // 255, the top of the range the refused rows allow for --level.
                     EXPECT_FALSE(r.imageTrigger.region.has_value());
                     EXPECT_EQ(r.imageTrigger.level, 255);
                     EXPECT_FALSE(r.imageTrigger.area.has_value());
                 }},
        GoodCase{R"({"command":"save","args":["--camera","1","--type","avi","--codec",
                 "uncompressed","--from","-19","--to","20","/tmp/shot.avi"]})",
                 Command::Save,
                 [](const Request &r) {
                     // Every save option is given: camera, type, codec, and a range that starts
                     // below zero at -19.
                     EXPECT_EQ(r.save.camera, 1);
                     EXPECT_EQ(r.save.type, SaveType::Avi);
                     EXPECT_EQ(r.save.codec, Codec::Uncompressed);
                     EXPECT_EQ(r.save.from, -19);
                     EXPECT_EQ(r.save.to, 20);
                     EXPECT_EQ(r.save.path, "/tmp/shot.avi");
                 }},
        // Options in any order, with "=", defaults for the range, and a path
        // that begins with a dash after "--".
        GoodCase{R"({"command":"save","args":["--type=JPG","--camera=2","--","-odd"],"id":"a7"})",
                 Command::Save,
                 [](const Request &r) {
                     // The type word is matched without regard to case: "JPG" gives SaveType::Jpg.
                     EXPECT_EQ(r.save.type, SaveType::Jpg);
                     EXPECT_EQ(r.save.camera, 2);
                     EXPECT_FALSE(r.save.codec.has_value());
                     EXPECT_FALSE(r.save.from.has_value());
                     EXPECT_FALSE(r.save.to.has_value());
                     // After "--" the next word is the path, even though it starts with a dash. A
                     // string id such as "a7" is not taken as an argument.
                     EXPECT_EQ(r.save.path, "-odd");
                 }},
        GoodCase{R"({"command":"save","args":["--camera","1","--type","bin","shot"],"id":3})",
                 Command::Save, [](const Request &r) { EXPECT_EQ(r.save.type, SaveType::Bin); }},
        // Any valid UTF-8 in a path, letters outside ASCII and emoji too.
        GoodCase{"{\"command\":\"save\",\"args\":[\"--camera\",\"1\",\"--type\",\"avi\","
                 "\"/tmp/Schuss \xc3\xbc \xf0\x9f\x93\xb7.avi\"]}",
                 Command::Save,
                 [](const Request &r) {
                     // The path must come back as the same characters that were sent, decoded from
                     // UTF-8 into the QString.
                     EXPECT_EQ(r.save.path,
                               QString::fromUtf8("/tmp/Schuss \xc3\xbc \xf0\x9f\x93\xb7.avi"));
                 }},
        GoodCase{R"({"command":"frame","args":["+7"]})", Command::Frame,
                 [](const Request &r) { EXPECT_EQ(r.number, 7); }},
        GoodCase{R"({"command":"segments","args":["--camera","2"]})", Command::Segments,
                 [](const Request &r) { EXPECT_EQ(r.number, 2); }},
        GoodCase{R"({"command":"set","args":["segments","8"],"yes":true})", Command::Set,
                 [](const Request &r) {
                     // 8 is one of the counts the parser allows, which are 1, 2, 4, 8 and 16, so 3
                     // is refused. The "yes" field is read beside the args.
                     EXPECT_EQ(r.setting, Setting::Segments);
                     EXPECT_EQ(r.number, 8);
                     EXPECT_TRUE(r.yes);
                 }},
        GoodCase{R"({"command":"set","args":["trigger","center"]})", Command::Set,
                 [](const Request &r) {
                     EXPECT_EQ(r.setting, Setting::Trigger);
                     EXPECT_EQ(r.trigger.position, TriggerPosition::Center);
                     // Only custom takes --after, so center leaves it empty.
                     EXPECT_FALSE(r.trigger.after.has_value());
                 }},
        GoodCase{R"({"command":"set","args":["trigger","custom","--after=0"]})", Command::Set,
                 [](const Request &r) {
                     EXPECT_EQ(r.trigger.position, TriggerPosition::Custom);
                     // --after=0 is accepted because the lowest allowed value is 0; -1 is refused.
                     EXPECT_EQ(r.trigger.after, 0);
                 }},
        GoodCase{R"({"command":"set","args":["calibration","--unit","mm","--scale","0.025"]})",
                 Command::Set,
                 [](const Request &r) {
                     EXPECT_EQ(r.setting, Setting::Calibration);
                     // The options come in any order, and the scale is read as a decimal; ".5"
                     // without a leading digit is taken as well.
                     EXPECT_DOUBLE_EQ(r.calibration.scale, 0.025);
                     EXPECT_EQ(r.calibration.unit, "mm");
                 }},
        GoodCase{R"({"command":"set","args":["calibration","--scale",".5","--unit","in"]})",
                 Command::Set,
                 [](const Request &r) { EXPECT_DOUBLE_EQ(r.calibration.scale, 0.5); }},
        GoodCase{R"({"command":"set","args":["origin","640",512]})", Command::Set,
                 [](const Request &r) {
                     EXPECT_EQ(r.setting, Setting::Origin);
                     // X and Y may mix a string and a JSON number: "640" and 512.
                     EXPECT_EQ(r.origin, (std::array<std::int32_t, 2>{640, 512}));
                 }},
        GoodCase{R"({"command":"save","args":["--camera","1","--type","tiff-stack","--from","-19",
                 "--to","20","s.tif"]})",
                 Command::Save, [](const Request &r) {
                     // SaveTypeWord gives back "tiff-stack", the same word the parser reads, so
                     // the word works both ways.
                     EXPECT_EQ(r.save.type, SaveType::TiffStack);
                     EXPECT_EQ(r.save.from, -19);
                     EXPECT_EQ(SaveTypeWord(r.save.type), "tiff-stack");
                 }}));

// Only a substring of the reason is compared, so the text around it can change without breaking a
// row.
struct BadCase {
    const char *json;
    const char *errorPart;  // a part of the reason given
};

class BadRequests : public ::testing::TestWithParam<BadCase> {};

// Each row must give no request, and its reason must contain errorPart.
TEST_P(BadRequests, AreRefusedWithAReason) {
    const BadCase &c = GetParam();
    const ParsedRequest p = ParseRequestLine(line(c.json));
    EXPECT_FALSE(p.request.has_value()) << c.json;
    EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.errorPart)))
        << c.json << " gave: " << p.error.toStdString();
}

// Some rows mark the edges of numbers. "2147483648" is one over the 32-bit maximum and is refused.
// " 1" fails for its space and "1\n" for its newline. "1e3", "8e2" and "1e-3" are refused although
// each is a number written with an exponent. Select and segments take cameras 1 to 4 only, and
// wait refuses 0, negatives, "nan" and 100000.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRequests,
    ::testing::Values(
        BadCase{"", "not JSON"}, BadCase{"status", "not JSON"},
        BadCase{R"({"command":"status")", "not JSON"}, BadCase{R"(["status"])", "one JSON object"},
        BadCase{R"("status")", "JSON"}, BadCase{R"({})", "\"command\""},
        BadCase{R"({"command":7})", "\"command\""},
        BadCase{R"({"command":"launch"})", "unknown command \"launch\""},
        BadCase{R"({"command":"STATUS"})", "unknown command"},
        BadCase{R"({"command":"status","verbose":true})", "unknown field \"verbose\""},
        BadCase{R"({"command":"status","args":"x"})", "\"args\" must be an array"},
        BadCase{R"({"command":"status","args":[{}]})", "string or a whole number"},
        BadCase{R"({"command":"select","args":[1.5]})", "string or a whole number"},
        BadCase{R"({"command":"status","yes":1})", "\"yes\""},
        BadCase{R"({"command":"status","id":{}})", "\"id\""},
        BadCase{R"({"command":"status","args":["now"]})", "takes no arguments"},
        BadCase{R"({"command":"select"})", "usage: select"},
        BadCase{R"({"command":"select","args":["5"]})", "from 1 to 4"},
        BadCase{R"({"command":"select","args":["0"]})", "from 1 to 4"},
        BadCase{R"({"command":"select","args":[" 1"]})", "from 1 to 4"},
        BadCase{R"({"command":"frame","args":["12a"]})", "whole number"},
        BadCase{R"({"command":"frame","args":["2147483648"]})", "whole number"},
        BadCase{R"({"command":"frame","args":["1e3"]})", "whole number"},
        // Digits with an optional sign and nothing else: no newline after them.
        BadCase{"{\"command\":\"frame\",\"args\":[\"1\\n\"]}", "whole number"},
        BadCase{"{\"command\":\"select\",\"args\":[\"1\\n\"]}", "from 1 to 4"},
        BadCase{"{\"command\":\"wait\",\"args\":[\"ARMED\",\"5\\n\"]}", "above 0"},
        BadCase{"{\"command\":\"set\",\"args\":[\"framerate\",\"500\\n\"]}", "whole number"},
        BadCase{R"({"command":"frame","args":["--3"]})", "whole number"},
        BadCase{R"({"command":"segments"})", "usage: segments --camera"},
        BadCase{R"({"command":"segments","args":["--camera","5"]})", "from 1 to 4"},
        BadCase{R"({"command":"set","args":["segments","3"]})", "one of 1, 2, 4, 8, 16"},
        BadCase{R"({"command":"set","args":["trigger","middle"]})", "usage: set trigger"},
        BadCase{R"({"command":"set","args":["trigger","custom"]})", "needs --after"},
        BadCase{R"({"command":"set","args":["trigger","start","--after","5"]})",
                "--after applies to set trigger custom only"},
        BadCase{R"({"command":"set","args":["trigger","custom","--after","-1"]})",
                "--after must be a whole number of at least 0"},
        BadCase{R"({"command":"set","args":["calibration","--scale","0","--unit","mm"]})",
                "--scale must be a number above 0"},
        BadCase{R"({"command":"set","args":["calibration","--scale","1e-3","--unit","mm"]})",
                "--scale must be a number above 0"},
        BadCase{R"({"command":"set","args":["calibration","--scale","2"]})", "--unit is missing"},
        BadCase{R"({"command":"set","args":["origin","10"]})", "usage: set origin"},
        BadCase{R"({"command":"set","args":["origin","10","-1"]})", "Y must be a whole number"},
        // Each path error names its cause.
        BadCase{"{\"command\":\"save\",\"args\":[\"--camera\",\"1\",\"--type\",\"avi\","
                "\"shot\\n.avi\"]}",
                "PATH holds a line break"},
        BadCase{"{\"command\":\"save\",\"args\":[\"--camera\",\"1\",\"--type\",\"avi\","
                "\"shot\\u0007.avi\"]}",
                "PATH holds the control character U+0007"},
        BadCase{"{\"command\":\"save\",\"args\":[\"--camera\",\"1\",\"--type\",\"avi\","
                "\"shot\\ud83d.avi\"]}",
                "PATH holds a broken character"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","avi",""]})", "PATH is empty"},
        BadCase{R"({"command":"wait"})", "usage: wait"},
        BadCase{R"({"command":"wait","args":["RECORDED","0"]})", "above 0"},
        BadCase{R"({"command":"wait","args":["RECORDED","-1"]})", "above 0"},
        BadCase{R"({"command":"wait","args":["RECORDED","100000"]})", "at most"},
        BadCase{R"({"command":"wait","args":["RECORDED","nan"]})", "above 0"},
        BadCase{R"({"command":"wait","args":["RECORDED","1","2"]})", "usage: wait"},
        BadCase{R"({"command":"set","args":["framerate"]})", "usage: set"},
        BadCase{R"({"command":"set","args":["framerate","0"]})", "at least 1"},
        BadCase{R"({"command":"set","args":["gain","6"]})", "cannot set \"gain\""},
        BadCase{"{\"command\":\"set\",\"args\":[\"comment\",\"two\\nlines\"]}", "one line"},
        BadCase{R"({"command":"set","args":["image-trigger"]})", "usage: set image-trigger"},
        BadCase{R"({"command":"set","args":["image-trigger","yes"]})", "usage: set image-trigger"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--region","800,700,1100"]})",
                "--region must be LEFT,TOP,RIGHT,BOTTOM"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--region","800,-1,1100,950"]})",
                "--region must be"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--region","8e2,7,11,95"]})",
                "--region must be"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--level","0"]})",
                "--level must be a whole number from 1 to 255"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--area","101"]})",
                "from 1 to 100"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--area"]})",
                "--area needs a value"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--level","3","--level","4"]})",
                "--level is given twice"},
        BadCase{R"({"command":"set","args":["image-trigger","on","--size","5"]})",
                "unknown argument \"--size\""},
        BadCase{R"({"command":"set","args":["image-trigger","on","5"]})", "unknown argument \"5\""},
        BadCase{R"({"command":"save","args":["--type","avi","x"]})", "--camera is missing"},
        BadCase{R"({"command":"save","args":["--camera","1","x"]})", "--type is missing"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","avi"]})", "PATH is missing"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","avi","a","b"]})",
                "only one PATH"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","gif","x"]})",
                "--type must be one of"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","avi","--codec","divx","x"]})",
                "--codec must be one of"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","bmp","--codec","h264","x"]})",
                "--codec applies to --type avi only"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","tiff-stack","--codec","ffv1",
                "x"]})",
                "--codec applies to --type avi only"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","tiffstack","x"]})",
                "one of avi, bmp, tif, jpg, bin, tiff-stack"},
        BadCase{
            R"({"command":"save","args":["--camera","1","--type","avi","--from","5","--to","4","x"]})",
            "comes after"},
        BadCase{R"({"command":"save","args":["--camera","1","--camera","1","--type","avi","x"]})",
                "given twice"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","avi","--to"]})",
                "--to needs a value"},
        BadCase{R"({"command":"save","args":["--camera","1","--type","avi","--fast","x"]})",
                "unknown option \"--fast\""},
        BadCase{R"({"command":"save","args":["--camera","1","--type","bin","--from","1","x"]})",
                "do not apply"}));

// The x's alone fill kMaxRequestBytes, so with the JSON around them the line is over the limit
// whatever its value. The reason must speak of the length, not of the JSON or the comment.
TEST(RequestLines, LongerThanTheLimitAreRefusedBeforeTheyAreRead) {
    QByteArray big = R"({"command":"set","args":["comment",")";
    big += QByteArray(kMaxRequestBytes, 'x');
    big += R"("]})";
    const ParsedRequest p = ParseRequestLine(big);
    EXPECT_FALSE(p.request.has_value());
    EXPECT_TRUE(p.error.contains("longer than"));
}

TEST(RequestLines, RefuseAPathLongerThanTheSystemTakesByItsLength) {
    // 2100 letters of two bytes each: within 4095 characters, over 4095 bytes.
    const QString path = QStringLiteral("/tmp/") + QString(2100, QChar(0xfc));
    // ParseCommand reads a command and its words with no JSON around them. Here the path has 5 +
    // 2100 = 2105 characters, but in UTF-8 it takes 5 + 2100 × 2 = 4205 bytes, and the limit of
    // 4095 counts bytes.
    const ParsedRequest p = ParseCommand("save", {"--camera", "1", "--type", "bmp", path});
    ASSERT_FALSE(p.request.has_value());
    EXPECT_TRUE(p.error.contains("PATH is 4205 bytes long; a path may have at most 4095"))
        << p.error.toStdString();
}

// A refused line still hands back its id, as a string or a number, as given. A line without an id
// gives an undefined value, which is not the same as null.
TEST(RequestLines, HandTheIdBackEvenWhenRefused) {
    EXPECT_EQ(ParseRequestLine(R"({"command":"nope","id":"job-4"})").id.toString(), "job-4");
    EXPECT_EQ(ParseRequestLine(R"({"command":"status","id":12})").id.toInt(), 12);
    EXPECT_TRUE(ParseRequestLine(R"({"command":"status"})").id.isUndefined());
}

// RequestLine builds the line that the remote program sends, and reading it back must give the
// same request. "-19" after --from stays a value although it starts with a dash, and "/tmp/a
// b.avi" stays one path despite its space.
TEST(RequestLines, ThatTheProgramWritesAreReadAsTheCommandLineSaidIt) {
    const QStringList args = {"--camera", "1", "--type", "avi", "--from", "-19", "/tmp/a b.avi"};
    const QByteArray sent = RequestLine("save", args);
    // One request is one line: a single newline, at its end.
    EXPECT_TRUE(sent.endsWith('\n'));
    EXPECT_EQ(sent.count('\n'), 1);
    const ParsedRequest p = ParseRequestLine(sent);
    ASSERT_TRUE(p.request.has_value()) << p.error.toStdString();
    EXPECT_EQ(p.request->save.from, -19);
    EXPECT_EQ(p.request->save.path, "/tmp/a b.avi");
}

}  // namespace
