/*
 * Builds the "Track" group for the Measure page and wires its buttons and spin boxes to the
 * controller. Each button handler fetches the shown subject and shows the controller's refusal in
 * a message box; otherwise it reports in the status label through showLines. The mouse helper gets
 * the same showLines and takes its new points' sizes from the spin boxes. The point mode's state
 * lives in the tools controller's Modes, and the checkable button follows it: checking ends the
 * other modes, and another mode starting ends this one. The spin boxes keep the template odd and
 * the search larger than the template.
 */
#include "TrackPanel.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "Motion.h"
#include "TrackChart.h"
#include "TrackController.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/NamedButton.h"
#include "platform/NamedSpinBox.h"
#include "platform/ValueLabel.h"
#include "state/Settings.h"
#include "tools/ToolDialogs.h"
#include "tools/ToolsController.h"
#include "window/ControlLines.h"
#include "window/MainWindowParts.h"

namespace tracking {

namespace {

QString exportFolder() {
    // With no save path set, exports start in the home folder.
    const QString folder = QString::fromStdString(state::Lumoreg().SavePath);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

}  // namespace

TrackPanel::TrackPanel(window::MainWindowParts &form, TrackController &controller)
    : QObject(&controller), form_(form), controller_(controller) {
    setObjectName(QStringLiteral("TrackPanel"));
    build();
    connect(AddTrackPointBut, &QToolButton::clicked, this, [this] { AddTrackPointClick(); });
    connect(TrackBut, &QPushButton::clicked, this, [this] { TrackClick(); });
    connect(ClearTracksBut, &QPushButton::clicked, this, [this] { ClearTracksClick(); });
    connect(TrackChartBut, &QPushButton::clicked, this, [this] { TrackChartClick(); });
    connect(ExportTracksBut, &QPushButton::clicked, this, [this] { ExportTracksClick(); });
    connect(TemplateSizeSpin, &QSpinBox::editingFinished, this, [this] { TemplateSizeChange(); });
    // Only odd values take effect while typing or stepping, so typing 2 on the way to 21 changes
    // nothing; an even value waits for editingFinished, which raises it to odd.
    connect(TemplateSizeSpin, &QSpinBox::valueChanged, this, [this] {
        if (TemplateSizeSpin->value() % 2 == 1)
            TemplateSizeChange();
    });
    // The search size is only read when editing finishes; it decides whether the search keeps
    // following the template.
    connect(SearchSizeSpin, &QSpinBox::editingFinished, this, [this] { SearchSizeChange(); });
    connect(SmoothingSpin, &QSpinBox::valueChanged, this,
            [this] { controller_.SetSmoothing(SmoothingSpin->value()); });
    // Every change of the points repaints both picture views.
    connect(&controller_, &TrackController::Changed, this, [this] { repaint(); });

    // Built after build(), because newPoint reads the spin boxes; it is the panel's child.
    mouse_ = new TrackMouse(
        form_, controller_, [this] { return ModeOn(); },
        [this] {
            PointRequest r;
            r.TemplateSize = TemplateSizeSpin->value();
            r.SearchSize = SearchSizeSpin->value();
            return r;
        },
        [this](const QStringList &lines) { showLines(lines); }, this);
    if (tools::ToolsController *t = tools::ToolsOf(form_))
        connect(t, &tools::ToolsController::OtherModeStarted, this, [this] { EndMode(); });
}

TrackPanel *TrackPanelOf(const window::MainWindowParts &form) {
    const TrackController *c = TrackingOf(form);
    // Null when the window has no controller.
    return c ? c->findChild<TrackPanel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TrackPanel::build() {
    TrackGB = new QGroupBox(QStringLiteral("Track"));
    TrackGB->setObjectName(QStringLiteral("TrackGB"));
    TrackGB->setAccessibleName(QStringLiteral("Track"));
    AddTrackPointBut = new QToolButton;
    AddTrackPointBut->setObjectName(QStringLiteral("AddTrackPointBut"));
    AddTrackPointBut->setAccessibleName(QStringLiteral("Add Track Point"));
    AddTrackPointBut->setText(QStringLiteral("Add Track Point"));
    AddTrackPointBut->setCheckable(true);
    AddTrackPointBut->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TrackBut = platform::NamedButton("TrackBut", QStringLiteral("Track"));
    ClearTracksBut = platform::NamedButton("ClearTracksBut", QStringLiteral("Clear Tracks"));
    TrackChartBut = platform::NamedButton("TrackChartBut", QStringLiteral("Track Chart"));
    ExportTracksBut = platform::NamedButton("ExportTracksBut", QStringLiteral("Export Tracks..."),
                                            QStringLiteral("Export Tracks"));
    TemplateSizeSpin =
        platform::NamedSpinBox("TemplateSizeSpin", QStringLiteral("Template Size"),
                               kSmallestTemplate, kLargestTemplate, kDefaultTemplate);
    // Steps of 2 keep an odd template odd.
    TemplateSizeSpin->setSingleStep(2);
    SearchSizeSpin = platform::NamedSpinBox("SearchSizeSpin", QStringLiteral("Search Size"),
                                            kSmallestTemplate + 1, kLargestSearch,
                                            DefaultSearchSize(kDefaultTemplate));
    SmoothingSpin =
        platform::NamedSpinBox("SmoothingSpin", QStringLiteral("Smoothing"), kSmallestSmoothing,
                               kLargestSmoothing, kDefaultSmoothing);
    TrackStatus = new QLabel;
    TrackStatus->setObjectName(QStringLiteral("TrackStatus"));
    TrackStatus->setWordWrap(true);
    platform::MarkValueLabel(TrackStatus, QStringLiteral("Track status"));

    // One grid, as tight as the other groups of the page: the Tools page
    // stays as short as the Selection page.
    auto *grid = new QGridLayout(TrackGB);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(AddTrackPointBut, 0, 0);
    grid->addWidget(TrackBut, 0, 1);
    grid->addWidget(ClearTracksBut, 1, 0);
    grid->addWidget(TrackChartBut, 1, 1);
    grid->addWidget(ExportTracksBut, 2, 0, 1, 2);
    const struct {
        const char *caption;
        QSpinBox *spin;
    } rows[] = {{"Template Size", TemplateSizeSpin},
                {"Search Size", SearchSizeSpin},
                {"Smoothing", SmoothingSpin}};
    // The spin box rows start below the three rows of buttons.
    int row = 3;
    for (const auto &r : rows) {
        auto *caption = new QLabel(QString::fromLatin1(r.caption));
        caption->setBuddy(r.spin);
        grid->addWidget(caption, row, 0);
        grid->addWidget(r.spin, row++, 1);
    }
    // Room for three lines, so the page keeps its height; every message is
    // in the tool tip.
    TrackStatus->setFixedHeight(3 * TrackStatus->fontMetrics().lineSpacing());
    TrackStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(TrackStatus, row, 0, 1, 2);
    window::AddToColumn(form_.Measure, 1, TrackGB);
}

bool TrackPanel::ModeOn() const {
    const tools::ToolsController *t = tools::ToolsOf(form_);
    return t && t->Modes().TrackPoint;
}

void TrackPanel::AddTrackPointClick() {
    tools::ToolsController *t = tools::ToolsOf(form_);
    if (!t)
        return;
    // The button's new checked state is the mode wanted; a drag under way is dropped either way.
    const bool on = AddTrackPointBut->isChecked();
    mouse_->CancelDrag();
    if (on) {
        t->EndOtherModes();
        // Ending them may have ended this one (a mode that turned on while
        // its question was open); the button says which.
        if (!AddTrackPointBut->isChecked())
            return;
        // Shows the Measure page, so the group holding the checked button is in view.
        form_.SidePC->setCurrentWidget(form_.Measure);
    }
    // Unchecking only turns the mode off and resets the cursor.
    t->Modes().TrackPoint = on;
    t->UpdateCursor();
}

void TrackPanel::EndMode() {
    // Nothing to end when neither the mode nor the button is on; this avoids a needless repaint on
    // each other mode's start.
    if (!ModeOn() && !AddTrackPointBut->isChecked())
        return;
    mouse_->CancelDrag();
    AddTrackPointBut->setChecked(false);
    if (tools::ToolsController *t = tools::ToolsOf(form_)) {
        t->Modes().TrackPoint = false;
        t->UpdateCursor();
    }
    // The repaint drops the dashed untracked boxes, which show only in the mode.
    repaint();
}

void TrackPanel::TemplateSizeChange() {
    int size = TemplateSizeSpin->value();
    if (size % 2 == 0) {
        // Templates are odd, so they have a centre pixel.
        size = std::min(size + 1, kLargestTemplate);
        TemplateSizeSpin->setValue(size);
    }
    // Read before setMinimum, which would itself raise a search size below the new minimum and
    // hide that it was too small.
    const bool tooSmall = SearchSizeSpin->value() <= size;
    SearchSizeSpin->setMinimum(size + 1);
    // While the search follows, it tracks the template's default; otherwise the user's search size
    // is only replaced when it is no longer larger than the template.
    if (searchFollows_ || tooSmall)
        SearchSizeSpin->setValue(std::min(DefaultSearchSize(size), kLargestSearch));
}

void TrackPanel::SearchSizeChange() {
    // The search follows again once the user sets it equal to the default for the current
    // template.
    searchFollows_ = SearchSizeSpin->value() == DefaultSearchSize(TemplateSizeSpin->value());
}

void TrackPanel::showLines(const QStringList &lines) {
    // The first lines show; every line is in the tool tip and, for screen
    // readers, in the label's description.
    TrackStatus->setText(lines.mid(0, 2).join(u'\n') +
                         (lines.size() > 2 ? QStringLiteral(" ...") : QString()));
    TrackStatus->setToolTip(lines.join(u'\n'));
    TrackStatus->setAccessibleDescription(QStringLiteral("Track status: ") +
                                          lines.join(QStringLiteral("; ")));
}

void TrackPanel::repaint() {
    form_.Image1->viewport()->update();
    if (form_.FullScreenImage)
        form_.FullScreenImage->viewport()->update();
}

void TrackPanel::TrackClick() {
    const OrRefusal<Subject> s = controller_.ShownSubject();
    if (const QString *refusal = std::get_if<QString>(&s)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    // With neither range end given, the controller runs from the mark in to the mark out.
    const OrRefusal<RunOutcome> run = controller_.Run(std::get<Subject>(s), {}, {});
    if (const QString *refusal = std::get_if<QString>(&run)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    showLines(std::get<RunOutcome>(run).Lines);
}

void TrackPanel::ClearTracksClick() {
    const OrRefusal<Subject> s = controller_.ShownSubject();
    if (const QString *refusal = std::get_if<QString>(&s)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    // A drag under way names a point that the clear removes, so it is dropped first.
    mouse_->CancelDrag();
    controller_.Clear(std::get<Subject>(s));
    showLines({QStringLiteral("Track points cleared")});
}

void TrackPanel::TrackChartClick() {
    const OrRefusal<Subject> s = controller_.ShownSubject();
    if (const QString *refusal = std::get_if<QString>(&s)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    const Subject &subject = std::get<Subject>(s);
    // Checked here so the chart never opens empty.
    if (controller_.Points(subject).empty()) {
        platform::ShowInformation(
            QStringLiteral("There are no track points in %1; add one with \"Add Track Point\".")
                .arg(subject.Name),
            &form_);
        return;
    }
    TTrackChart chart(&form_, controller_.Points(subject), controller_.CalibrationFor(subject),
                      subject.FrameRate, controller_.Smoothing());
    platform::RunDialog(chart);
}

void TrackPanel::ExportTracksClick() {
    const OrRefusal<Subject> s = controller_.ShownSubject();
    if (const QString *refusal = std::get_if<QString>(&s)) {
        platform::ShowInformation(*refusal, &form_);
        return;
    }
    // An empty path, for example when the dialog is cancelled, ends the export without a message.
    const QString path = tools::ChooseSaveFile(
        &form_, QStringLiteral("Export Tracks"), QStringLiteral("Comma Separated Values (*.csv)"),
        QStringLiteral("csv"), exportFolder(), QStringLiteral("tracks.csv"));
    if (path.isEmpty())
        return;
    // A failed write shows as an error, whereas refusals elsewhere show as information.
    if (const std::optional<QString> failure = controller_.Export(std::get<Subject>(s), path)) {
        platform::ShowError(*failure, &form_);
        return;
    }
    showLines({QStringLiteral("Tracks exported to %1").arg(path)});
}

}  // namespace tracking
