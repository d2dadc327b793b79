// The main window's areas: image view in the centre, page control on the
// right, control groups along the bottom, each split from the centre.
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "MainForm.h"
#include "platform/ImageView.h"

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
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("Help1");
    WhatsNew1 = named(help->addAction(tr("User Manual")), "WhatsNew1");
    About1 = named(help->addAction(tr("About")), "About1");

    // The connect and default-settings commands arrive with the camera
    // inventory and the defaults dialog; until then they are unavailable.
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
    new QVBoxLayout(AOIGroup);
    CutResGroup = group("CutResGroup", tr("Cut Resolution"));
    new QVBoxLayout(CutResGroup);
    rec->addWidget(AOIGroup);
    rec->addWidget(CutResGroup);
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
    SettingsBtn->setEnabled(false);  // enabled with the defaults dialog
    AboutBtn = button("AboutBtn", tr("ABOUT"));
    connect(AboutBtn, &QPushButton::clicked, this, [this] { About1Click(); });
    buttons->addWidget(SettingsBtn);
    buttons->addWidget(AboutBtn);
    buttons->addStretch();
    row->addLayout(buttons);
    v->addLayout(row);

    RecGroupBox = group("RecGroupBox", tr("Record Controls"));
    auto *recRow = new QHBoxLayout(RecGroupBox);
    BuffStatus = named(new QLabel, "BuffStatus");
    BuffStatus->setVisible(false);
    recRow->addStretch();
    recRow->addWidget(BuffStatus);
    v->addWidget(RecGroupBox);
    return panel;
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
    auto *mainSplit = named(new QSplitter(Qt::Vertical), "MainSplitter");
    mainSplit->addWidget(centreSplit);
    mainSplit->addWidget(BottomPanel);
    mainSplit->setStretchFactor(0, 1);
    setCentralWidget(mainSplit);

    Playtimer = named(new QTimer(this), "Playtimer");
    Playtimer->setInterval(200);
    Autopilottimer = named(new QTimer(this), "Autopilottimer");
    connect(Autopilottimer, &QTimer::timeout, this, [this] { AutopilottimerTimer(); });

    resize(1082, 816);
}

}  // namespace shell
