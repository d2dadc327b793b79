/*
 * Shows a modal window for a tracking run and keeps its updates cheap. Open shows it, lets pending
 * events through and starts the timer. Step, called after each frame, redraws the bar and text and
 * lets window events through only once 40 ms have passed or the run is complete. Cancel only sets
 * a flag, which Step reports.
 */
#include "TrackProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Pause.h"
#include "platform/ValueLabel.h"

namespace tracking {

namespace {
// Window events between frames at most this often.
constexpr int kEventsEveryMs = 40;
}  // namespace

TTrackProgress::TTrackProgress(const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("TrackProgress"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    TrackProgressBar = new QProgressBar(this);
    TrackProgressBar->setObjectName(QStringLiteral("TrackProgressBar"));
    TrackProgressBar->setAccessibleName(QStringLiteral("Track progress"));
    TrackProgressText = new QLabel(this);
    TrackProgressText->setObjectName(QStringLiteral("TrackProgressText"));
    platform::MarkValueLabel(TrackProgressText, QStringLiteral("Frames tracked"));
    TrackCancelBut = new QPushButton(QStringLiteral("Cancel"), this);
    TrackCancelBut->setObjectName(QStringLiteral("TrackCancelBut"));
    TrackCancelBut->setAccessibleName(QStringLiteral("Cancel"));
    connect(TrackCancelBut, &QPushButton::clicked, this, [this] { Cancel(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TrackProgressBar);
    layout->addWidget(TrackProgressText);
    layout->addWidget(TrackCancelBut, 0, Qt::AlignHCenter);
    resize(360, 110);
}

void TTrackProgress::Open() {
    show();
    platform::ProcessEvents();
    sinceEvents_.start();
}

bool TTrackProgress::Step(std::int64_t done, std::int64_t total) {
    // The final call, where done reaches total, always draws, so the bar ends full whatever the
    // timer says.
    if (sinceEvents_.elapsed() >= kEventsEveryMs || done >= total) {
        // Ten thousandths, so the bar's range stays an int for any run.
        TrackProgressBar->setRange(0, 10000);
        // Example: 250 of 1000 frames gives 2500, and a total of 0 shows a full bar.
        TrackProgressBar->setValue(total > 0 ? static_cast<int>(done * 10000 / total) : 10000);
        TrackProgressText->setText(QStringLiteral("%1 of %2 frames").arg(done).arg(total));
        // A Cancel click is handled only here, so it already shows in the value this call returns.
        platform::ProcessEvents();
        sinceEvents_.restart();
    }
    return !cancelled_;
}

}  // namespace tracking
