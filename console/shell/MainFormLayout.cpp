// The main window's areas: image view in the centre, page control on the
// right, control groups along the bottom, each split from the centre.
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
#include <QScrollArea>
#include <QScrollBar>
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
#include "playback/FrameDisplayControls.h"
#include "playback/PlaybackControls.h"
#include "saveout/SaveOutControls.h"
#include "saveout/VideoReviewControls.h"
#include "tools/ToolControls.h"

namespace shell {

namespace {

template <typename W>
W *named(W *w, const char *name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QGroupBox *group(const char *name, const QString &caption, QWidget *parent = nullptr) {
    auto *g = named(new QGroupBox(caption, parent), name);
    g->setAccessibleName(caption);
    return g;
}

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
    b->setCheckable(checkable);
    return b;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent = nullptr) {
    auto *b = named(new QPushButton(caption, parent), name);
    b->setAccessibleName(QString(caption).replace(u'&', QString()).simplified());
    return b;
}

}  // namespace

void TMasterForm::buildMenus() {
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("File1");
    OpenCamera1 = named(file->addAction(tr("Open Camera")), "OpenCamera1");
    DefaultSettings1 = named(file->addAction(tr("Default Settings")), "DefaultSettings1");
    KeldaSettings1 = named(file->addAction(tr("Kelda Settings")), "KeldaSettings1");
    file->addSeparator();
    Close1 = named(file->addAction(tr("Close")), "Close1");
    buildImageQualityMenu();
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("Help1");
    WhatsNew1 = named(help->addAction(tr("User Manual")), "WhatsNew1");
    About1 = named(help->addAction(tr("About")), "About1");

    // The connect command arrives with the camera inventory; until then it
    // is unavailable. The defaults controller enables DefaultSettings1.
    OpenCamera1->setEnabled(false);
    DefaultSettings1->setEnabled(false);

    connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });
    connect(WhatsNew1, &QAction::triggered, this, [this] { WhatsNew1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
    connect(KeldaSettings1, &QAction::triggered, this, [this] { KeldaSettings1Click(); });
}

QWidget *TMasterForm::buildSelectionPage() {
    auto *page = named(new QWidget, "Selection");
    auto *v = new QVBoxLayout(page);

    CamVidConGB = group("CamVidConGB", tr("Camera / Video List Controls"));
    auto *camLayout = new QVBoxLayout(CamVidConGB);
    InputGrid = named(new QTreeWidget, "InputGrid");
    InputGrid->setAccessibleName(tr("Camera list"));
    InputGrid->setRootIsDecorated(false);
    InputGrid->setHeaderLabels(
        {tr("Name"), tr("Type"), tr("Status"), tr("Setup"), tr("Color"), tr("Position")});
    InputGrid->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    camLayout->addWidget(InputGrid);
    auto *camButtons = new QHBoxLayout;
    ConnectBut = button("ConnectBut", tr("Connect"));
    editBtn = button("editBtn", tr("Edit"));
    delBtn = button("delBtn", tr("Delete Sel"));
    for (auto *b : {ConnectBut, editBtn, delBtn}) {
        b->setEnabled(false);  // enabled by the camera inventory
        camButtons->addWidget(b);
    }
    camLayout->addLayout(camButtons);
    v->addWidget(CamVidConGB, 3);

    SaveOutGB = group("SaveOutGB", tr("Save Out"));
    new QVBoxLayout(SaveOutGB);
    v->addWidget(SaveOutGB, 1);

    RecInfoGB = group("RecInfoGB", tr("Record Information"));
    auto *rec = new QVBoxLayout(RecInfoGB);
    AOIGroup = group("AOIGroup", tr("Area of Interest"));
    auto *aoi = new QFormLayout(AOIGroup);
    PresetSizeLabel = named(new QLabel(tr("Preset Size")), "PresetSizeLabel");
    preCB = combo("preCB", tr("Preset Size"));
    aoi->addRow(PresetSizeLabel, preCB);
    ImSize = named(new QLabel(QStringLiteral("0 x 0")), "ImSize");
    ImSize->setAccessibleName(tr("Image Size"));
    aoi->addRow(new QLabel(tr("Image Size")), ImSize);
    cutresradio = group("cutresradio", tr("Cut Resolution"));
    auto *cut = new QHBoxLayout(cutresradio);
    const QStringList cutItems = acquisition::CutResItems();
    for (int i = 0; i < 3; ++i) {
        CutResButtons[i] = new QRadioButton(cutItems[i]);
        CutResButtons[i]->setObjectName(QStringLiteral("cutres") + cutItems[i]);
        cut->addWidget(CutResButtons[i]);
    }
    CutResButtons[0]->setChecked(true);
    rec->addWidget(AOIGroup);
    rec->addWidget(cutresradio);
    v->addWidget(RecInfoGB, 1);
    return page;
}

QWidget *TMasterForm::buildToolsPage() {
    auto *page = named(new QWidget, "Measure");
    auto *v = new QVBoxLayout(page);
    Calibrate = group("Calibrate", tr("Calibrate"));
    GridGroup = group("GridGroup", tr("Grid"));
    MeasureGB = group("MeasureGB", tr("Measure"));
    for (auto *g : {Calibrate, GridGroup, MeasureGB}) {
        new QVBoxLayout(g);
        v->addWidget(g);
    }
    v->addStretch();
    return page;
}

QWidget *TMasterForm::buildPixelAnalysisPage() {
    auto *page = named(new QWidget, "PixelAnalysis");
    auto *v = new QVBoxLayout(page);
    PixPeakGB = group("PixPeakGB", tr("Pixel Peak"));
    PixValGB = group("PixValGB", tr("Pixel Value"));
    for (auto *g : {PixPeakGB, PixValGB}) {
        new QVBoxLayout(g);
        v->addWidget(g);
    }
    v->addStretch();
    return page;
}

QWidget *TMasterForm::buildBottomPanel() {
    auto *panel = named(new QWidget, "BottomPanel");
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    PlayGB = group("PlayGB", tr("Play Controls"));
    ZoomGB = group("ZoomGB", tr("View / Measure / Reticle"));
    ImgQuality = group("ImgQuality", tr("Post Record Image Quality"));
    RecordedInfoGB = group("RecordedInfoGB", tr("Recorded Informaiton"));
    for (auto *g : {PlayGB, ZoomGB, ImgQuality, RecordedInfoGB}) {
        new QHBoxLayout(g);
        row->addWidget(g, 1);
    }
    auto *buttons = new QVBoxLayout;
    SettingsBtn = button("SettingsBtn", tr("Default Settings"));
    SettingsBtn->setEnabled(false);  // enabled by the defaults controller
    AboutBtn = button("AboutBtn", tr("ABOUT"));
    connect(AboutBtn, &QPushButton::clicked, this, [this] { About1Click(); });
    buttons->addWidget(SettingsBtn);
    buttons->addWidget(cameraui::BuildCameraInfoButton(*this));
    buttons->addWidget(AboutBtn);
    buttons->addStretch();
    row->addLayout(buttons);
    v->addLayout(row);

    auto *play = static_cast<QHBoxLayout *>(PlayGB->layout());
    SnapBut = button("SnapBut", tr("Snap"));
    play->addWidget(SnapBut);
    play->addStretch();

    auto *quality = static_cast<QHBoxLayout *>(ImgQuality->layout());
    PostRecWB =
        combo("PostRecWB", tr("Post record white balance"), acquisition::WhiteBalanceItems());
    PostGammaCombo = combo("PostGammaCombo", tr("Post record gamma"), acquisition::GammaItems());
    quality->addWidget(new QLabel(tr("WB")));
    quality->addWidget(PostRecWB);
    quality->addWidget(new QLabel(tr("Gamma")));
    quality->addWidget(PostGammaCombo);

    v->addWidget(buildRecordControls());
    return panel;
}

QGroupBox *TMasterForm::buildRecordControls() {
    RecGroupBox = group("RecGroupBox", tr("Record Controls"));
    auto *grid = new QGridLayout(RecGroupBox);
    int column = 0;
    // Label and control stacked, so the group stays narrow.
    auto labelled = [grid, &column](const QString &text, QWidget *w, QWidget *extra = nullptr) {
        auto *l = new QLabel(text);
        l->setBuddy(w);
        grid->addWidget(l, 0, column);
        if (extra) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(2);
            pair->addWidget(w, 1);
            pair->addWidget(extra);
            grid->addLayout(pair, 1, column);
        } else {
            grid->addWidget(w, 1, column);
        }
        ++column;
        return l;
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
    RecTimeEdit->setReadOnly(true);
    RecTimeEdit->setAccessibleName(tr("Available Record Time"));
    RecTimeEdit->setMaximumWidth(90);

    labelled(tr("Frame Rate"), FrameRateCombo);
    labelled(tr("Shutter"), ShutterCombo, CustShutBut);
    labelled(tr("Trigger"), TRiggerCombo, BitBtn1);
    labelled(tr("Low Light"), LowLightSpeed);
    labelled(tr("Gain"), GainCombo);
    labelled(tr("Gamma"), PreGammaCombo);
    labelled(tr("White Balance"), WBCombo);
    SegmentLabel = labelled(tr("Segment"), MemSegCB);
    SegmentLabel->setObjectName("SegmentLabel");
    BuffStatus = named(new QLabel, "BuffStatus");
    BuffStatus->setVisible(false);
    grid->addWidget(BuffStatus, 1, column++);
    grid->setColumnStretch(column, 1);
    return RecGroupBox;
}

void TMasterForm::buildImageQualityMenu() {
    ImageQuality1 = menuBar()->addMenu(tr("&Image Quality"));
    ImageQuality1->setObjectName("ImageQuality1");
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
    buildMenus();

    VideoPanel = named(new QWidget, "VideoPanel");
    auto *videoLayout = new QVBoxLayout(VideoPanel);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    Image1 = named(new platform::ImageView, "Image1");
    Image1->setAccessibleName(tr("Camera image"));
    videoLayout->addWidget(Image1);

    SidePanel = named(new QWidget, "SidePanel");
    auto *sideLayout = new QVBoxLayout(SidePanel);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    SidePC = named(new QTabWidget, "SidePC");
    Selection = buildSelectionPage();
    Measure = buildToolsPage();
    PixelAnalysis = buildPixelAnalysisPage();
    DebugPage = named(new QWidget, "Debug");
    DebugMemo = named(new QPlainTextEdit, "DebugMemo");
    DebugMemo->setReadOnly(true);
    (new QVBoxLayout(DebugPage))->addWidget(DebugMemo);
    SidePC->addTab(Selection, tr("Selection"));
    SidePC->addTab(Measure, tr("Tools"));
    SidePC->addTab(PixelAnalysis, tr("Pixel Analysis"));
    SidePC->addTab(DebugPage, tr("Debug"));
    SidePC->setTabVisible(SidePC->indexOf(DebugPage), false);
    sideLayout->addWidget(SidePC);

    auto *centreSplit = named(new QSplitter(Qt::Horizontal), "CentreSplitter");
    centreSplit->addWidget(VideoPanel);
    centreSplit->addWidget(SidePanel);
    centreSplit->setStretchFactor(0, 1);
    centreSplit->setSizes({760, 320});

    BottomPanel = buildBottomPanel();
    acquisition::BuildAcquisitionControls(*this);
    playback::BuildPlaybackControls(*this);
    acquisition::BuildRecordSettingsControls(*this);
    auto *mainSplit = named(new QSplitter(Qt::Vertical), "MainSplitter");
    mainSplit->addWidget(centreSplit);
    // The controls below the picture are wider than many screens: they
    // scroll sideways instead of making the window wider than the screen.
    // The play strip with the slider stays above them at the window's width.
    auto *bottomArea = named(new QWidget, "BottomArea");
    auto *bottomLayout = new QVBoxLayout(bottomArea);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    if (QLayoutItem *strip = BottomPanel->layout()->itemAt(0); strip && strip->widget())
        bottomLayout->addWidget(strip->widget());  // moves it out of BottomPanel
    auto *bottomScroll = named(new QScrollArea, "BottomScroll");
    bottomScroll->setFrameShape(QFrame::NoFrame);
    bottomScroll->setWidgetResizable(true);
    bottomScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bottomScroll->setWidget(BottomPanel);
    bottomLayout->addWidget(bottomScroll);
    mainSplit->addWidget(bottomArea);
    mainSplit->setStretchFactor(0, 1);
    setCentralWidget(mainSplit);

    Playtimer = named(new QTimer(this), "Playtimer");
    Playtimer->setInterval(200);
    // Ticks on the millisecond: a coarse timer runs slow playback up to 5 % late.
    Playtimer->setTimerType(Qt::PreciseTimer);
    Autopilottimer = named(new QTimer(this), "Autopilottimer");
    connect(Autopilottimer, &QTimer::timeout, this, [this] { AutopilottimerTimer(); });
    playback::BuildFrameDisplayControls(*this);
    tools::BuildToolControls(*this);
    saveOut_ = saveout::BuildSaveOutControls(*this);
    videoReview_ = saveout::BuildVideoReviewControls(*this);

    // Tall enough for every control below the picture and a sideways bar.
    bottomScroll->setMinimumHeight(BottomPanel->minimumSizeHint().height() +
                                   bottomScroll->horizontalScrollBar()->sizeHint().height());
    resize(1082, 816);
}

}  // namespace shell
