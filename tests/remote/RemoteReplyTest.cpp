// Replies: the status object, what the boxes of a request make of its reply,
// and the line with the request's id.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "remote/RemoteReply.h"

using namespace remote;

namespace {

// Three cameras cover the cases the status object tells apart: connected with a recording,
// connected with none, and not connected. Connection decides whether settings such as frame_rate
// are numbers or null, and the recording decides the same for the frame range.
TEST(StatusReply, GivesTheNumbersOfConnectedCamerasAndNullForWhatIsNotKnown) {
    ConsoleStatus s;
    // The status holds the mode as the word ModeWord gives for 2, which must be "Arm" for the
    // check on "mode" below to pass.
    s.mode = ModeWord(2);
    s.selected = 1;
    CameraStatus recorded;
    recorded.position = 1;
    recorded.name = "Cam1";
    recorded.state = "RECORDED";
    recorded.connected = true;
    recorded.frameRate = 500;
    recorded.shutter = 1000;
    recorded.width = 1280;
    recorded.height = 1024;
    recorded.segment = 2;
    recorded.recorded = true;
    // Frame numbers can be below zero, so the reply must keep the sign: first_frame -19, mark_in
    // -5.
    recorded.firstFrame = -19;
    recorded.lastFrame = 20;
    recorded.markIn = -5;
    recorded.markOut = 7;
    recorded.currentFrame = 3;
    CameraStatus empty = recorded;  // connected, segment without a recording
    empty.position = 2;
    empty.recorded = false;
    CameraStatus offline;
    offline.position = 3;
    offline.name = "Cam3";
    offline.state = "Offline";
    offline.recorded = true;  // not connected: nothing of it is known
    s.cameras = {recorded, empty, offline};

    const QJsonObject o = StatusObject(s);
    EXPECT_EQ(o["mode"].toString(), "Arm");
    EXPECT_EQ(o["selected"].toInt(), 1);
    const QJsonArray cams = o["cameras"].toArray();
    ASSERT_EQ(cams.size(), 3);
    const QJsonObject a = cams[0].toObject();
    // Every key must be present, with a null standing for what is not known. isNull gives false
    // for a key that is absent, so the null checks on the other cameras also prove that their keys
    // are there.
    for (const char *key :
         {"position", "name", "state", "frame_rate", "shutter", "width", "height", "segment",
          "first_frame", "last_frame", "mark_in", "mark_out", "current_frame", "recorded"})
        EXPECT_TRUE(a.contains(key)) << key;
    EXPECT_EQ(a["name"].toString(), "Cam1");
    EXPECT_EQ(a["state"].toString(), "RECORDED");
    EXPECT_EQ(a["first_frame"].toInt(), -19);
    EXPECT_EQ(a["last_frame"].toInt(), 20);
    EXPECT_EQ(a["mark_in"].toInt(), -5);
    EXPECT_EQ(a["current_frame"].toInt(), 3);
    EXPECT_TRUE(a["recorded"].toBool());
    const QJsonObject b = cams[1].toObject();
    EXPECT_EQ(b["frame_rate"].toInt(), 500);
    // Same settings as the first camera but no recording: frame_rate stays 500, while first_frame
    // turns null and recorded reads false.
    EXPECT_TRUE(b["first_frame"].isNull());
    EXPECT_FALSE(b["recorded"].toBool());
    const QJsonObject c = cams[2].toObject();
    // Not connected, so even the frame rate is null, and recorded reads false although the field
    // was set true.
    EXPECT_TRUE(c["frame_rate"].isNull());
    EXPECT_TRUE(c["first_frame"].isNull());
    EXPECT_FALSE(c["recorded"].toBool());
    EXPECT_EQ(ModeWord(0), "Idle");
    EXPECT_EQ(ModeWord(1), "View");
}

// A handler result with a single field, so each test can see whether the result's fields reach the
// reply or are dropped.
QJsonObject ok() {
    QJsonObject o;
    o["mode"] = "View";
    return o;
}

// No notes and no finding: the reply equals the result, with no empty "messages" or "answered"
// arrays added.
TEST(ReplyAfterHandler, IsTheResultWhenNothingWentWrong) {
    const QJsonObject r = ReplyAfterHandler(ok(), {}, {});
    EXPECT_EQ(r, ok());
}

// Each note kind goes to its own array, in the order given, and the result's fields stay beside
// them.
TEST(ReplyAfterHandler, CarriesMessagesAndQuestionsAnsweredYesBesideTheResult) {
    const QJsonObject r =
        ReplyAfterHandler(ok(),
                          {{NoteKind::Message, "Save complete."},
                           {NoteKind::QuestionAnswered, "Do you wish to continue?"}},
                          {});
    EXPECT_FALSE(r.contains("error"));
    EXPECT_EQ(r["mode"].toString(), "View");
    EXPECT_EQ(r["messages"].toArray(), QJsonArray{"Save complete."});
    EXPECT_EQ(r["answered"].toArray(), QJsonArray{"Do you wish to continue?"});
}

// A refused question decides the error even though an Error note and a handler finding also came.
// The error quotes the question and points to --yes, and the result's "mode" is dropped. The texts
// of the Message and Error notes both land in "messages", in order.
TEST(ReplyAfterHandler, FailsWithTheFirstBoxThatRefusedAndQuotesAQuestion) {
    const QJsonObject r =
        ReplyAfterHandler(ok(),
                          {{NoteKind::Message, "first"},
                           {NoteKind::QuestionRefused, "Do you wish to continue?"},
                           {NoteKind::Error, "Frame number out of range."}},
                          "the console did not enter VIEW");
    const QString error = r["error"].toString();
    EXPECT_TRUE(error.contains("\"Do you wish to continue?\"")) << error.toStdString();
    EXPECT_TRUE(error.contains("--yes"));
    EXPECT_FALSE(r.contains("mode"));
    EXPECT_EQ(r["messages"].toArray(), (QJsonArray{"first", "Frame number out of range."}));
}

// When no box refused, the handler's finding is the error word for word. A refused dialog with no
// finding is quoted by its title.
TEST(ReplyAfterHandler, FailsWithTheHandlersOwnFindingWhenNoBoxRefused) {
    const QJsonObject r = ReplyAfterHandler(ok(), {}, "the console did not enter VIEW");
    EXPECT_EQ(r["error"].toString(), "the console did not enter VIEW");
    const QJsonObject d =
        ReplyAfterHandler(ok(), {{NoteKind::DialogRefused, "Custom Shutter"}}, {});
    EXPECT_TRUE(d["error"].toString().contains("\"Custom Shutter\""));
}

// The JSON writer escapes the newline inside "no\nway", so the only line break is the one that
// ends the line. A null id adds no "id" key at all.
TEST(ReplyLines, AreOneCompactLineWithTheId) {
    const QByteArray line = ReplyLine(ErrorObject("no\nway"), QJsonValue("job-1"));
    EXPECT_TRUE(line.endsWith('\n'));
    EXPECT_EQ(line.count('\n'), 1) << "a newline in a text is escaped";
    const QJsonObject back = QJsonDocument::fromJson(line).object();
    EXPECT_EQ(back["error"].toString(), "no\nway");
    EXPECT_EQ(back["id"].toString(), "job-1");
    EXPECT_FALSE(QJsonDocument::fromJson(ReplyLine(ok(), {})).object().contains("id"));
}

}  // namespace
