// The replies the console sends back: one JSON object per line. A refused
// request is {"error": "..."}; an answered one holds what the command
// reports (the status, the mode, the file written). Both carry the request's
// "id" when it had one, and the boxes the console showed while it ran: the
// texts of its messages, the questions answered Yes for it.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace remote {

// One camera row of the status.
struct CameraStatus {
    int position = 0;
    QString name;
    QString state;           // the row's Status text
    bool connected = false;  // the numbers below are known only then
    int frameRate = 0;
    int shutter = 0;  // 1/N s
    int width = 0;
    int height = 0;
    int segment = 0;        // the selected memory segment, from 1
    bool recorded = false;  // the segment holds a recording (the frames below are known)
    bool saved = false;
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;
    std::int32_t markIn = 0;
    std::int32_t markOut = 0;
    std::int32_t currentFrame = 0;
    QJsonArray tracks;  // the track points of the recording (RemoteTrack.h)
};

struct ConsoleStatus {
    QString mode;                       // "Idle", "View" or "Arm"
    std::optional<int> selected;        // position of the selected camera
    std::vector<CameraStatus> cameras;  // in list order
};

QString ModeWord(int captureMode);

QJsonObject StatusObject(const ConsoleStatus &status);

// A number of a reply, or null where it is not known.
QJsonValue ValueOrNull(bool known, qint64 value);

// What a box the console showed while a request ran becomes in its reply.
enum class NoteKind {
    Error,             // an error box: the request failed with it
    Message,           // an information box: the request went on
    QuestionRefused,   // a question answered No for a request without --yes
    QuestionAnswered,  // a question answered Yes for a request with --yes
    DialogRefused,     // a dialog the request may not open
};

struct Note {
    NoteKind kind;
    QString text;
};

// The reply of a request whose handler ran: failure is the command's own
// finding (empty when it did what was asked); a box that refused the request
// comes first. Without either, result is the reply.
QJsonObject ReplyAfterHandler(const QJsonObject &result, const std::vector<Note> &notes,
                              const QString &failure);

QJsonObject ErrorObject(const QString &error);

// The line sent: compact JSON and a newline, with the request's id.
QByteArray ReplyLine(QJsonObject reply, const QJsonValue &id);

}  // namespace remote
