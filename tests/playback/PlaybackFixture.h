// A main window with one connected simulated colour head of the 1280 model,
// and ways to read which captured frame a picture or a buffer holds.
#pragma once

#include <gtest/gtest.h>
#include <lumopci.h>

#include <QFile>
#include <QImage>
#include <map>
#include <memory>

#include "camera/TarvoClass.h"
#include "shell/ConnectFixture.h"
#include "state/Settings.h"

namespace testsupport {

// The capture number the simulation stamps into a frame's top-left corner.
inline quint32 stampOf(const QImage &img) {
    quint32 n = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (qGray(img.pixel(bit * 8 + 4, 4)) > 128)
            n |= 1u << bit;
    return n;
}

// A buffer rendered straight by the grabber, past the console.
inline QImage grabberPicture(int unitMask, int buffer, int width, int height) {
    QImage img(width, height, QImage::Format_BGR888);
    pxd_dib dib{img.bits(), width, height, static_cast<int>(img.bytesPerLine())};
    EXPECT_EQ(
        pxd_renderStretchDIBits(unitMask, buffer, 0, 0, -1, -1, 0, &dib, 0, 0, width, height, 0),
        0);
    return img;
}

class PlaybackFixture : public ::testing::Test {
  protected:
    explicit PlaybackFixture(const std::string &ini = "[global]\nboards=1\n") : fx(ini) {}

    // The camera inventory the window connects.
    virtual void storeInventory() { fx.storeInventory({{1, "Left"}}); }

    void SetUp() override {
        storeInventory();
        state::ReadSettings();
        form = std::make_unique<shell::TMasterForm>();
        fx.connect(*form);
        cam = camera::CameraInSlot(0);
        ASSERT_NE(cam, nullptr);
        ASSERT_TRUE(cam->Connected);
        ASSERT_FALSE(cam->Segments().empty());
        boxes.boxes.clear();
    }
    void TearDown() override {
        if (form)
            form->FormClose();
        form.reset();
    }

    camera::SegmentRecord &segment() { return cam->Segments()[0]; }

    // Snaps one frame into each buffer, in order, and returns their stamps.
    std::map<int, quint32> snapInto(std::initializer_list<int> buffers) {
        std::map<int, quint32> stamps;
        for (int b : buffers) {
            EXPECT_EQ(pxd_goSnap(cam->UnitMask(), b), 0) << b;
            stamps[b] =
                stampOf(grabberPicture(cam->UnitMask(), b, cam->ImageWidth, cam->ImageHeight));
        }
        return stamps;
    }

    // The segment holds a recording with frame 0 in the trigger buffer.
    void record(int triggerBuffer) {
        segment().TriggerBuffer = triggerBuffer;
        segment().Recorded = 1;
    }

    // The diagnostic log into the test's folder, on.
    void logOn() {
        state::Lumoreg().dbpath = fx.dir.path().toStdString();
        state::Lumoreg().dbon = true;
        QFile::remove(fx.dir.filePath("Tarvo.log"));
    }
    // The messages of the log lines, without their time stamps.
    QStringList logMessages() const {
        QFile f(fx.dir.filePath("Tarvo.log"));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            out << line.mid(line.indexOf(QStringLiteral(" : ")) + 3);
        return out;
    }

    ConnectFixture fx;
    MessageRecorder boxes;
    std::unique_ptr<shell::TMasterForm> form;
    camera::TSonOfLumoCam *cam = nullptr;
};

}  // namespace testsupport
