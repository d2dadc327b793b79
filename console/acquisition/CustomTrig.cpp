/*
 * Lets the operator place the trigger on a slider whose value, 0..n, is the count of frames before
 * it. The slider moves directly, one frame at a time with < and >, or through the two percentage
 * spins. Every change ends in TrigTBChange, which takes all figures from SplitAt and sets the
 * spins under signal blockers so they do not move the slider in turn. OK accepts any position, and
 * the caller then reads AfterFrames and BeforePercent, which are worked out again from the slider.
 */
#include "CustomTrig.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CustomTriggerArithmetic.h"
#include "platform/NamedButton.h"

namespace acquisition {

namespace {

// A percentage spin changed by its arrows only.
class ArrowSpin : public QSpinBox {
  public:
    ArrowSpin() {
        setRange(0, 100);
        // The text cannot be typed into; the arrows still step the value within 0..100.
        lineEdit()->setReadOnly(true);
    }
};

QLineEdit *figure(const char *name, const QString &caption) {
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    return e;
}

QString seconds(double s) {
    // Six significant digits without trailing zeros: 1/30 s shows as 0.0333333, and 1.5 as 1.5.
    return QString::number(s, 'g', 6);
}

}  // namespace

TCustomTrig::TCustomTrig(int n, double secondsPerFrame, int percent, QWidget *parent)
    : QDialog(parent), n_(n > 0 ? n : 0), secondsPerFrame_(secondsPerFrame) {
    setObjectName("CustomTrig");
    setWindowTitle(tr("Custom Trigger Settings"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    TrigTB = new QSlider(Qt::Horizontal);
    TrigTB->setObjectName("TrigTB");
    TrigTB->setAccessibleName(tr("Trigger position"));
    TrigTB->setRange(0, n_);
    RBF = figure("RBF", tr("Frames before trigger"));
    REF = figure("REF", tr("Frames after trigger"));
    RBT = figure("RBT", tr("Seconds before trigger"));
    RET = figure("RET", tr("Seconds after trigger"));
    TF = figure("TF", tr("Total available frames"));
    TT = figure("TT", tr("Total available seconds"));
    PreSpinPC = new ArrowSpin;
    PreSpinPC->setObjectName("PreSpinPC");
    PreSpinPC->setAccessibleName(tr("Percent before trigger"));
    PostSpinPC = new ArrowSpin;
    PostSpinPC->setObjectName("PostSpinPC");
    PostSpinPC->setAccessibleName(tr("Percent after trigger"));
    BackBut = platform::NamedButton("BackBut", QStringLiteral("<"), tr("One frame earlier"));
    ForwardBut = platform::NamedButton("ForwardBut", QStringLiteral(">"), tr("One frame later"));
    OKBut = platform::NamedButton("OKBut", tr("OK"));
    OKBut->setDefault(true);
    CancelBut = platform::NamedButton("CancelBut", tr("Cancel"));

    auto *track = new QHBoxLayout;
    track->addWidget(BackBut);
    track->addWidget(TrigTB, 1);
    track->addWidget(ForwardBut);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Frames")), 0, 1);
    grid->addWidget(new QLabel(tr("Time (sec)")), 0, 2);
    grid->addWidget(new QLabel(tr("%")), 0, 3);
    grid->addWidget(new QLabel(tr("Before Trigger")), 1, 0);
    grid->addWidget(RBF, 1, 1);
    grid->addWidget(RBT, 1, 2);
    grid->addWidget(PreSpinPC, 1, 3);
    grid->addWidget(new QLabel(tr("After Trigger")), 2, 0);
    grid->addWidget(REF, 2, 1);
    grid->addWidget(RET, 2, 2);
    grid->addWidget(PostSpinPC, 2, 3);
    grid->addWidget(new QLabel(tr("Total Available")), 3, 0);
    grid->addWidget(TF, 3, 1);
    grid->addWidget(TT, 3, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBut);
    buttons->addWidget(CancelBut);
    auto *v = new QVBoxLayout(this);
    v->addLayout(track);
    v->addLayout(grid);
    v->addLayout(buttons);

    TF->setText(QString::number(n_));
    // The totals do not change while the dialog is open: 1000 frames at 0.002 s give 2.
    TT->setText(seconds(n_ * secondsPerFrame_));
    TrigTB->setValue(StartPosition(n_, percent));
    // The slider was set before its signal is connected, so the figures are filled by this direct
    // call.
    TrigTBChange();

    connect(TrigTB, &QSlider::valueChanged, this, [this] { TrigTBChange(); });
    connect(PreSpinPC, &QSpinBox::valueChanged, this, [this] { PreSpinPCChange(); });
    connect(PostSpinPC, &QSpinBox::valueChanged, this, [this] { PostSpinPCChange(); });
    connect(BackBut, &QPushButton::clicked, this,
            [this] { TrigTB->setValue(TrigTB->value() - 1); });
    connect(ForwardBut, &QPushButton::clicked, this,
            [this] { TrigTB->setValue(TrigTB->value() + 1); });
    // Every slider position is a valid choice, so OK needs no check.
    connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TCustomTrig::TrigTBChange() {
    const TriggerSplit s = SplitAt(TrigTB->value(), n_, secondsPerFrame_);
    RBF->setText(QString::number(s.BeforeFrames));
    REF->setText(QString::number(s.AfterFrames));
    RBT->setText(seconds(s.BeforeSeconds));
    RET->setText(seconds(s.AfterSeconds));
    // The spins follow the bar without moving it back to a rounded position.
    const QSignalBlocker quietPre(PreSpinPC), quietPost(PostSpinPC);
    PreSpinPC->setValue(s.BeforePercent);
    PostSpinPC->setValue(s.AfterPercent);
}

// A percentage moves the bar; when the bar stays where it was, the spins
// are put back to the percentage it shows.
void TCustomTrig::PreSpinPCChange() {
    TrigTB->setValue(PositionForBeforePercent(PreSpinPC->value(), n_));
    // With n 10, moving the spin from 30 to 31 gives round(3.1) = 3, so the slider does not move
    // and sends no signal; this call then sets the spin back to 30.
    TrigTBChange();
}

void TCustomTrig::PostSpinPCChange() {
    // With n 1000, 40 % after gives 1000 − 400 = 600, so 60 % before.
    TrigTB->setValue(PositionForAfterPercent(PostSpinPC->value(), n_));
    TrigTBChange();
}

int TCustomTrig::AfterFrames() const {
    // Worked out from the slider, not read from REF: position 600 of 1000 gives 399.
    return SplitAt(TrigTB->value(), n_, secondsPerFrame_).AfterFrames;
}

void TCustomTrig::ChooseAfterFrames(int after) {
    // 400 after of 1000 gives 599; the slider's signal then refreshes the figures when the
    // position changes.
    TrigTB->setValue(PositionForAfterFrames(after, n_));
}

int TCustomTrig::BeforePercent() const {
    return SplitAt(TrigTB->value(), n_, secondsPerFrame_).BeforePercent;
}

}  // namespace acquisition
