// Keeps message boxes and dialogs off the screen while remote requests are
// in progress: the message-box responder and the dialog runner of the
// platform are taken over, and each box is written down for the request it
// belongs to instead of being shown. A question is answered Yes for a
// request that carries --yes and No (or Cancel) otherwise; errors and
// information are answered OK; a dialog is cancelled, unless the request
// fills it in with its own values (a dialog that takes a value the request
// gives, as the custom trigger dialog). A box that belongs to
// no request any more (a handler still running after its request was
// answered) is kept until the next reply takes it.
//
// Whatever seams were installed before (tests install their own) are put
// back when the last request ends.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "RemoteReply.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"

namespace remote {

class BoxSeams {
  public:
    // Where a box goes: the notes of a request, and whether it says Yes.
    struct Target {
        std::vector<Note> *notes = nullptr;
        bool yes = false;
        // Fills in a dialog as the request asks and gives the dialog's
        // result; none for a dialog the request does not fill.
        std::function<std::optional<int>(QDialog &)> fill;
    };
    // The request a box belongs to now; none: nobody's.
    using Route = std::function<std::optional<Target>()>;

    // noted runs after each box was written down.
    BoxSeams(Route route, std::function<void()> noted);
    ~BoxSeams();
    BoxSeams(const BoxSeams &) = delete;
    BoxSeams &operator=(const BoxSeams &) = delete;

    // A request starts (the seams are installed with the first) or ends
    // (they are put back with the last).
    void Hold();
    void Release();
    bool Installed() const { return holds_ > 0; }

    // Boxes that belonged to no request, in the order shown; they are
    // handed out once.
    std::vector<Note> TakeUnclaimed();
    bool HasUnclaimedRefusal() const;

    // The answer a box gets, and what it is written down as.
    static platform::MessageAnswer AnswerOf(platform::MessageKind kind, bool yes);
    static NoteKind NoteOf(platform::MessageKind kind, bool yes);

  private:
    platform::MessageAnswer onBox(const platform::MessageRequest &box);
    int onDialog(QDialog &dialog);
    void write(NoteKind kind, const QString &text, const std::optional<Target> &target);

    Route route_;
    std::function<void()> noted_;
    int holds_ = 0;
    platform::MessageResponder previousResponder_;
    platform::DialogRunner previousRunner_;
    std::vector<Note> unclaimed_;
};

// Whether a note refuses the request it belongs to.
bool RefusesRequest(const Note &note);

}  // namespace remote
