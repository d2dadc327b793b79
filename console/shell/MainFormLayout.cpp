// The main window's areas: image view in the centre, page control on the
// right, the play strip and two rows of control groups along the bottom. All
// of it fits a 1280 x 800 screen with any page open: the groups hold their
// controls in short lines, the pages in columns, and the picture gives way.
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "MainForm.h"
#include "acquisition/AcquisitionControls.h"
#include "acquisition/RecordLists.h"
#include "acquisition/RecordSettingsControls.h"
#include "cameraui/CameraInfoControls.h"
#include "platform/ImageView.h"
#include "platform/ValueLabel.h"
#include "playback/FrameDisplayControls.h"
#include "playback/PlaybackControls.h"
#include "saveout/SaveOutControls.h"
#include "saveout/VideoReviewControls.h"
#include "tools/ToolControls.h"
#include "window/ControlLines.h"
#include "window/MenuEntries.h"

namespace shell {

namespace {

// Sets the object name and returns the same pointer, so a new widget or an action from addAction
// can be named in the expression that creates it. findChild can then find it by that name, as
// buildButtonMenuEntries does with File1.
template <typename W>
W *named(W *w, const char *name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The caption doubles as the accessible name, so the group is announced the way it reads.
QGroupBox *group(const char *name, const QString &caption, QWidget *parent = nullptr) {
    auto *g = named(new QGroupBox(caption, parent), name);
    g->setAccessibleName(caption);
    return g;
}

// Items are appended in the given order. With the default empty list the box starts empty, as the
// rate and shutter boxes do until the window is shown.
QComboBox *combo(const char *name, const QString &accessible, const QStringList &items = {}) {
    auto *c = named(new QComboBox, name);
    c->setAccessibleName(accessible);
    c->addItems(items);
    return c;
}

// An icon-less tool button whose hint is also its accessible name.
QToolButton *toolButton(const char *name, const QString &caption, const QString &hint,
                        bool checkable = false) {
    auto *b = named(new QToolButton, name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // Only LowLightSpeed passes true, which makes it a toggle that stays down until pressed again.
    b->setCheckable(checkable);
    return b;
}

QPushButton *formButton(const char *name, const QString &caption, QWidget *parent = nullptr) {
    auto *b = named(new QPushButton(caption, parent), name);
    // The accessible name drops & mnemonic markers and collapses runs of spaces, so a caption such
    // as "&Save  As" is named "Save As".
    b->setAccessibleName(QString(caption).replace(u'&', QString()).simplified());
    return b;
}

// The buddy moves keyboard focus to the control when the label's mnemonic is used. The label gets
// no object name, so it cannot be looked up by name.
QLabel *buddyLabel(const QString &caption, QWidget *buddy) {
    auto *l = new QLabel(caption);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

void TMasterForm::buildMenus() {
    QMenu *file = menuBar()->addMenu(tr("&File"));
    // buildButtonMenuEntries looks up this object name to add Save As and Information to this
    // menu.
    file->setObjectName("File1");
    OpenCamera1 = named(file->addAction(tr("Open Camera")), "OpenCamera1");
    DefaultSettings1 = named(file->addAction(tr("Default Settings")), "DefaultSettings1");
    KeldaSettings1 = named(file->addAction(tr("Kelda Settings")), "KeldaSettings1");
    file->addSeparator();
    Close1 = named(file->addAction(tr("Close")), "Close1");
    // Called between File and Help, so Image Quality sits in the middle of the menu bar, because
    // menus appear in the order they are added.
    buildImageQualityMenu();
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("Help1");
    WhatsNew1 = named(help->addAction(tr("User Manual")), "WhatsNew1");
    About1 = named(help->addAction(tr("About")), "About1");

    // The connect command arrives with the camera inventory; until then it
    // is unavailable. The defaults controller enables DefaultSettings1.
    OpenCamera1->setEnabled(false);
    DefaultSettings1->setEnabled(false);

    // Each lambda uses this window as its context object, so the connection ends when the window
    // is destroyed. The ABOUT button in the bottom panel reaches the same About1Click.
    connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });
    connect(WhatsNew1, &QAction::triggered, this, [this] { WhatsNew1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
    connect(KeldaSettings1, &QAction::triggered, this, [this] { KeldaSettings1Click(); });
}

// The menus' second ways to buttons, and the keys the window answers shown
// beside the entries they stand for.
void TMasterForm::buildButtonMenuEntries() {
    // Stop1 goes to Control1 with no neighbouring entry given. SaveAs1 and Information1 go to
    // File, each given KeldaSettings1.
    Stop1 = window::AddButtonEntry(Control1, nullptr, StopBut, tr("Stop"), "Stop1");
    // The File menu is found by the object name set in buildMenus. If buildMenus has not run, file
    // is null.
    QMenu *file = findChild<QMenu *>(QStringLiteral("File1"));
    SaveAs1 =
        window::AddButtonEntry(file, KeldaSettings1, DownloadConvertBut, tr("Save As"), "SaveAs1");
    Information1 =
        window::AddButtonEntry(file, KeldaSettings1, CamInfo, tr("Information"), "Information1");
    window::ShowKey(View2, QKeySequence(Qt::ALT | Qt::Key_V));
    window::ShowKey(Arm1, QKeySequence(Qt::ALT | Qt::Key_A));
    window::ShowKey(Trigger1, QKeySequence(Qt::ALT | Qt::Key_T));
    window::ShowKey(Stop1, QKeySequence(Qt::ALT | Qt::Key_H));
}

QWidget *TMasterForm::buildSelectionPage() {
    auto *page = named(new QWidget, "Selection");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);

    CamVidConGB = group("CamVidConGB", tr("Camera / Video List Controls"));
    auto *camLayout = new QVBoxLayout(CamVidConGB);
    InputGrid = named(new QTreeWidget, "InputGrid");
    InputGrid->setAccessibleName(tr("Camera list"));
    InputGrid->setRootIsDecorated(false);
    InputGrid->setHeaderLabels(
        {tr("Name"), tr("Type"), tr("Status"), tr("Setup"), tr("Color"), tr("Position")});
    // Columns size to their contents, so a long camera name widens the Name column.
    InputGrid->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Four cameras and a few videos show without the list taking the page.
    InputGrid->setMinimumHeight(90);
    camLayout->addWidget(InputGrid);
    auto *camButtons = new QHBoxLayout;
    ConnectBut = formButton("ConnectBut", tr("Connect"));
    editBtn = formButton("editBtn", tr("Edit"));
    delBtn = formButton("delBtn", tr("Delete Sel"));
    for (auto *b : {ConnectBut, editBtn, delBtn}) {
        b->setEnabled(false);  // enabled by the camera inventory
        camButtons->addWidget(b);
    }
    camLayout->addLayout(camButtons);
    // This stretch of 1 beats the default 0 of the closing addStretch, so spare page height goes
    // to the camera list and not to empty space below.
    v->addWidget(CamVidConGB, 1);

    RecInfoGB = group("RecInfoGB", tr("Record Information"));
    auto *rec = new QVBoxLayout(RecInfoGB);
    AOIGroup = group("AOIGroup", tr("Area of Interest"));
    auto *aoi = new QFormLayout(AOIGroup);
    PresetSizeLabel = named(new QLabel(tr("Preset Size")), "PresetSizeLabel");
    preCB = combo("preCB", tr("Preset Size"));
    // The buddy ties the Preset Size caption to preCB for keyboard focus; the form row places them
    // side by side.
    PresetSizeLabel->setBuddy(preCB);
    aoi->addRow(PresetSizeLabel, preCB);
    // Shows 0 x 0 until an image size is written into it.
    ImSize = named(new QLabel(QStringLiteral("0 x 0")), "ImSize");
    auto *imSizeCaption = new QLabel(tr("Image Size"));
    aoi->addRow(imSizeCaption, ImSize);
    platform::MarkValueLabel(ImSize, tr("Image Size"), imSizeCaption);
    cutresradio = group("cutresradio", tr("Cut Resolution"));
    auto *cut = new QHBoxLayout(cutresradio);
    const QStringList cutItems = acquisition::CutResItems();
    // Exactly three items are read, so CutResItems must return at least three. Each button's
    // object name is cutres plus its text: an item "A" gives "cutresA".
    for (int i = 0; i < 3; ++i) {
        CutResButtons[i] = new QRadioButton(cutItems[i]);
        CutResButtons[i]->setObjectName(QStringLiteral("cutres") + cutItems[i]);
        cut->addWidget(CutResButtons[i]);
    }
    // The layout makes the three buttons children of the same group box, so Qt keeps only one of
    // them checked. The first is the default.
    CutResButtons[0]->setChecked(true);
    rec->addWidget(AOIGroup);
    rec->addWidget(cutresradio);
    v->addWidget(RecInfoGB);
    v->addStretch();
    return page;
}

// Two columns, so the page is as short as the Selection page.
QWidget *TMasterForm::buildToolsPage() {
    auto *page = named(new QWidget, "Measure");
    // The page owns this unnamed layout and page->layout() reaches it; CompactGroup and
    // AddToColumn then work on that page.
    new QHBoxLayout(page);
    page->layout()->setContentsMargins(4, 4, 4, 4);
    Calibrate = group("Calibrate", tr("Calibrate"));
    MeasureGB = group("MeasureGB", tr("Measure"));
    GridGroup = group("GridGroup", tr("Grid"));
    for (auto *g : {Calibrate, MeasureGB, GridGroup}) {
        new QVBoxLayout(g);
        window::CompactGroup(g);
    }
    // Calibrate and Measure stack in column 0 and Grid stands alone in column 1, which keeps the
    // page short.
    window::AddToColumn(page, 0, Calibrate);
    window::AddToColumn(page, 0, MeasureGB);
    window::AddToColumn(page, 1, GridGroup);
    return page;
}

QWidget *TMasterForm::buildPixelAnalysisPage() {
    auto *page = named(new QWidget, "PixelAnalysis");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    PixPeakGB = group("PixPeakGB", tr("Pixel Peak"));
    PixValGB = group("PixValGB", tr("Pixel Value"));
    for (auto *g : {PixPeakGB, PixValGB}) {
        new QVBoxLayout(g);
        window::CompactGroup(g);
        v->addWidget(g);
    }
    // The stretch keeps both groups at the top of the page instead of spreading them over its
    // height.
    v->addStretch();
    return page;
}

// Below the picture: the play strip (added by the playback), then two rows
// of groups, each group in short lines, and the window's buttons beside them:
//   Play Controls | Recorded Information | Save Out                 | Default Settings
//   Record Controls | View / Measure / Reticle | Post Record Image Quality | Information
//                                                                           | ABOUT
// "Save Out" sits here rather than on the Selection page, so that Save As is
// at hand whichever page is open.
QWidget *TMasterForm::buildBottomPanel() {
    auto *panel = named(new QWidget, "BottomPanel");
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(2, 0, 2, 2);
    v->setSpacing(2);
    PlayGB = group("PlayGB", tr("Play Controls"));
    ZoomGB = group("ZoomGB", tr("View / Measure / Reticle"));
    ImgQuality = group("ImgQuality", tr("Post Record Image Quality"));
    RecordedInfoGB = group("RecordedInfoGB", tr("Recorded Informaiton"));
    // These four get their layout through setLayout. Save Out is made separately below because it
    // joins the first row after Recorded Information.
    for (auto *g : {PlayGB, ZoomGB, ImgQuality, RecordedInfoGB}) {
        g->setLayout(new QVBoxLayout);
        window::CompactGroup(g);
    }

    auto *groups = new QVBoxLayout;
    groups->setSpacing(2);
    auto *firstRow = new QHBoxLayout;
    firstRow->setSpacing(4);
    firstRow->addWidget(PlayGB);
    // Stretch 1 gives Recorded Information the first row's spare width, while Play Controls and
    // Save Out keep their preferred widths.
    firstRow->addWidget(RecordedInfoGB, 1);
    SaveOutGB = group("SaveOutGB", tr("Save Out"));
    new QVBoxLayout(SaveOutGB);
    window::CompactGroup(SaveOutGB);
    firstRow->addWidget(SaveOutGB);
    groups->addLayout(firstRow);
    auto *secondRow = new QHBoxLayout;
    secondRow->setSpacing(4);
    // In the same way, Record Controls takes the second row's spare width.
    secondRow->addWidget(buildRecordControls(), 1);
    secondRow->addWidget(ZoomGB);
    secondRow->addWidget(ImgQuality);
    groups->addLayout(secondRow);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    SettingsBtn = formButton("SettingsBtn", tr("Default Settings"));
    SettingsBtn->setEnabled(false);  // enabled by the defaults controller
    AboutBtn = formButton("AboutBtn", tr("ABOUT"));
    // The button and the About menu entry both run About1Click.
    connect(AboutBtn, &QPushButton::clicked, this, [this] { About1Click(); });
    // The spacing lowers the first button a little, and the stretch at the end keeps all three
    // buttons at the top of their column.
    buttons->addSpacing(8);
    buttons->addWidget(SettingsBtn);
    buttons->addWidget(cameraui::BuildCameraInfoButton(*this));
    buttons->addWidget(AboutBtn);
    buttons->addStretch();

    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    // The groups take all extra width; the button column keeps only the width its widest button
    // needs.
    row->addLayout(groups, 1);
    row->addLayout(buttons);
    v->addLayout(row);

    SnapBut = formButton("SnapBut", tr("Snap"));
    // Snap goes into the Play group's line at index 1 as GroupLine counts them.
    window::GroupLine(PlayGB, 1)->addWidget(SnapBut);

    PostRecWB =
        combo("PostRecWB", tr("Post record white balance"), acquisition::WhiteBalanceItems());
    PostGammaCombo = combo("PostGammaCombo", tr("Post record gamma"), acquisition::GammaItems());
    QBoxLayout *quality = window::GroupLine(ImgQuality, 0);
    quality->addWidget(buddyLabel(tr("WB"), PostRecWB));
    quality->addWidget(PostRecWB, 1);
    quality->addWidget(buddyLabel(tr("Gamma"), PostGammaCombo));
    quality->addWidget(PostGammaCombo);
    return panel;
}

QGroupBox *TMasterForm::buildRecordControls() {
    RecGroupBox = group("RecGroupBox", tr("Record Controls"));
    auto *grid = new QGridLayout(RecGroupBox);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Two lines of four controls, each caption above its control.
    int line = 0, column = 0;
    // line and column are captured by reference, so each call places its pair one column to the
    // right and nextLine starts a new pair of rows. The label is returned so the caller can keep
    // it, as SegmentLabel does.
    auto labelled = [grid, &line, &column](const QString &text, QWidget *w,
                                           QWidget *extra = nullptr) {
        auto *l = new QLabel(text);
        l->setBuddy(w);
        grid->addWidget(l, 2 * line, column);
        // A second control, such as a ... button, sits to the right of the first in the same cell,
        // and the first takes the spare width.
        if (extra) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(2);
            pair->addWidget(w, 1);
            pair->addWidget(extra);
            grid->addLayout(pair, 2 * line + 1, column);
        } else {
            grid->addWidget(w, 2 * line + 1, column);
        }
        ++column;
        return l;
    };
    auto nextLine = [&line, &column] {
        ++line;
        column = 0;
    };
    // The rate and shutter lists are filled when the window is shown.
    FrameRateCombo = combo("FrameRateCombo", tr("Frame Rate"));
    ShutterCombo = combo("ShutterCombo", tr("Shutter"));
    CustShutBut = toolButton("CustShutBut", tr("..."), tr("Record Shutter Speed"));
    TRiggerCombo = combo("TRiggerCombo", tr("Trigger"), acquisition::TriggerItems());
    BitBtn1 = toolButton("BitBtn1", tr("..."), tr("Custom Trigger"));
    LowLightSpeed = toolButton("LowLightSpeed", tr("LL"), tr("Low Light Mode"), true);
    GainCombo = combo("GainCombo", tr("Gain"), acquisition::GainItems());
    PreGammaCombo = combo("PreGammaCombo", tr("Gamma"), acquisition::GammaItems());
    WBCombo = combo("WBCombo", tr("White Balance"), acquisition::WhiteBalanceItems());
    MemSegCB = combo("MemSegCB", tr("Segment"));
    RecTimeEdit = named(new QLineEdit, "RecTimeEdit");
    // Read-only: it displays the available record time and accepts no typing.
    RecTimeEdit->setReadOnly(true);
    RecTimeEdit->setAccessibleName(tr("Available Record Time"));

    labelled(tr("Frame Rate"), FrameRateCombo);
    labelled(tr("Shutter"), ShutterCombo, CustShutBut);
    labelled(tr("Trigger"), TRiggerCombo, BitBtn1);
    labelled(tr("Low Light"), LowLightSpeed);
    nextLine();
    labelled(tr("Gain"), GainCombo);
    labelled(tr("Gamma"), PreGammaCombo);
    labelled(tr("White Balance"), WBCombo);
    SegmentLabel = labelled(tr("Segment"), MemSegCB);
    SegmentLabel->setObjectName("SegmentLabel");
    BuffStatus = named(new QLabel, "BuffStatus");
    // Hidden at start. A hidden widget takes no room in the grid, so rows 4 and 5 cost no height
    // until their labels are shown.
    BuffStatus->setVisible(false);
    platform::MarkValueLabel(BuffStatus, tr("Buffer status"));
    // Spans all four columns of row 4, under both lines of controls.
    grid->addWidget(BuffStatus, 4, 0, 1, 4);
    SettingsNote = named(new QLabel, "SettingsNote");
    // Word wrap lets a long note grow in height instead of widening the group.
    SettingsNote->setWordWrap(true);
    SettingsNote->setVisible(false);
    platform::MarkValueLabel(SettingsNote, tr("Record setting note"));
    grid->addWidget(SettingsNote, 5, 0, 1, 4);
    return RecGroupBox;
}

void TMasterForm::buildImageQualityMenu() {
    // Each quality setting gets a submenu of four entries, kept in arrays whose index follows the
    // menu order: GainItems[2] is 12db.
    ImageQuality1 = menuBar()->addMenu(tr("&Image Quality"));
    ImageQuality1->setObjectName("ImageQuality1");
    // Entries are checkable so the current setting can be marked in the menu; none is checked
    // here.
    auto add = [](QMenu *menu, const char *name, const QString &text) {
        QAction *a = named(menu->addAction(text), name);
        a->setCheckable(true);
        return a;
    };
    QMenu *gain = ImageQuality1->addMenu(tr("Gain"));
    GainItems[0] = add(gain, "N0db1", "0db");
    GainItems[1] = add(gain, "N6db1", "6db");
    GainItems[2] = add(gain, "N12db1", "12db");
    GainItems[3] = add(gain, "N18db1", "18db");
    QMenu *gamma = ImageQuality1->addMenu(tr("Gamma"));
    GammaItems[0] = add(gamma, "N11", "1");
    GammaItems[1] = add(gamma, "N141", "1.4");
    GammaItems[2] = add(gamma, "N181", "1.8");
    GammaItems[3] = add(gamma, "N221", "2.2");
    QMenu *wb = ImageQuality1->addMenu(tr("White Balance"));
    WBItems[0] = add(wb, "Off1", "Off");
    WBItems[1] = add(wb, "Tungsten1", "Tungsten");
    WBItems[2] = add(wb, "Daylight1", "Daylight");
    WBItems[3] = add(wb, "UserDefined1", "User Defined");
}

void TMasterForm::buildLayout() {
    setObjectName("MasterForm");
    setWindowTitle(tr("Tarvo Camera Control"));
    // The menus come first. The pages and bottom panel are built before any subsystem builder is
    // handed *this, so every group and control member they could reach is already set.
    buildMenus();

    VideoPanel = named(new QWidget, "VideoPanel");
    auto *videoLayout = new QVBoxLayout(VideoPanel);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    Image1 = named(new platform::ImageView, "Image1");
    Image1->setAccessibleName(tr("Camera image"));
    // The picture gives way to the controls; it scrolls, and the full-screen
    // window is there for a big view.
    Image1->setMinimumSize(160, 120);
    videoLayout->addWidget(Image1);

    SidePanel = named(new QWidget, "SidePanel");
    auto *sideLayout = new QVBoxLayout(SidePanel);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    SidePC = named(new QTabWidget, "SidePC");
    SidePC->setAccessibleName(tr("Side pages"));
    Selection = buildSelectionPage();
    Measure = buildToolsPage();
    PixelAnalysis = buildPixelAnalysisPage();
    DebugPage = named(new QWidget, "Debug");
    DebugMemo = named(new QPlainTextEdit, "DebugMemo");
    DebugMemo->setReadOnly(true);
    DebugMemo->setAccessibleName(tr("Debug"));
    (new QVBoxLayout(DebugPage))->addWidget(DebugMemo);
    SidePC->addTab(Selection, tr("Selection"));
    SidePC->addTab(Measure, tr("Tools"));
    SidePC->addTab(PixelAnalysis, tr("Pixel Analysis"));
    SidePC->addTab(DebugPage, tr("Debug"));
    // The Debug page is added but its tab is hidden, so DebugMemo exists and can hold text while
    // the page cannot be reached.
    SidePC->setTabVisible(SidePC->indexOf(DebugPage), false);
    sideLayout->addWidget(SidePC);

    auto *centreSplit = named(new QSplitter(Qt::Horizontal), "CentreSplitter");
    centreSplit->addWidget(VideoPanel);
    centreSplit->addWidget(SidePanel);
    // Neither side can be dragged to zero width. With stretch 1 against 0, a wider window widens
    // the picture, not the pages.
    centreSplit->setChildrenCollapsible(false);
    centreSplit->setStretchFactor(0, 1);
    centreSplit->setStretchFactor(1, 0);

    BottomPanel = buildBottomPanel();
    acquisition::BuildAcquisitionControls(*this);
    playback::BuildPlaybackControls(*this);
    acquisition::BuildRecordSettingsControls(*this);
    // The controls below the picture keep the height they need; the picture
    // takes what is left.
    BottomPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *area = named(new QWidget, "MainArea");
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(2);
    // Only the splitter takes stretch. With the bottom panel fixed, every change in height goes to
    // the picture and the side pages.
    areaLayout->addWidget(centreSplit, 1);
    areaLayout->addWidget(BottomPanel);
    setCentralWidget(area);

    Playtimer = named(new QTimer(this), "Playtimer");
    // 200 ms between ticks gives five ticks a second.
    Playtimer->setInterval(200);
    // Ticks on the millisecond: a coarse timer runs slow playback up to 5 % late.
    Playtimer->setTimerType(Qt::PreciseTimer);
    // Created with no interval set and not started here; each timeout runs AutopilottimerTimer.
    Autopilottimer = named(new QTimer(this), "Autopilottimer");
    connect(Autopilottimer, &QTimer::timeout, this, [this] { AutopilottimerTimer(); });
    playback::BuildFrameDisplayControls(*this);
    tools::BuildToolControls(*this);
    // Of the controllers this class holds, only saveOut_ and videoReview_ are set here, from what
    // their builders return.
    saveOut_ = saveout::BuildSaveOutControls(*this);
    videoReview_ = saveout::BuildVideoReviewControls(*this);

    // The starting size; PlaceOnScreen begins from the window's size and fits it to the screen's
    // free area.
    resize(1082, 816);
}

}  // namespace shell
