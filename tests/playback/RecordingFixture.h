// A main window with the slider hosted and a real recording made through the
// acquisition controller (View, arm, the Trigger button), and ways to see
// which captured frame the main image shows.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "acquisition/RecordFixture.h"
#include "playback/FrameSlider.h"
#include "playback/PlaybackArithmetic.h"
#include "playback/PlaybackController.h"

namespace testsupport {

struct RecordingSetup {
    const char *ini = "[global]\nboards=1\n";
    int cameras = 1;
    int segmentFrames = 60;  // with "Center (50%)": frames -29..30
    int trigger = 1;         // TRiggerCombo entry
};

class RecordingFixture : public ::testing::Test {
  protected:
    virtual RecordingSetup setup() const { return {}; }

    void SetUp() override {
        const RecordingSetup s = setup();
        fx = std::make_unique<RecordFixture>(s.ini, s.segmentFrames);
        if (s.cameras == 2)
            fx->storeInventory({{1, "Left"}, {2, "Right", true, true}});
        else
            fx->storeInventory({{1, "Left"}});
        boxes = std::make_unique<MessageRecorder>();
        state::ReadSettings();
        form = std::make_unique<shell::TMasterForm>();
        fx->start(*form);
        player = form->findChild<playback::PlaybackController *>("PlaybackController");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->Slider(), nullptr) << "the slider is not hosted";
        form->TRiggerCombo->setCurrentIndex(s.trigger);
        record();
        ASSERT_EQ(fx->segment(*form, 0).Recorded, 1);
        playback::FrameSlider &s0 = slider();
        first = s0.BegFrame();
        last = s0.EndFrame();
        zeroStamp = shownStamp();
        boxes->boxes.clear();
    }
    void TearDown() override {
        if (form)
            form->FormClose();
        form.reset();
        boxes.reset();
        fx.reset();
    }

    // View, arm, and the trigger input once the ring is ready: the grabber
    // stops exactly the post-trigger frames after it, so the recording's
    // frame range is the trigger position's. (The Trigger button's stop
    // comes from the window thread, which a busy machine may hold back.)
    void record() {
        form->VABut->click();
        fx->whenArmed(*form, [] { testsupport::steer({"trigger", "1"}); });
        form->VABut->click();
    }

    playback::FrameSlider &slider() { return *player->Slider(); }
    camera::TSonOfLumoCam &cam(int slot = 0) { return *camera::CameraInSlot(slot); }
    camera::SegmentRecord &segment(int slot = 0) { return fx->segment(*form, slot); }

    // The capture stamp of the picture the main image shows.
    quint32 shownStamp() const { return stampOf(form->Image1->picture()); }
    // The frame the main image shows, read from its capture stamp.
    int shownFrame() const { return static_cast<int>(shownStamp() - zeroStamp); }

    // Puts the recording at a frame through the slider.
    void goTo(int frame) {
        slider().SetCurrentFrame(frame);
        ASSERT_EQ(cam(camera::CurrentCamera()).CurrentFrame, frame);
    }

    // The frames the main image shows after each play tick, until the timer
    // stops or `ticks` ticks have passed.
    std::vector<int> playedFrames(int ticks) {
        std::vector<int> frames;
        auto connection = QObject::connect(form->Playtimer, &QTimer::timeout, form.get(), [&] {
            frames.push_back(shownFrame());
            if (static_cast<int>(frames.size()) >= ticks)
                form->StopBut->click();
        });
        RecordFixture::waitFor([&] { return !form->Playtimer->isActive(); });
        QObject::disconnect(connection);
        return frames;
    }

    std::unique_ptr<RecordFixture> fx;
    std::unique_ptr<MessageRecorder> boxes;
    std::unique_ptr<shell::TMasterForm> form;
    playback::PlaybackController *player = nullptr;
    quint32 zeroStamp = 0;
    int first = 0, last = 0;
};

}  // namespace testsupport
