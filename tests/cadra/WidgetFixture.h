// A control created by its class factory, its window shown inside a host
// widget on the offscreen platform, and helpers that send real mouse events
// to its bar.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "CadraInterfaces.h"
#include "ModelFixtures.h"
#include "control/ClassFactory.h"
#include "widget/FrameSliderWidget.h"

namespace cadratest {

// Records the events arriving through the event interface.
class SinkRecorder : public cadra::_DCadraEvents {
  public:
    void ChangeFrame(cadra::LONG f) override {
        events.push_back("ChangeFrame(" + std::to_string(f) + ")");
    }
    void ChangeSubBegFrame(cadra::LONG f) override {
        events.push_back("ChangeSubBegFrame(" + std::to_string(f) + ")");
    }
    void ChangeSubEndFrame(cadra::LONG f) override {
        events.push_back("ChangeSubEndFrame(" + std::to_string(f) + ")");
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

class ControlOnScreen : public testing::Test {
  protected:
    // 3 pixels per frame on a range of 100 frames.
    static constexpr int kWidth = 323;
    static constexpr int kHeight = 40;
    static constexpr int kBarY = 10;   // the thumb band
    static constexpr int kMarkY = 25;  // the marks area

    void SetUp() override {
        void *obj = nullptr;
        ASSERT_EQ(cadra::FactoryFor(cadra::CLSID_CadraCtrl)
                      ->CreateInstance(nullptr, cadra::DIID__DCadra, &obj),
                  cadra::S_OK);
        ctrl = static_cast<cadra::_DCadra *>(obj);
        ASSERT_EQ(ctrl->QueryInterface(cadra::IID_ICadraControl, &obj), cadra::S_OK);
        control = static_cast<cadra::ICadraControl *>(obj);
        ASSERT_EQ(control->Advise(&sink, &cookie), cadra::S_OK);
        window = control->CreateControlWindow(&host);
        window->setGeometry(0, 0, kWidth, kHeight);
        host.resize(kWidth, kHeight);
        host.show();
        bar = window->findChild<cadra::FrameSliderWidget *>("FrameSliderCtrl");
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->size(), QSize(kWidth, kHeight));
    }
    void TearDown() override {
        if (control)
            control->Release();
        if (ctrl)
            ctrl->Release();
    }

    int px(std::int32_t trackbarPos) const { return bar->barLayout().positionToPixel(trackbarPos); }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(bar->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    void press(QPoint at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void moveHeld(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void hover(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    // Lets posted notifications arrive.
    void settle() { QCoreApplication::processEvents(); }
    // Paints the bar as a user would see it.
    QImage picture() { return bar->grab().toImage(); }

    QWidget host;
    cadra::_DCadra *ctrl = nullptr;
    cadra::ICadraControl *control = nullptr;
    QWidget *window = nullptr;
    cadra::FrameSliderWidget *bar = nullptr;
    SinkRecorder sink;
    std::uint32_t cookie = 0;
};

}  // namespace cadratest
