/*
 * Builds the main window's playback widgets and stores each one in its pointer in MainWindowParts,
 * where the rest of the window finds them by those names. BuildPlaybackControls first builds the
 * play strip: six picture buttons, the play-state picture, the slider host Cadra1, the rate spin
 * box and the Lock check, in one row. It then fills the first two lines of the
 * recorded-information group with the mark buttons and fields, the current frame and time, the
 * file size and, when it exists, the record time. form.BottomPanel and form.RecordedInfoGB must
 * already be set. RecTimeEdit is not created here; it is only placed if some other code made it
 * first.
 */
#include "PlaybackControls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "PlayRateSpin.h"
#include "PlaybackArithmetic.h"
#include "PlaybackPictures.h"
#include "window/ControlLines.h"
#include "window/MainWindowParts.h"

namespace playback {

namespace {

// The rate the spin box starts at. The spin box's range is 0 to kMaxRate, so a rate of 0 can be
// chosen.
constexpr int kStartRate = 5;
constexpr int kMaxRate = 10000;

// A picture button whose hint is also its accessible name.
QToolButton *pictureButton(const char *name, PlayButtonPicture picture, const QString &hint) {
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(PlayButtonIcon(picture));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // With auto-raise off, the button's frame is drawn all the time, not only on hover.
    b->setAutoRaise(false);
    return b;
}

// A frame number field: as wide as a negative frame number of 7 digits.
QLineEdit *field(const char *name, const QString &accessible, bool readOnly) {
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(accessible);
    e->setReadOnly(readOnly);
    // The width fits the text "-0000000" plus 10 pixels of margin. Setting the minimum and maximum
    // to the same value fixes the field at that width, so layouts never stretch or squeeze it.
    const int width = e->fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 10;
    e->setMinimumWidth(width);
    e->setMaximumWidth(width);
    return e;
}

// The buddy ties the caption to the control it names, so the label and the control belong
// together.
QLabel *caption(const QString &text, QWidget *buddy = nullptr) {
    auto *l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QWidget *buildPlayStrip(window::MainWindowParts &form) {
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("PlayStrip"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    form.RewindBtn =
        pictureButton("RewindBtn", PlayButtonPicture::Rewind, QStringLiteral("Rewind"));
    form.StepBBut =
        pictureButton("StepBBut", PlayButtonPicture::StepBack, QStringLiteral("Step Backwards"));
    form.PlayBackBut =
        pictureButton("PlayBackBut", PlayButtonPicture::PlayBack, QStringLiteral("Play Backwards"));
    form.PlayBut = pictureButton("PlayBut", PlayButtonPicture::Play, QStringLiteral("Play"));
    form.StepFBut =
        pictureButton("StepFBut", PlayButtonPicture::StepForward, QStringLiteral("Step Forwards"));
    form.EndBut = pictureButton("EndBut", PlayButtonPicture::End, QStringLiteral("To End"));
    for (QToolButton *b : {form.RewindBtn, form.StepBBut, form.PlayBackBut, form.PlayBut,
                           form.StepFBut, form.EndBut}) {
        // All six buttons start disabled. The row is built in the order the buttons appear on
        // screen, from Rewind to End.
        b->setEnabled(false);  // enabled once a recording is shown
        row->addWidget(b);
    }

    form.playimage = new QLabel;
    form.playimage->setObjectName(QStringLiteral("playimage"));
    form.playimage->setAccessibleName(QStringLiteral("Play state"));
    form.playimage->setPixmap(PlayIndicatorPicture(PlayIndicator::NoPlay));
    // The indicator's name is kept in the "picture" property next to its pixmap. Both start at
    // NoPlay, so any later change to the picture has to update both to keep them matching.
    form.playimage->setProperty("picture", PlayIndicatorName(PlayIndicator::NoPlay));
    row->addWidget(form.playimage);

    form.Cadra1 = new SliderHost;
    form.Cadra1->setObjectName(QStringLiteral("Cadra1"));
    form.Cadra1->setAccessibleName(QStringLiteral("Frame slider"));
    form.Cadra1->setMinimumHeight(40);
    // An empty layout with no margins, so a widget added to the host later fills it edge to edge.
    auto *sliderLayout = new QVBoxLayout(form.Cadra1);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the slider host all the spare width of the row. The other widgets
    // stay at their own sizes.
    row->addWidget(form.Cadra1, 1);

    form.Playratespin = new PlayRateSpin;
    form.Playratespin->setObjectName(QStringLiteral("Playratespin"));
    form.Playratespin->setAccessibleName(QStringLiteral("Play Rate"));
    form.Playratespin->setToolTip(
        QStringLiteral("Play Rate (frames per second): the arrows step it, or type a rate"));
    form.Playratespin->setRange(0, kMaxRate);
    form.Playratespin->setValue(kStartRate);
    row->addWidget(caption(QStringLiteral("Rate"), form.Playratespin));
    row->addWidget(form.Playratespin);

    form.SkipFramesCheck = new QCheckBox(QStringLiteral("Lock"));
    form.SkipFramesCheck->setObjectName(QStringLiteral("SkipFramesCheck"));
    form.SkipFramesCheck->setAccessibleName(QStringLiteral("Lock"));
    form.SkipFramesCheck->setToolTip(QStringLiteral("Skip frames to keep the play rate"));
    row->addWidget(form.SkipFramesCheck);
    return strip;
}

// Two lines: the marks, the current frame and its time; then the file size
// and the record time. Each field has its caption before it and its unit
// after it.
void buildRecordedInformation(window::MainWindowParts &form) {
    auto *marks = new QWidget;
    marks->setObjectName(QStringLiteral("MarkPanel"));
    auto *markRow = new QHBoxLayout(marks);
    markRow->setContentsMargins(0, 0, 0, 0);
    markRow->setSpacing(2);
    form.Markinbut =
        pictureButton("Markinbut", PlayButtonPicture::MarkIn, QStringLiteral("Mark In"));
    form.MarkinEdit = field("MarkinEdit", QStringLiteral("Mark In frame"), false);
    form.Markoutbut =
        pictureButton("Markoutbut", PlayButtonPicture::MarkOut, QStringLiteral("Mark Out"));
    form.Markoutedit = field("Markoutedit", QStringLiteral("Mark Out frame"), false);
    // Both mark fields start with the no-mark text, not a frame number.
    for (QLineEdit *e : {form.MarkinEdit, form.Markoutedit})
        e->setText(kNoMarkText);
    markRow->addWidget(form.Markinbut);
    markRow->addWidget(form.MarkinEdit);
    markRow->addSpacing(4);
    markRow->addWidget(form.Markoutbut);
    markRow->addWidget(form.Markoutedit);

    form.CurrentFrameEdit = field("CurrentFrameEdit", QStringLiteral("Current Frame"), true);
    form.CurrentFrameEdit->setText(CurrentFrameText(0));
    form.CurMSEdit = field("CurMSEdit", QStringLiteral("Current Time (msec)"), true);
    form.FileSizeEdit = field("FileSizeEdit", QStringLiteral("Est. Uncompressed File Size"), true);
    // Each field gets 6 pixels of space before it, then its caption, which is linked to the field,
    // then the field itself. A unit label follows only when the unit text is not empty.
    auto addField = [](QBoxLayout *line, const QString &text, QWidget *w, const QString &unit) {
        line->addSpacing(6);
        line->addWidget(caption(text, w));
        line->addWidget(w);
        if (!unit.isEmpty())
            line->addWidget(new QLabel(unit));
    };
    QBoxLayout *first = window::GroupLine(form.RecordedInfoGB, 0);
    first->addWidget(marks);
    addField(first, QStringLiteral("Current Frame"), form.CurrentFrameEdit, QString());
    addField(first, QStringLiteral("Time"), form.CurMSEdit, QStringLiteral("msec"));
    first->addStretch();
    QBoxLayout *second = window::GroupLine(form.RecordedInfoGB, 1);
    addField(second, QStringLiteral("Est. Uncompressed File Size"), form.FileSizeEdit,
             QStringLiteral("Mb"));
    // RecTimeEdit may be null. When it exists, it takes FileSizeEdit's fixed width so the two
    // fields on the second line line up.
    if (form.RecTimeEdit) {
        form.RecTimeEdit->setMinimumWidth(form.FileSizeEdit->minimumWidth());
        form.RecTimeEdit->setMaximumWidth(form.FileSizeEdit->maximumWidth());
        addField(second, QStringLiteral("Available Record Time"), form.RecTimeEdit,
                 QStringLiteral("sec"));
    }
    second->addStretch();
}

}  // namespace

void BuildPlaybackControls(window::MainWindowParts &form) {
    // The strip is built and placed only when the bottom panel's layout is a box layout. In that
    // case it goes in at index 0, ahead of anything already in the panel. Otherwise the strip's
    // pointers in the form are left as they were.
    if (auto *bottom = qobject_cast<QBoxLayout *>(form.BottomPanel->layout()))
        bottom->insertWidget(0, buildPlayStrip(form));
    buildRecordedInformation(form);
}

}  // namespace playback
