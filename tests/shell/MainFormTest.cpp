/*
 * Tests the main window's start-up, layout, menus and close, along with the board probe it relies
 * on, all against the simulated PCI library. StartFixture prepares a program folder with
 * placeholder format files and a simulation ini for a chosen number of boards. It points the
 * library and the program folder at them and stores the settings. Each test then reads the
 * settings, builds TMasterForm and calls FormClose. The fixture's destructor closes the library,
 * so the next fixture starts with it closed.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>

#include <lumopci.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>

#include "AccessibleText.h"
#include "SliderRegistration.h"
#include "playback/PlaybackKeys.h"
#include "shell/BoardProbe.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/SettingsFixture.h"

using namespace shell;
using testsupport::MessageRecorder;

namespace {

// A program folder with the format files and a simulation of n boards.
class StartFixture : public testsupport::SettingsStoreFixture {
  public:
    // Writes the four format files the probe tries, with placeholder content only.
    explicit StartFixture(int boards) {
        for (const char *f : {"ColTarvo.fmt", "MonTarvo.fmt", "quen512colour.fmt", "quen.fmt"})
            testsupport::writeFile(dir.filePath(f).toStdString(), "; format\n");
        const std::string ini = dir.filePath("sim.ini").toStdString();
        testsupport::writeFile(ini, "[global]\nboards=" + std::to_string(boards) + "\n");
        ::setenv("LUMOPCI_CONFIG", ini.c_str(), 1);
        // The program folder and LUMOPCI_CONFIG both point into the fixture's folder, so the form
        // and the library use these files.
        state::SetProgramFolderOverride(dir.path());
        // Stores the settings, then sets these six values to 0, so every test starts from the same
        // state and changes what it needs with setInt.
        storeAll();
        testsupport::RegisterSlider(path);
        setInt("dbon", 0);
        setInt("AdvDebug", 0);
        setInt("ARUN", 0);
        setInt("BasicView", 0);
        setInt("DefCamType", 0);
        setInt("SpecialFeature", 0);
    }
    ~StartFixture() {
        ::unsetenv("LUMOPCI_CONFIG");
        state::SetProgramFolderOverride({});
        pxd_PIXCIclose();
    }
    // Returns the log's lines with everything up to the first " : " cut off and empty lines
    // skipped, so "stamp : Write Reg" gives "Write Reg". A missing log gives an empty list.
    QStringList logLines() const {
        QFile f(dir.filePath("Tarvo.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QString &l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
            out << l.section(QStringLiteral(" : "), 1);
        return out;
    }
    testsupport::NoPauses noPauses;
};

TEST(BoardProbe, TriesMasksInOrderUntilOneOpens) {
    struct Case {
        int boards;
        int expectedCount;
        int expectedTries;
    };
    // A count of b boards opens after 5 - b tries; with no boards, all five tries fail.
    for (const Case c :
         {Case{0, 0, 5}, Case{1, 1, 4}, Case{2, 2, 3}, Case{3, 3, 2}, Case{4, 4, 1}}) {
        StartFixture fx(c.boards);
        std::vector<std::string> tried;
        const int count =
            ProbeBoards(state::ProgramFolder(), [&](const char *o, const char *n, const char *f) {
                tried.push_back(std::string(o) + "|" + QFileInfo(f).fileName().toStdString());
                return pxd_PIXCIopen(o, n, f);
            });
        // Closed again before the next fixture is built.
        pxd_PIXCIclose();
        EXPECT_EQ(count, c.expectedCount) << c.boards;
        ASSERT_EQ(static_cast<int>(tried.size()), c.expectedTries) << c.boards;
        EXPECT_EQ(tried[0], " -IM 4096  -DM 15|ColTarvo.fmt");
        if (c.boards == 2) {
            // With two boards, the third try, the one with -DM 3, is the one that opens.
            EXPECT_EQ(tried[2], " -IM 4096  -DM 3|ColTarvo.fmt");
        }
        if (c.boards == 0) {
            // The last try has no options and uses quen.fmt.
            EXPECT_EQ(tried[4], "|quen.fmt");
        }
    }
}

TEST(BoardProbe, MissingFormatFileFailsEveryTry) {
    StartFixture fx(1);
    // Without the two format files the probe uses, no try can open, even with a board present.
    QFile::remove(fx.dir.filePath("ColTarvo.fmt"));
    QFile::remove(fx.dir.filePath("quen.fmt"));
    EXPECT_EQ(ProbeBoards(state::ProgramFolder()), 0);
}

TEST(MainForm, StartUpCountsBoardsAndWarnsOnceWhenThereAreNone) {
    for (int boards : {0, 1, 2, 4}) {
        StartFixture fx(boards);
        MessageRecorder boxes;
        state::ReadSettings();
        TMasterForm form;
        EXPECT_EQ(state::State().BoardCount, boards);
        const auto texts = boxes.texts();
        if (boards == 0) {
            // With no boards, exactly one Information box carries the warning.
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0],
                      "There are No Lumo/ Tarvo PCI boards present, please check board "
                      "installation and device drivers.");
            EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Information);
        } else {
            EXPECT_TRUE(texts.empty()) << texts[0].toStdString();
        }
        form.FormClose();
    }
}

TEST(MainForm, CaptionFollowsDefCamType) {
    for (auto [type, caption] :
         {std::pair{0, "Tarvo Camera Control - Tarvo 1280"},
          std::pair{1, "Tarvo Camera Control - Tarvo 512"},
          std::pair{7, "Tarvo Camera Control - Unknown DefCamType Setting"}}) {
        StartFixture fx(1);
        // 7 stands for an unknown type, which the caption must say.
        fx.setInt("DefCamType", static_cast<std::uint32_t>(type));
        MessageRecorder boxes;
        state::ReadSettings();
        TMasterForm form;
        EXPECT_EQ(form.windowTitle(), caption);
        // Every caption case must also keep the same starting size.
        EXPECT_EQ(form.size(), QSize(1082, 816));
        form.FormClose();
    }
}

// Every control stays reachable on a laptop screen: the window may be made
// as small as 1280 x 800, the controls below the picture scrolling sideways.
TEST(MainForm, FitsASmallScreen) {
    StartFixture fx(1);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    // The window can shrink to the larger of its size hint and its set minimum.
    const QSize least = form.minimumSizeHint().expandedTo(form.minimumSize());
    EXPECT_LE(least.width(), 1280);
    EXPECT_LE(least.height(), 800);
    form.FormClose();
}

// Qt appends an application display name to every window caption on Linux,
// so the application title must reach the message boxes another way.
TEST(MainForm, ProgramStartKeepsEveryCaptionExact) {
    StartFixture fx(1);
    MessageRecorder boxes;
    auto windows = StartProgram();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(platform::ApplicationTitle(), "Quen Tarvo Link");
    EXPECT_EQ(windows->MasterForm->windowTitle(), "Tarvo Camera Control - Tarvo 1280");
    windows->MasterForm->FormClose();
}

TEST(MainForm, SmallFontSizeIsRaisedAndWrittenAtStart) {
    StartFixture fx(1);
    fx.setInt("FSIZE", 4);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    // An FSIZE of 4 is raised to 10 in memory and written back to the store.
    EXPECT_EQ(state::Lumoreg().FSIZE, 10);
    EXPECT_EQ(fx.stored("FSIZE")->dword, 10u);
    EXPECT_TRUE(boxes.texts().empty());
    form.FormClose();
}

TEST(MainForm, StartAndCloseWriteTheirLogLinesAndSettingsLast) {
    StartFixture fx(2);
    // dbon 1 with dbpath set to the fixture folder makes the log land where logLines reads it.
    fx.setInt("dbon", 1);
    fx.setText("dbpath", fx.dir.path().toStdString());
    MessageRecorder boxes;
    state::ReadSettings();
    {
        TMasterForm form;
        EXPECT_EQ(state::State().VersionText, state::ProgramFileVersion());
        EXPECT_FALSE(state::State().VersionText.isEmpty());
        // Changed only in memory; the store keeps the fixture's 1 until the close writes it.
        state::Lumoreg().DFPS = 777;  // changed while running, stored by the close
        EXPECT_EQ(fx.stored("DFPS")->dword, 1u);
        form.close();
        // A second close must not repeat the sequence, so the log holds a single closing line.
        form.close();  // the sequence runs once
    }
    EXPECT_EQ(fx.stored("DFPS")->dword, 777u);
    const QStringList expected = {"*******************************",
                                  "Tarvo II Started",
                                  "Build: " + state::ProgramFileVersion(),
                                  "Opening PCI Board",
                                  "Write Reg",
                                  "Lumo Link II Closed",
                                  "*******************************"};
    EXPECT_EQ(fx.logLines(), expected);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST(MainForm, ServiceModeShowsBufferStatusAndKeldaNeedsSpecialFeature) {
    StartFixture fx(1);
    // Service mode plus SpecialFeature: the buffer status shows and the extra settings page
    // appears.
    fx.setInt("AdvDebug", 5827);
    fx.setInt("SStat", 1);
    fx.setInt("SpecialFeature", 1);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    EXPECT_FALSE(form.BuffStatus->isHidden());
    // The long time without a time zone, e.g. "14:02:33 Buffer: 1".
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d( [AaPp][Mm])? Buffer: 1$")
                    .match(form.BuffStatus->text())
                    .hasMatch())
        << form.BuffStatus->text().toStdString();
    EXPECT_TRUE(form.KeldaSettings1->isVisible());
    EXPECT_EQ(form.SettingsBtn->text(), "Default\n Settings");
    form.FormClose();

    // A fresh fixture with its default values shows neither.
    StartFixture plain(1);
    state::ReadSettings();
    TMasterForm other;
    EXPECT_TRUE(other.BuffStatus->isHidden());
    EXPECT_FALSE(other.KeldaSettings1->isVisible());
    other.FormClose();
}

TEST(MainForm, BasicControlSetHidesToolPagesEvenWhenActive) {
    StartFixture fx(1);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    QTabWidget *pc = form.findChild<QTabWidget *>("SidePC");
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->isTabVisible(pc->indexOf(form.Measure)));
    // The Measure page is made current, so hiding the page that is showing is exercised.
    pc->setCurrentWidget(form.Measure);
    form.ChooseControlSet(true);
    EXPECT_TRUE(state::Lumoreg().BasicView);
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(form.Measure)));
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(form.PixelAnalysis)));
    // With its page hidden, the current page falls back to Selection.
    EXPECT_EQ(pc->currentWidget(), form.Selection);
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(form.DebugPage)));
    form.FormClose();
}

TEST(MainForm, NamedAreasExist) {
    StartFixture fx(1);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    for (const char *name : {"VideoPanel", "Image1", "SidePanel", "SidePC", "BottomPanel",
                             "InputGrid", "CamVidConGB", "SaveOutGB", "RecInfoGB", "AOIGroup",
                             "RecGroupBox", "ZoomGB", "ImgQuality", "BuffStatus"})
        EXPECT_NE(form.findChild<QWidget *>(name), nullptr) << name;
    form.FormClose();
}

// The menus' second ways to buttons click them, and never look live while
// their button is not.
TEST(MainForm, MenuEntriesForButtonsFollowAndClickTheirButtons) {
    StartFixture fx(1);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    const std::pair<QAction *, QPushButton *> pairs[] = {{form.Stop1, form.StopBut},
                                                         {form.SaveAs1, form.DownloadConvertBut},
                                                         {form.Information1, form.CamInfo}};
    const QList<QAction *> file = form.findChild<QMenu *>("File1")->actions();
    EXPECT_TRUE(file.contains(form.SaveAs1) && file.contains(form.Information1));
    EXPECT_TRUE(form.Control1->actions().contains(form.Stop1));
    for (auto [entry, button] : pairs) {
        SCOPED_TRACE(entry->text().toStdString());
        EXPECT_EQ(entry->text(), button->text());
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        // The entry's enabled state follows its button both ways.
        for (const bool enabled : {false, true}) {
            button->setEnabled(enabled);
            EXPECT_EQ(entry->isEnabled(), enabled);
        }
        // Triggering clicks the button once; once the button is disabled, triggering clicks
        // nothing.
        entry->trigger();
        EXPECT_EQ(clicks, 1);
        button->setEnabled(false);
        entry->trigger();
        EXPECT_EQ(clicks, 1);
    }
    form.FormClose();
}

// No label of the window is heard as anything but what it shows: a value
// label is heard by its value, not by its caption.
TEST(MainForm, EveryLabelIsHeardByWhatItShows) {
    StartFixture fx(1);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    form.show();
    QStringList misheard;
    for (QLabel *label : form.findChildren<QLabel *>()) {
        // Labels with no text, or showing a picture, are skipped.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            continue;  // a picture is heard by its hint
        // Mnemonic ampersands are removed and whitespace collapsed, so only the words are
        // compared.
        const QString shown = QString(label->text()).remove(u'&').simplified();
        const QString heard = testsupport::SpokenName(label).remove(u'&').simplified();
        if (heard != shown)
            misheard << label->objectName() + ": " + heard + " / " + shown;
    }
    EXPECT_TRUE(misheard.isEmpty()) << misheard.join("; ").toStdString();
    form.FormClose();
}

// Each key shown in a menu is one the window answers with that entry's
// command.
TEST(MainForm, MenusShowTheKeysTheWindowAnswersForThem) {
    StartFixture fx(1);
    MessageRecorder boxes;
    state::ReadSettings();
    TMasterForm form;
    using playback::KeyCommand;
    const std::pair<QAction *, KeyCommand> entries[] = {{form.View2, KeyCommand::View},
                                                        {form.Arm1, KeyCommand::StopAndArm},
                                                        {form.Trigger1, KeyCommand::Trigger},
                                                        {form.Stop1, KeyCommand::Stop}};
    for (auto [entry, command] : entries) {
        const QKeySequence key = entry->shortcut();
        // Each entry must have exactly one key, which the window must map to that entry's command.
        ASSERT_EQ(key.count(), 1) << entry->text().toStdString();
        EXPECT_EQ(playback::CommandForKey(key[0].key(), key[0].keyboardModifiers()), command)
            << entry->text().toStdString();
        // Answered by the window alone: the entry takes it only in its open menu.
        EXPECT_EQ(entry->shortcutContext(), Qt::WidgetShortcut);
    }
    form.FormClose();
}

}  // namespace

namespace {

TEST(MainForm, ShowFillsRateAndShutterListsForTheConfiguredModel) {
    struct Case {
        int defCamType;
        int rates;
        int shutters;
        const char *lastRate;
    };
    // Model 0 has 11 rates and 16 shutters; model 1 has 16 rates and 21 shutters; the unknown type
    // 7 gets the lists of model 0.
    for (const Case c :
         {Case{0, 11, 16, "20000"}, Case{1, 16, 21, "100000"}, Case{7, 11, 16, "20000"}}) {
        StartFixture fx(1);
        fx.setInt("DefCamType", static_cast<std::uint32_t>(c.defCamType));
        MessageRecorder boxes;
        state::ReadSettings();
        TMasterForm form;
        form.show();
        auto *rates = form.findChild<QComboBox *>("FrameRateCombo");
        auto *shutters = form.findChild<QComboBox *>("ShutterCombo");
        ASSERT_EQ(rates->count(), c.rates);
        ASSERT_EQ(shutters->count(), c.shutters);
        EXPECT_EQ(rates->itemText(c.rates - 1), c.lastRate);
        // The shutter list always ends in Custom.
        EXPECT_EQ(shutters->itemText(c.shutters - 1), "Custom");
        // Every rate has a shutter entry of the same number.
        for (int i = 0; i < rates->count(); ++i)
            EXPECT_GE(shutters->findText("1/" + rates->itemText(i)), 0) << c.defCamType;
        form.FormClose();
    }
}

}  // namespace
