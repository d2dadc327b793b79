/*
 * Builds a frameless, always-on-top splash window with white text on black: a bold title at twice
 * the default point size above a waiting line, both centred inside wide margins.
 */
#include "Splash.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shell {

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SplashForm");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto *title = new QLabel(tr("Tarvo Camera Control"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    auto *sub = new QLabel(tr("Starting, please wait..."), this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(40, 30, 40, 30);
    v->addWidget(title, 0, Qt::AlignCenter);
    v->addWidget(sub, 0, Qt::AlignCenter);
    // No size is set anywhere else, so the window takes the size its labels and margins need.
    adjustSize();
}

}  // namespace shell
