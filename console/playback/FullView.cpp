/*
 * Builds the full-screen window around one fitted ImageView that fills a layout with no margins.
 * Its key presses are turned into hiding, an optional save callback and forwarding to the main
 * window.
 */
#include "FullView.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/ImageView.h"

namespace playback {

TFullScreenForm::TFullScreenForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("FullScreenForm");
    setWindowTitle(tr("Tarvo Full Screen"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    Fullscreen = new platform::ImageView(this);
    Fullscreen->setObjectName("Fullscreen");
    Fullscreen->setAccessibleName(QStringLiteral("Full screen image"));
    Fullscreen->setFit(true);
    Fullscreen->setFrameShape(QFrame::NoFrame);
    // NoFocus keeps the key presses on the window itself, where keyPressEvent handles them.
    Fullscreen->setFocusPolicy(Qt::NoFocus);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Fullscreen);
    setWindowState(Qt::WindowMaximized);
}

void TFullScreenForm::keyPressEvent(QKeyEvent *e) {
    // The keypad flag is ignored; Alt combined with Shift or Ctrl does not match.
    const bool altOnly =
        (e->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::AltModifier;
    if (e->key() == Qt::Key_Escape) {
        hide();
        emit hidden();
    } else if (altOnly && e->key() == Qt::Key_S) {
        hide();
        emit hidden();
        if (saveAs)
            saveAs();
    }
    // Runs for every key, Escape and Alt+S included, after the window has already been hidden.
    if (forwardKey)
        forwardKey(e);
}

}  // namespace playback
