/*
 * Lets remote requests answer the console's message boxes and dialogs. Hold installs this object's
 * own message responder and dialog runner on the first hold, and Release puts the saved ones back
 * on the last, counting the holds in between. Each box asks route_ for its current target and is
 * answered from that target's yes flag; a dialog may instead be filled by the target's fill. The
 * box is then written to the target's notes or, with no target, to the unclaimed list. noted_ runs
 * after every write.
 */
#include "BoxSeams.h"

#include <algorithm>

namespace remote {

using platform::MessageAnswer;
using platform::MessageKind;

// Errors, questions answered No or Cancel, and refused dialogs count as refusals; answered
// questions and plain messages do not.
bool RefusesRequest(const Note &note) {
    return note.kind == NoteKind::Error || note.kind == NoteKind::QuestionRefused ||
           note.kind == NoteKind::DialogRefused;
}

BoxSeams::BoxSeams(Route route, std::function<void()> noted)
    : route_(std::move(route)), noted_(std::move(noted)) {}

BoxSeams::~BoxSeams() {
    // Setting the count to one lets the single Release below put the earlier seams back, however
    // many holds are still open.
    if (holds_ > 0) {
        holds_ = 1;
        Release();
    }
}

void BoxSeams::Hold() {
    // Only the first hold installs; later ones only count, so the saved earlier seams are not
    // overwritten with this object's own.
    if (holds_++ > 0)
        return;
    previousResponder_ = platform::SetMessageResponder(
        [this](const platform::MessageRequest &box) { return onBox(box); });
    previousRunner_ = platform::SetDialogRunner([this](QDialog &d) { return onDialog(d); });
}

void BoxSeams::Release() {
    // A Release without a hold does nothing; with three holds, two releases only count down and
    // the third restores.
    if (holds_ == 0 || --holds_ > 0)
        return;
    platform::SetMessageResponder(std::move(previousResponder_));
    platform::SetDialogRunner(std::move(previousRunner_));
    previousResponder_ = {};
    previousRunner_ = {};
}

MessageAnswer BoxSeams::AnswerOf(MessageKind kind, bool yes) {
    switch (kind) {
        case MessageKind::Confirmation:
            return yes ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageKind::ConfirmationWithCancel:
            // Cancel leaves everything as it was.
            return yes ? MessageAnswer::Yes : MessageAnswer::Cancel;
        case MessageKind::OkCancel:
            return yes ? MessageAnswer::Ok : MessageAnswer::Cancel;
        case MessageKind::Error:
        case MessageKind::Information:
            break;
    }
    // Error and Information boxes, and any kind not listed above, are answered Ok.
    return MessageAnswer::Ok;
}

NoteKind BoxSeams::NoteOf(MessageKind kind, bool yes) {
    switch (kind) {
        case MessageKind::Confirmation:
        case MessageKind::ConfirmationWithCancel:
        case MessageKind::OkCancel:
            return yes ? NoteKind::QuestionAnswered : NoteKind::QuestionRefused;
        case MessageKind::Error:
            return NoteKind::Error;
        case MessageKind::Information:
            break;
    }
    return NoteKind::Message;
}

MessageAnswer BoxSeams::onBox(const platform::MessageRequest &box) {
    // With no route, or no request to claim the box, yes is false: questions get No or Cancel and
    // the note goes to the unclaimed list.
    const std::optional<Target> target = route_ ? route_() : std::nullopt;
    const bool yes = target && target->yes;
    write(NoteOf(box.kind, yes), box.text, target);
    return AnswerOf(box.kind, yes);
}

int BoxSeams::onDialog(QDialog &dialog) {
    const std::optional<Target> target = route_ ? route_() : std::nullopt;
    // A dialog the request fills gives its own result; a fill that returns none falls through and
    // the dialog is refused like any other.
    if (target && target->fill)
        if (const std::optional<int> result = target->fill(dialog))
            return *result;
    // A dialog without a title is named by its object name in the note.
    QString name = dialog.windowTitle();
    if (name.isEmpty())
        name = dialog.objectName();
    write(NoteKind::DialogRefused, name, target);
    return QDialog::Rejected;
}

void BoxSeams::write(NoteKind kind, const QString &text, const std::optional<Target> &target) {
    if (target && target->notes)
        target->notes->push_back({kind, text});
    else
        unclaimed_.push_back({kind, text});
    // The callback runs after the note is stored, so whatever it checks already sees the new note.
    if (noted_)
        noted_();
}

std::vector<Note> BoxSeams::TakeUnclaimed() {
    // The list is moved out and left empty, so each unclaimed note is handed out only once.
    return std::exchange(unclaimed_, {});
}

bool BoxSeams::HasUnclaimedRefusal() const {
    return std::any_of(unclaimed_.begin(), unclaimed_.end(), RefusesRequest);
}

}  // namespace remote
