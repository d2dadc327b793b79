// A window connected to simulated boards with little frame memory (a few
// dozen full frames, in four 12-frame segments), a recording made through
// the view / arm / trigger sequence, and the "Save As" command driven as
// the operator drives it: its dialogs answered by a runner that fills them
// and presses their buttons.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "acquisition/RecordFixture.h"
#include "platform/DialogRunner.h"
#include "platform/FourCC.h"
#include "saveout/Com.h"
#include "saveout/Progress.h"
#include "saveout/RangeSaves.h"
#include "saveout/Save.h"
#include "state/Settings.h"

namespace testsupport {

// One answer of the file chooser: the name and type entry (1 AVI, 2 BMP,
// 3 TIF, 4 JPG, 5 BIN), the range and the 8-bit box; or Cancel.
struct Chosen {
    QString name;
    int type = 1;
    std::optional<int> first = std::nullopt, last = std::nullopt;
    bool eightBit = false;
    bool cancel = false;
    bool cancelSave = false;  // press Cancel Save as soon as the save starts
};

class SaveFixture : public ::testing::Test {
  protected:
    explicit SaveFixture(int boards = 1) : fx(iniFor(boards), kSegmentFrames), boardCount(boards) {}

    static std::string iniFor(int boards) {
        std::string ini = "[global]\nboards=" + std::to_string(boards) + "\n";
        for (int b = 1; b <= boards; ++b)
            ini += "[board" + std::to_string(b) + "]\nmemory_mib=64\n";
        return ini;
    }

    void SetUp() override {
        if (boardCount == 1)
            fx.storeInventory({{1, "Left"}});
        else
            fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
        fx.setInt("Finfo", 0);
        state::ReadSettings();
        form = std::make_unique<shell::TMasterForm>();
        fx.start(*form);
        cam = camera::CameraInSlot(0);
        ASSERT_NE(cam, nullptr);
        ASSERT_TRUE(cam->Connected);
        ASSERT_EQ(cam->SegmentCount(), 4);
        out = QDir(fx.dir.filePath("out")).absolutePath();
        QDir().mkpath(out);
        form->LoadSliderFromSegment = [this](int slot) { sliderLoads.push_back(slot); };
    }

    void TearDown() override {
        platform::SetDialogRunner({});
        if (form)
            form->FormClose();
        form.reset();
    }

    // Records into the segment (list entry), trigger in the centre: frames
    // -5..6 of a 12-frame segment.
    void record(int segment = 0) {
        form->MemSegCB->setCurrentIndex(segment);
        form->TRiggerCombo->setCurrentIndex(1);
        form->VABut->click();
        fx.whenArmed(*form, [] { steer({"trigger", "1"}); });
        form->VABut->click();
        ASSERT_EQ(fx.statuses(*form)[0], "RECORDED");
    }

    camera::SegmentRecord &segment(int slot = 0) { return RecordFixture::segment(*form, slot); }

    // The picture the window shows for a frame (no cross-hair, no text).
    QImage shown(int frame, int slot = 0) {
        camera::CameraInSlot(slot)->CurrentFrame = frame;
        playback::ShowFrame(*form, slot);
        return form->Image1->picture().copy();
    }

    // Answers the options dialog with OK (after adjust) and each file
    // chooser with the next answer.
    void answer(std::deque<Chosen> chosen, std::function<void(saveout::TComForm &)> adjust = {}) {
        choosers = 0;
        platform::SetDialogRunner([this, chosen, adjust](QDialog &d) mutable {
            if (auto *com = dynamic_cast<saveout::TComForm *>(&d)) {
                if (adjust)
                    adjust(*com);
                com->BitBtn3->click();
                return com->result();
            }
            if (auto *sv = dynamic_cast<saveout::TSvForm *>(&d)) {
                ++choosers;
                chooserTitles << sv->windowTitle();
                if (chosen.empty()) {
                    ADD_FAILURE() << "an unexpected file chooser";
                    return int(QDialog::Rejected);
                }
                const Chosen c = chosen.front();
                chosen.pop_front();
                if (c.cancel)
                    return int(QDialog::Rejected);
                sv->OpenFolder(out);
                sv->FilterComboBox1->setCurrentIndex(c.type - 1);
                if (c.first)
                    sv->SaveStart->setText(QString::number(*c.first));
                if (c.last)
                    sv->SaveEnd->setText(QString::number(*c.last));
                sv->EBCheckBox1->setChecked(c.eightBit);
                sv->FileName->setText(c.name);
                if (c.cancelSave)
                    pressCancelSaveSoon();
                sv->SaveBtn->click();
                return sv->result();
            }
            ADD_FAILURE() << "an unexpected dialog " << d.objectName().toStdString();
            return int(QDialog::Rejected);
        });
    }

    // Presses Cancel Save whenever window events run while the progress
    // window of the next save is open.
    void pressCancelSaveSoon() {
        auto *poll = new QTimer(form.get());
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            auto *progress = form->findChild<saveout::TProgForm *>();
            if (!progress)
                return;
            if (!poll->property("watching").toBool()) {
                poll->setProperty("watching", true);
                QObject::connect(progress, &QObject::destroyed, poll, &QObject::deleteLater);
            }
            if (progress->isVisible() && progress->CancelSaveBtn->isEnabled())
                progress->CancelSaveBtn->click();
        });
        poll->start();
    }

    void saveAs(std::deque<Chosen> chosen, std::function<void(saveout::TComForm &)> adjust = {}) {
        answer(std::move(chosen), std::move(adjust));
        form->DownloadConvertBut->click();
    }

    QString outFile(const QString &name) const { return QDir(out).filePath(name); }

    static void useCodec(const char *fourcc, int quality = 10000) {
        state::TLumoregistry &reg = state::Lumoreg();
        const char code[5] = {fourcc[0], fourcc[1], fourcc[2], fourcc[3], 0};
        reg.CodecFCC = static_cast<std::int32_t>(platform::MakeFourCC(code));
        reg.CodecQual = quality;
    }

    static constexpr int kSegmentFrames = 12;
    RecordFixture fx;
    int boardCount;
    // Records every message box; replaced to answer them otherwise.
    std::unique_ptr<MessageRecorder> boxes = std::make_unique<MessageRecorder>();
    void answerMessagesWith(platform::MessageAnswer answer) {
        boxes.reset();
        boxes = std::make_unique<MessageRecorder>(answer);
    }
    std::unique_ptr<shell::TMasterForm> form;
    camera::TSonOfLumoCam *cam = nullptr;
    QString out;
    std::vector<int> sliderLoads;
    int choosers = 0;
    QStringList chooserTitles;
};

// A recording made (DIB codec, sequences without their pause between
// frames), the boxes of making it forgotten, and the capture stamp of its
// frame 0 kept: the start of tests that save parts of one recording.
class RecordedSaveFixture : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        saveout::SetSequenceFramePause(0);
        useCodec("DIB ");
        record();
        zero = stampOf(shown(0));
        boxes->boxes.clear();
    }
    void TearDown() override {
        saveout::SetSequenceFramePause(50);
        SaveFixture::TearDown();
    }

    quint32 zero = 0;
};

}  // namespace testsupport
