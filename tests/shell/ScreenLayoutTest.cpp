// The main window on a 1280 x 800 screen: where it opens, and that every
// daily control lies wholly on the screen and inside the window with any
// page of the side panel open, nothing cut off by its group or page.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "ConnectFixture.h"
#include "platform/MessageBox.h"
#include "shell/Program.h"
#include "window/WindowPlacement.h"

namespace {

using testsupport::ConnectFixture;
using testsupport::MessageRecorder;

// The accessible names an operator's tools look for.
const char *const kDailyControls[] = {
    "View/Arm",       "Trigger",       "Stop",      "Save As",          "Mark In frame",
    "Mark Out frame", "Current Frame", "Play Rate", "Default Settings", "Information"};

QRect globalRect(const QWidget *w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Parts drawn inside a scrolling view (its viewport's content, its bars) are
// the view's business, not the layout's.
bool insideScrollingView(const QWidget *w) {
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

QString nameOf(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Every visible widget of the window lies inside its parent and has at least
// the size it needs; the names of those that stick out or are squeezed.
QStringList cutOff(const QWidget &window) {
    QStringList out;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible() || w->isWindow() || insideScrollingView(w) ||
            qobject_cast<const QTabBar *>(w->parentWidget()))
            continue;
        if (!w->parentWidget()->rect().contains(w->geometry()))
            out << nameOf(w) + QStringLiteral(" sticks out of ") + nameOf(w->parentWidget());
        const QSize least =
            w->minimumSizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
        if (w->parentWidget()->layout() && least.isValid() &&
            (w->width() < least.width() || w->height() < least.height()))
            out << nameOf(w) + QStringLiteral(" is squeezed");
    }
    return out;
}

// Lets the layouts of newly shown parts reach the window.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

class ScreenLayout : public ::testing::Test {
  public:
    ScreenLayout() {
        fx.setInt("BasicView", 0);
        fx.storeInventory({{1, "Left"}});
    }
    ConnectFixture fx{""};
};

TEST(WindowPlacement, DesignedSizeWithinTheScreenAndNeverBelowWhatTheControlsNeed) {
    struct Case {
        QSize designed, least;
        QRect available, expected;
    };
    const Case cases[] = {
        // A big screen: the designed size, centred.
        {{1082, 816}, {1000, 700}, {0, 0, 1920, 1080}, {419, 132, 1082, 816}},
        // A laptop screen: as high as the screen, centred sideways.
        {{1082, 816}, {1000, 700}, {0, 0, 1280, 800}, {99, 0, 1082, 800}},
        // A panel above the free area.
        {{1082, 816}, {1000, 700}, {0, 30, 1280, 770}, {99, 30, 1082, 770}},
        // Controls that need more than the design: as wide as they need.
        {{1082, 816}, {1200, 700}, {0, 0, 1280, 800}, {40, 0, 1200, 800}},
        // More than the screen: from its top left, never above or left of it.
        {{1082, 816}, {1400, 900}, {0, 0, 1280, 800}, {0, 0, 1400, 900}},
        // A second screen to the right.
        {{800, 600}, {400, 300}, {1920, 0, 1280, 800}, {2160, 100, 800, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(window::PlaceWindow(c.designed, c.least, c.available), c.expected)
            << c.available.width() << "x" << c.available.height();
}

TEST_F(ScreenLayout, EveryDailyControlIsOnTheScreenWithAnyPageOpen) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->availableGeometry(), QRect(0, 0, 1280, 800));
    MessageRecorder boxes;
    auto windows = shell::StartProgram();
    shell::TMasterForm &form = *windows->MasterForm;
    fx.connect(form);
    ASSERT_EQ(fx.statuses(form), QStringList{"Ready"});
    settle();

    const QRect opened = form.frameGeometry();
    const auto dailyControlsOnScreen = [&](const std::string &pageName) {
        for (const char *name : kDailyControls) {
            const auto named = [&] {
                QList<QWidget *> out;
                for (QWidget *w : form.findChildren<QWidget *>())
                    if (w->accessibleName() == QLatin1String(name))
                        out << w;
                return out;
            }();
            ASSERT_FALSE(named.isEmpty()) << name;
            for (QWidget *w : named) {
                EXPECT_TRUE(w->isVisible()) << name << " on " << pageName;
                EXPECT_TRUE(form.geometry().contains(globalRect(w))) << name << " on " << pageName;
                EXPECT_TRUE(screen->availableGeometry().contains(globalRect(w)))
                    << name << " on " << pageName;
            }
        }
    };
    for (QWidget *page : {form.Selection, form.Measure, form.PixelAnalysis, form.Selection}) {
        const std::string pageName = page->objectName().toStdString();
        form.SidePC->setCurrentWidget(page);
        settle();
        EXPECT_EQ(form.frameGeometry(), opened) << pageName << ": the window changed";
        EXPECT_TRUE(screen->availableGeometry().contains(form.frameGeometry())) << pageName;
        const QSize least = form.minimumSizeHint().expandedTo(form.minimumSize());
        EXPECT_LE(least.width(), 1280) << pageName;
        EXPECT_LE(least.height(), 800) << pageName;
        dailyControlsOnScreen(pageName);
        // The page shows whole inside the side panel, and nothing anywhere
        // is cut off by what holds it.
        EXPECT_TRUE(form.SidePC->rect().contains(
            QRect(page->mapTo(form.SidePC, QPoint(0, 0)), page->size())))
            << pageName;
        EXPECT_EQ(cutOff(form), QStringList{}) << pageName;
    }
    // The note beside the record settings (here: the shutter giving way to
    // 2000 fps) takes its line without pushing anything off the screen.
    const int rate = form.FrameRateCombo->findText("2000");
    ASSERT_GE(rate, 0);
    form.FrameRateCombo->setCurrentIndex(rate);
    emit form.FrameRateCombo->activated(rate);
    settle();
    ASSERT_TRUE(form.SettingsNote->isVisible());
    EXPECT_EQ(form.frameGeometry(), opened);
    EXPECT_TRUE(form.geometry().contains(globalRect(form.SettingsNote)));
    dailyControlsOnScreen("the note shown");
    EXPECT_EQ(cutOff(form), QStringList{});
    EXPECT_TRUE(boxes.boxes.empty());
    form.FormClose();
}

}  // namespace
