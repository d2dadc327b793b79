/*
 * Builds the JSON that goes back to a script. StatusObject turns a ConsoleStatus into an object
 * with one entry per camera, and writes null for any number the console does not know.
 * ReplyAfterHandler picks what heads a reply: the first refusing box, then the command's own
 * failure, then the command's result. It also attaches the other boxes as "messages" and
 * "answered". ReplyLine adds the request's id and makes the whole thing into one
 * newline-terminated line.
 */
#include "RemoteReply.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace remote {

namespace {

// Non-empty only for QuestionRefused, DialogRefused and Error, so ReplyAfterHandler treats a
// non-empty return as a box that refused the request. An Error note with empty text therefore
// refuses nothing.
QString refusalText(const Note &note) {
    switch (note.kind) {
        case NoteKind::QuestionRefused:
            return QStringLiteral(
                       "The console asks: \"%1\" It was answered No; send the request again "
                       "with --yes to answer Yes.")
                .arg(note.text);
        case NoteKind::DialogRefused:
            return QStringLiteral(
                       "This needs the dialog \"%1\", which a remote request does not open.")
                .arg(note.text);
        case NoteKind::Error:
            return note.text;
        case NoteKind::Message:
        case NoteKind::QuestionAnswered:
            break;
    }
    return {};
}

}  // namespace

// 1 gives View and 2 gives Arm; every other value, 0 or negative included, reads as Idle.
QString ModeWord(int captureMode) {
    switch (captureMode) {
        case 1:
            return QStringLiteral("View");
        case 2:
            return QStringLiteral("Arm");
        default:
            return QStringLiteral("Idle");
    }
}

QJsonValue ValueOrNull(bool known, qint64 value) {
    return known ? QJsonValue(value) : QJsonValue();
}

QJsonObject StatusObject(const ConsoleStatus &status) {
    QJsonArray cameras;
    for (const CameraStatus &c : status.cameras) {
        QJsonObject o;
        o.insert(QStringLiteral("position"), c.position);
        o.insert(QStringLiteral("name"), c.name);
        o.insert(QStringLiteral("state"), c.state);
        // Writes null rather than 0 when the flag is false, so a script can tell an unknown value
        // from a real zero.
        auto known = [&](const char *key, bool isKnown, qint64 value) {
            o.insert(QString::fromLatin1(key), ValueOrNull(isKnown, value));
        };
        known("frame_rate", c.connected, c.frameRate);
        known("shutter", c.connected, c.shutter);
        known("width", c.connected, c.width);
        known("height", c.connected, c.height);
        known("segment", c.connected, c.segment);
        // Frame numbers need both flags: a connected camera whose segment is not recorded gives
        // null for first_frame through current_frame and false for recorded and saved.
        const bool frames = c.connected && c.recorded;
        known("first_frame", frames, c.firstFrame);
        known("last_frame", frames, c.lastFrame);
        known("mark_in", frames, c.markIn);
        known("mark_out", frames, c.markOut);
        known("current_frame", frames, c.currentFrame);
        o.insert(QStringLiteral("recorded"), frames);
        o.insert(QStringLiteral("saved"), frames && c.saved);
        o.insert(QStringLiteral("tracks"), c.tracks);
        cameras.append(o);
    }
    QJsonObject out;
    out.insert(QStringLiteral("mode"), status.mode);
    // With no camera selected the reply holds "selected": null.
    out.insert(QStringLiteral("selected"),
               status.selected ? QJsonValue(*status.selected) : QJsonValue());
    out.insert(QStringLiteral("cameras"), cameras);
    return out;
}

QJsonObject ErrorObject(const QString &error) {
    QJsonObject o;
    o.insert(QStringLiteral("error"), error);
    return o;
}

QJsonObject ReplyAfterHandler(const QJsonObject &result, const std::vector<Note> &notes,
                              const QString &failure) {
    // Only the first refusing note heads the reply; any later refusing notes are kept below under
    // "messages".
    const Note *refusal = nullptr;
    for (const Note &n : notes) {
        if (!refusalText(n).isEmpty()) {
            refusal = &n;
            break;
        }
    }
    QJsonObject out;
    // A refusal outranks the handler's failure, which outranks the result: an Error note "X"
    // together with failure "Y" yields {"error": "X"}, and "Y" is dropped.
    if (refusal)
        out = ErrorObject(refusalText(*refusal));
    else if (!failure.isEmpty())
        out = ErrorObject(failure);
    else
        out = result;

    QJsonArray messages, answered;
    for (const Note &n : notes) {
        // Compares addresses, so only the note chosen above is skipped and its text appears once.
        if (&n == refusal)
            continue;
        if (n.kind == NoteKind::QuestionAnswered)
            answered.append(n.text);
        else if (n.kind == NoteKind::Message || n.kind == NoteKind::Error)
            messages.append(n.text);
        else
            messages.append(refusalText(n));
    }
    if (!messages.isEmpty())
        out.insert(QStringLiteral("messages"), messages);
    if (!answered.isEmpty())
        out.insert(QStringLiteral("answered"), answered);
    return out;
}

QByteArray ReplyLine(QJsonObject reply, const QJsonValue &id) {
    // A request without an id, or a null one, gets a reply without "id".
    if (!id.isUndefined() && !id.isNull())
        reply.insert(QStringLiteral("id"), id);
    // Compact JSON escapes newlines inside strings, so the appended '\n' ends the one and only
    // line of the reply.
    return QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace remote
