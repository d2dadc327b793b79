/*
 * Builds the Saving Out Options dialog in code and carries its state across its two pages. The
 * constructor puts both pages into a stacked widget and ties every size field's editingFinished to
 * SizeFieldDone. SizeFieldDone checks the entry with SizeFieldError and SizeFieldValue and, when
 * that page's keep box is ticked, recalculates the other side from the reference size. AddCamera
 * lists a camera on the joined page and seeds all the size fields. The first page's OK either
 * accepts an individual save or moves to the joined page, whose OK accepts only with two cameras
 * ticked. Options then reads back from the page that closed the dialog.
 */
#include "Com.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "SaveOptions.h"
#include "platform/MessageBox.h"

namespace saveout {

namespace {

constexpr int kJoinedPageHeight = 200;

// Gives a widget its object name and accessible name and returns it, so creating, naming and
// assigning fit in one expression.
template <typename W>
W *named(W *w, const char *name, const QString &accessible) {
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    return w;
}

QPushButton *button(const char *name, const QString &caption) {
    auto *b = named(new QPushButton(caption), name, caption);
    b->setAutoDefault(false);  // Enter finishes a size field, not the dialog
    return b;
}

QLineEdit *sizeField(const char *name, const QString &accessible) {
    auto *e = named(new QLineEdit, name, accessible);
    e->setMaximumWidth(80);
    return e;
}

QGroupBox *sizeGroup(const char *name, QLineEdit *width, QLineEdit *height, QCheckBox *keep) {
    auto *g = named(new QGroupBox(QStringLiteral("Size")), name, QStringLiteral("Size"));
    auto *form = new QFormLayout(g);
    form->addRow(QStringLiteral("Width"), width);
    form->addRow(QStringLiteral("Height"), height);
    form->addRow(keep);
    return g;
}

// When SizeFieldValue yields no value, the fallback is used instead.
int fieldOr(const QLineEdit *field, int fallback) {
    const auto value = SizeFieldValue(field->text());
    return value ? *value : fallback;
}

}  // namespace

TComForm::TComForm(bool joinedAvailable, int cameraRows, QWidget *parent) : QDialog(parent) {
    setObjectName("ComForm");
    setWindowTitle(QStringLiteral("Saving Out Options"));
    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    QWidget *first = buildFirstPage(joinedAvailable, cameraRows);
    QWidget *joined = buildJoinedPage();
    // The joined page is added first, so it has index 0 and the page shown first has index 1.
    Pages->addWidget(joined);  // page 1
    Pages->addWidget(first);   // page 2, shown first
    Pages->setCurrentWidget(first);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages);

    // editingFinished fires on Enter or when focus leaves the field, so each finished entry is
    // checked and, if asked, its partner side is recalculated.
    for (QLineEdit *field : {IndRedW, IndRedH, ComRedW, ComRedH})
        connect(field, &QLineEdit::editingFinished, this, [this, field] { SizeFieldDone(field); });
}

QWidget *TComForm::buildFirstPage(bool joinedAvailable, int cameraRows) {
    auto *page = new QWidget;
    page->setObjectName("Page2");
    MCoptions = named(new QGroupBox(QStringLiteral("Multi Camera Options")), "MCoptions",
                      QStringLiteral("Multi Camera Options"));
    IndividualRB = named(new QRadioButton(QStringLiteral("Save Out Individually Cameras")),
                         "IndividualRB", QStringLiteral("Save Out Individually Cameras"));
    JoinedRB = named(new QRadioButton(QStringLiteral("Save 2 Cameras Joined Together")), "JoinedRB",
                     QStringLiteral("Save 2 Cameras Joined Together"));
    IndividualRB->setChecked(true);
    auto *options = new QVBoxLayout(MCoptions);
    options->addWidget(IndividualRB);
    options->addWidget(JoinedRB);
    // With a single camera row the whole group is disabled and Individual stays checked.
    MCoptions->setEnabled(cameraRows > 1);
    // Joining waits for the joined save itself.
    JoinedRB->setEnabled(joinedAvailable);

    IndRedW = sizeField("IndRedW", QStringLiteral("Width"));
    IndRedH = sizeField("IndRedH", QStringLiteral("Height"));
    IndRedKeep = named(new QCheckBox(QStringLiteral("Keep Aspect Ratio")), "IndRedKeep",
                       QStringLiteral("Keep Aspect Ratio"));
    IndRedKeep->setChecked(true);
    IndSize = sizeGroup("IndSize", IndRedW, IndRedH, IndRedKeep);

    auto *commentGroup =
        named(new QGroupBox(QStringLiteral("Comment")), "CommentGroup", QStringLiteral("Comment"));
    CommentEdit = named(new QLineEdit, "CommentEdit", QStringLiteral("Comment"));
    (new QVBoxLayout(commentGroup))->addWidget(CommentEdit);
    BurnTracksCB = named(new QCheckBox(QStringLiteral("Burn In Tracks")), "BurnTracksCB",
                         QStringLiteral("Burn In Tracks"));

    BitBtn3 = button("BitBtn3", QStringLiteral("OK"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Cancel"));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    // Only IndividualRB is connected: choosing JoinedRB unchecks it, so toggled fires for either
    // choice.
    connect(IndividualRB, &QRadioButton::toggled, this, [this] { MCoptionsClick(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    auto *v = new QVBoxLayout(page);
    v->addWidget(MCoptions);
    v->addWidget(IndSize);
    v->addWidget(commentGroup);
    v->addWidget(BurnTracksCB);
    v->addLayout(buttons);
    return page;
}

QWidget *TComForm::buildJoinedPage() {
    auto *page = new QWidget;
    page->setObjectName("Page1");
    RGorient = named(new QGroupBox(QStringLiteral("Orientation")), "RGorient",
                     QStringLiteral("Orientation"));
    HorizontalRB = named(new QRadioButton(QStringLiteral("Horizontal")), "HorizontalRB",
                         QStringLiteral("Horizontal"));
    VerticalRB = named(new QRadioButton(QStringLiteral("Vertical")), "VerticalRB",
                       QStringLiteral("Vertical"));
    HorizontalRB->setChecked(true);
    auto *orient = new QVBoxLayout(RGorient);
    orient->addWidget(HorizontalRB);
    orient->addWidget(VerticalRB);

    RGFiles = named(new QListWidget, "RGFiles", QStringLiteral("Cameras to join"));
    ComRedW = sizeField("ComRedW", QStringLiteral("Width"));
    ComRedH = sizeField("ComRedH", QStringLiteral("Height"));
    ComRedCB = named(new QCheckBox(QStringLiteral("Keep Aspect Ratio")), "ComRedCB",
                     QStringLiteral("Keep Aspect Ratio"));
    ComRedCB->setChecked(true);

    BitBtn1 = button("BitBtn1", QStringLiteral("OK"));
    BitBtn2 = button("BitBtn2", QStringLiteral("Cancel"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(RGorient);
    top->addWidget(RGFiles, 1);
    top->addWidget(sizeGroup("ComSize", ComRedW, ComRedH, ComRedCB));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *v = new QVBoxLayout(page);
    v->addLayout(top);
    v->addLayout(buttons);
    return page;
}

void TComForm::AddCamera(const QString &name, const QSize &picture) {
    auto *item = new QListWidgetItem(name, RGFiles);
    // Items start unticked; the joined page's OK needs exactly two of them ticked.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    reference_ = picture;
    const QString w = QString::number(picture.width()), h = QString::number(picture.height());
    IndRedW->setText(w);
    ComRedW->setText(w);
    IndRedH->setText(h);
    ComRedH->setText(h);
}

void TComForm::MCoptionsClick() {
    IndSize->setEnabled(IndividualRB->isChecked());
}

void TComForm::BitBtn3Click() {
    // isEnabled is also false while the MCoptions group is disabled, so a single camera row always
    // takes the individual path.
    if (JoinedRB->isChecked() && JoinedRB->isEnabled()) {
        // Once its layouts are set, RGFiles's parent is the joined page, so this switches to that
        // page without a stored index.
        Pages->setCurrentIndex(Pages->indexOf(RGFiles->parentWidget()));
        resize(width(), kJoinedPageHeight);
        return;
    }
    joined_ = false;
    accept();
}

void TComForm::BitBtn1Click() {
    QStringList ticked;
    // Ticked names are taken in list order, so first_ is the upper of the two, whatever order they
    // were ticked in.
    for (int i = 0; i < RGFiles->count(); ++i)
        if (RGFiles->item(i)->checkState() == Qt::Checked)
            ticked << RGFiles->item(i)->text();
    // Any count other than two keeps the dialog open after the message.
    if (ticked.size() != 2) {
        platform::ShowInformation(QStringLiteral("Please select 2 to combine"), this);
        return;
    }
    first_ = ticked[0];
    second_ = ticked[1];
    joined_ = true;
    accept();
}

void TComForm::SizeFieldDone(QLineEdit *field) {
    const QString error = SizeFieldError(field->text());
    if (!error.isEmpty()) {
        // The bad text is cleared first, so Options falls back to the reference side for this
        // field.
        field->clear();
        platform::ShowError(error, this);
        return;
    }
    const auto value = SizeFieldValue(field->text());
    // Text without a value changes neither this field nor its partner.
    if (!value)
        return;
    // Writes the value back in its plain number form.
    field->setText(QString::number(*value));
    const bool individual = field == IndRedW || field == IndRedH;
    const QCheckBox *keep = individual ? IndRedKeep : ComRedCB;
    if (!keep->isChecked())
        return;
    const bool isWidth = field == IndRedW || field == ComRedW;
    QLineEdit *other = individual ? (isWidth ? IndRedH : IndRedW) : (isWidth ? ComRedH : ComRedW);
    // These are the reference sides matching the edited field and its partner; for a width edit,
    // the reference width and the reference height.
    const int side = isWidth ? reference_.width() : reference_.height();
    const int otherSide = isWidth ? reference_.height() : reference_.width();
    // reference_ stays QSize's default of -1 x -1 until AddCamera runs, so before then, or for a
    // zero side, no partner is computed; the result is kept within 1..kLargestSaveSide.
    if (side > 0)
        other->setText(QString::number(
            std::clamp(KeptAspectSide(otherSide, *value, side), 1, kLargestSaveSide)));
}

SaveOptions TComForm::Options() const {
    SaveOptions o;
    o.joined = joined_;
    o.reference = reference_;
    // Only the size fields of the page that closed the dialog count.
    const QLineEdit *w = joined_ ? ComRedW : IndRedW;
    const QLineEdit *h = joined_ ? ComRedH : IndRedH;
    o.output = QSize(fieldOr(w, reference_.width()), fieldOr(h, reference_.height()));
    o.orientation = VerticalRB->isChecked() ? 1 : 0;
    o.first = first_;
    o.second = second_;
    // The comment and burnTracks come from the first page even for a joined save.
    o.comment = CommentEdit->text();
    o.burnTracks = BurnTracksCB->isChecked();
    return o;
}

}  // namespace saveout
