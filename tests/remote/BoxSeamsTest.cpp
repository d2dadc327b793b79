// Boxes and dialogs while remote requests are in progress: answered for the
// request they belong to, written down, never shown; and the seams that were
// there before are put back.
#include <gtest/gtest.h>

#include <QDialog>

#include "TestSupport.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "remote/BoxSeams.h"

using namespace remote;
using platform::MessageAnswer;
using platform::MessageKind;

namespace {

// One row: a box kind and the request's yes flag, with the answer the box must return and the kind
// of note it leaves.
struct AnswerCase {
    MessageKind kind;
    bool yes;
    MessageAnswer answer;
    NoteKind note;
};

class BoxAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Questions follow yes. Boxes with a single button (error, information) answer Ok whatever yes is.
TEST_P(BoxAnswers, FollowYesOrKeepEverythingAsItWas) {
    const AnswerCase &c = GetParam();
    EXPECT_EQ(BoxSeams::AnswerOf(c.kind, c.yes), c.answer);
    EXPECT_EQ(BoxSeams::NoteOf(c.kind, c.yes), c.note);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoxAnswers,
    ::testing::Values(
        AnswerCase{MessageKind::Confirmation, false, MessageAnswer::No, NoteKind::QuestionRefused},
        AnswerCase{MessageKind::Confirmation, true, MessageAnswer::Yes, NoteKind::QuestionAnswered},
        AnswerCase{MessageKind::ConfirmationWithCancel, false, MessageAnswer::Cancel,
                   NoteKind::QuestionRefused},
        AnswerCase{MessageKind::ConfirmationWithCancel, true, MessageAnswer::Yes,
                   NoteKind::QuestionAnswered},
        AnswerCase{MessageKind::OkCancel, false, MessageAnswer::Cancel, NoteKind::QuestionRefused},
        AnswerCase{MessageKind::OkCancel, true, MessageAnswer::Ok, NoteKind::QuestionAnswered},
        AnswerCase{MessageKind::Error, true, MessageAnswer::Ok, NoteKind::Error},
        AnswerCase{MessageKind::Information, false, MessageAnswer::Ok, NoteKind::Message}));

// The test installs its own message responder and dialog runner first, so it can check that
// BoxSeams hands boxes back to exactly these after the last Release.
TEST(BoxSeams, WriteBoxesDownForTheirRequestAndPutTheOldSeamsBack) {
    testsupport::MessageRecorder before;  // a responder of the test's own
    int dialogsBefore = 0;
    platform::SetDialogRunner([&](QDialog &) {
        ++dialogsBefore;
        return int(QDialog::Accepted);
    });

    std::vector<Note> notes;
    bool yes = false;
    bool belongs = true;
    int noted = 0;
    // The first function decides which request each box belongs to. nullopt leaves the box
    // unclaimed; a Target sends its note to that request's notes and answers with that request's
    // yes. The second function counts every box noted, claimed or not.
    BoxSeams seams(
        [&]() -> std::optional<BoxSeams::Target> {
            if (!belongs)
                return std::nullopt;
            return BoxSeams::Target{&notes, yes, {}};
        },
        [&] { ++noted; });
    // Holds are counted: two Holds need two Releases before the earlier seams return.
    seams.Hold();
    seams.Hold();  // a second request in progress
    EXPECT_FALSE(platform::Confirm("Overwrite?"));
    yes = true;
    EXPECT_TRUE(platform::Confirm("Overwrite?"));
    platform::ShowError("Frame number out of range.");
    QDialog dialog;
    dialog.setWindowTitle("Custom Shutter");
    // A dialog raised during a request is never shown and counts as rejected; its note carries the
    // window title.
    EXPECT_EQ(platform::RunDialog(dialog), QDialog::Rejected);
    belongs = false;
    // No request claims this box, so it is kept for TakeUnclaimed instead of going into notes.
    platform::ShowInformation("There is only 5 MB free");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].kind, NoteKind::QuestionRefused);
    EXPECT_EQ(notes[1].kind, NoteKind::QuestionAnswered);
    EXPECT_EQ(notes[2].kind, NoteKind::Error);
    EXPECT_EQ(notes[2].text, "Frame number out of range.");
    EXPECT_EQ(notes[3].kind, NoteKind::DialogRefused);
    EXPECT_EQ(notes[3].text, "Custom Shutter");
    // Five boxes were noted in all: the four claimed ones and the unclaimed information.
    EXPECT_EQ(noted, 5);
    // The unclaimed box is information, not a refused question, so HasUnclaimedRefusal stays
    // false.
    EXPECT_FALSE(seams.HasUnclaimedRefusal());
    const std::vector<Note> unclaimed = seams.TakeUnclaimed();
    ASSERT_EQ(unclaimed.size(), 1u);
    EXPECT_EQ(unclaimed[0].text, "There is only 5 MB free");
    EXPECT_TRUE(seams.TakeUnclaimed().empty()) << "handed out once";
    EXPECT_TRUE(before.boxes.empty()) << "no box reached the old responder meanwhile";

    seams.Release();
    EXPECT_TRUE(seams.Installed()) << "one request is still in progress";
    platform::ShowError("still mine");
    seams.Release();
    EXPECT_FALSE(seams.Installed());
    platform::ShowError("the test's again");
    EXPECT_EQ(before.texts(), std::vector<QString>{"the test's again"});
    // With the seams gone, the test's runner shows the dialog and accepts it, and dialogsBefore
    // counts only this call.
    EXPECT_EQ(platform::RunDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialogsBefore, 1);
    // Clears the global dialog runner so that later tests do not call into this lambda and its
    // destroyed locals.
    platform::SetDialogRunner({});
}

}  // namespace
