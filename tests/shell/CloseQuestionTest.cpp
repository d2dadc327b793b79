// Closing the console while a memory segment holds a recording neither
// downloaded nor saved: File > Close and the window's close ask once (Yes
// closes, No keeps the console open); a termination signal closes in order
// without asking; saved recordings are not asked about.
#include <gtest/gtest.h>

#include <QAction>

#include "acquisition/RecordFixture.h"
#include "acquisition/UnsavedRecording.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;

namespace {

// Menu triggers File > Close, Window closes the form itself, and Termination calls
// CloseWithoutQuestion, which never asks.
enum class CloseBy { Menu, Window, Termination };

struct CloseCase {
    const char *name;
    CloseBy by;
    // 1 leaves the recording unsaved, which makes the cases ask; 2 counts as saved, so nothing is
    // asked.
    std::uint8_t recorded;  // Recorded byte of segments 1 and 3
    platform::MessageAnswer answer;
    bool asks;
    bool closes;
};

class Closing : public ::testing::TestWithParam<CloseCase> {};

// One board with 64 MiB holds at least three segments; segments 0 and 2 are marked unsaved, and
// the question names them as segments 1 and 3.
TEST_P(Closing, AsksOnlyAboutUnsavedRecordingsAndOnlyTheOperator) {
    const CloseCase &c = GetParam();
    RecordFixture fx("[global]\nboards=1\n[board1]\nmemory_mib=64\n", 12);
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes(c.answer);
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_GE(cam->SegmentCount(), 3);
    for (int s : {0, 2}) {
        form.MemSegCB->setCurrentIndex(s);
        RecordFixture::markUnsaved(form);
        cam->Segments()[std::size_t(s)].Recorded = c.recorded;
    }
    // Messages from starting and marking are cleared, so only those from closing are counted.
    boxes.boxes.clear();

    switch (c.by) {
        case CloseBy::Menu:
            form.Close1->trigger();
            break;
        case CloseBy::Window:
            form.close();
            break;
        case CloseBy::Termination:
            form.CloseWithoutQuestion();
            break;
    }

    if (c.asks) {
        EXPECT_EQ(boxes.texts(),
                  std::vector<QString>{acquisition::CloseWithUnsavedRecordingsQuestion(
                      {"Left segment 1", "Left segment 3"})});
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Confirmation);
    } else {
        EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    }
    // A close that goes through tears down the camera objects and closes the library; a refused
    // close leaves the camera connected.
    EXPECT_EQ(form.isVisible(), !c.closes);
    EXPECT_EQ(camera::LiveCameraObjects(), c.closes ? 0 : 1) << "the close sequence did not run";
    EXPECT_EQ(state::State().LibraryOpen, !c.closes);
    if (!c.closes) {
        EXPECT_TRUE(cam->Connected);
        // Segment 0 must keep the value set above, which is 1 in every case that stays open.
        EXPECT_EQ(cam->Segments()[0].Recorded, 1) << "the recording was touched";
    }
    form.FormClose();
}

// A termination signal while the question is open closes in order; the
// question's answer then changes nothing.
TEST(Closing, ATerminationWhileTheQuestionIsOpenCloses) {
    RecordFixture fx("[global]\nboards=1\n", 12);
    fx.storeInventory({{1, "Left"}});
    state::ReadSettings();
    shell::TMasterForm form;
    std::vector<QString> asked;
    platform::SetMessageResponder([&](const platform::MessageRequest &r) {
        asked.push_back(r.text);
        // The termination arrives while the question is still open, so the No returned afterwards
        // cannot keep the console open.
        form.CloseWithoutQuestion();
        return platform::MessageAnswer::No;
    });
    fx.start(form);
    RecordFixture::markUnsaved(form);
    form.Close1->trigger();
    platform::SetMessageResponder({});
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(camera::LiveCameraObjects(), 0) << "the close sequence did not run";
}

using platform::MessageAnswer;
INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    ::testing::Values(CloseCase{"MenuYes", CloseBy::Menu, 1, MessageAnswer::Yes, true, true},
                      CloseCase{"MenuNo", CloseBy::Menu, 1, MessageAnswer::No, true, false},
                      CloseCase{"WindowYes", CloseBy::Window, 1, MessageAnswer::Yes, true, true},
                      CloseCase{"WindowNo", CloseBy::Window, 1, MessageAnswer::No, true, false},
                      CloseCase{"WindowSaved", CloseBy::Window, 2, MessageAnswer::No, false, true},
                      CloseCase{"TerminationUnsaved", CloseBy::Termination, 1, MessageAnswer::No,
                                false, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
