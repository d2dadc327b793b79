// A main window connected to one simulated colour head, with its tools
// controller, mouse events sent to the real image view, a real recording
// made through View, Arm and the trigger input, and the window's dialogs
// answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMouseEvent>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "acquisition/RecordFixture.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "tools/ToolsController.h"

namespace testsupport {

class ToolsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.storeInventory({{1, "Left"}});
        state::ReadSettings();
        form = std::make_unique<shell::TMasterForm>();
        fx.start(*form);
        cam = camera::CameraInSlot(0);
        ASSERT_NE(cam, nullptr);
        ASSERT_TRUE(cam->Connected);
        tools = tools::ToolsOf(*form);
        ASSERT_NE(tools, nullptr);
        view = form->Image1;
        boxes->boxes.clear();
        platform::SetDialogRunner([this](QDialog &d) { return answer(d); });
    }
    void TearDown() override {
        platform::SetDialogRunner({});
        if (cam)
            cam->Connected = true;
        if (form)
            form->FormClose();
        form.reset();
    }

    // A file dialog gets `savePath`; any other dialog goes to `onDialog`
    // (closed unanswered when there is none).
    int answer(QDialog &d) {
        if (auto *files = dynamic_cast<QFileDialog *>(&d)) {
            dialogTitles << files->windowTitle();
            if (savePath.isEmpty())
                return QDialog::Rejected;
            files->selectFile(savePath);
            return QDialog::Accepted;
        }
        dialogTitles << d.windowTitle();
        return onDialog ? onDialog(d) : QDialog::Rejected;
    }

    // Mouse events on the view's surface, as the user's would arrive.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget *surface = view->viewport();
        QMouseEvent e(type, QPointF(at), surface->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &e);
    }
    void press(QPoint at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void moveHeld(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void moveFree(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void release(QPoint at) { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void click(QPoint at) {
        press(at);
        release(at);
    }
    void drag(QPoint from, QPoint to) {
        press(from);
        moveHeld(to);
        release(to);
    }

    // Zoom and view origin (image column and row at the top-left corner).
    void showAt(double zoom, QPoint origin) {
        view->setZoom(zoom);
        view->setScrollPosition(
            {int(std::lround(origin.x() * zoom)), int(std::lround(origin.y() * zoom))});
        ASSERT_EQ(view->scrollPosition(),
                  QPoint(int(std::lround(origin.x() * zoom)), int(std::lround(origin.y() * zoom))));
    }

    // Texts of the message boxes shown so far.
    QStringList shown() const {
        QStringList out;
        for (const QString &t : boxes->texts())
            out << t;
        return out;
    }

    // What the user sees of the view now.
    QImage surface() { return view->viewport()->grab().toImage(); }

    camera::SegmentRecord &segment() { return RecordFixture::segment(*form, 0); }

    // Records the selected segment with the trigger in its middle: frames
    // -29 .. 30 of a 60-frame segment.
    void record() {
        form->TRiggerCombo->setCurrentIndex(1);
        form->VABut->click();
        fx.whenArmed(*form, [] { steer({"trigger", "1"}); });
        form->VABut->click();
        ASSERT_EQ(segment().Recorded, 1);
        ASSERT_EQ(segment().FirstFrame, -29);
        ASSERT_EQ(segment().LastFrame, 30);
        boxes->boxes.clear();
    }

    void showFrame(int frame) {
        cam->CurrentFrame = frame;
        playback::ShowFrame(*form, 0);
    }

    RecordFixture fx{"[global]\nboards=1\n"};
    // Records every message box; answers confirmations with Yes unless
    // replaced (reset it first: a recorder removes the responder as it goes).
    std::unique_ptr<MessageRecorder> boxes = std::make_unique<MessageRecorder>();
    std::unique_ptr<shell::TMasterForm> form;
    camera::TSonOfLumoCam *cam = nullptr;
    tools::ToolsController *tools = nullptr;
    platform::ImageView *view = nullptr;
    QString savePath;
    QStringList dialogTitles;
    std::function<int(QDialog &)> onDialog;
};

}  // namespace testsupport
