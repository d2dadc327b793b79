/*
 * Builds the about dialog. It shows a black panel with a painted logo and the version, build and
 * credit labels, and below it a row with two web-link buttons and OK. Every child widget is kept
 * out of the focus chain, so each key press reaches the dialog's keyPressEvent. That handler feeds
 * the typed characters to the service code recogniser. A complete code shows a message and turns
 * on the super-user mode in the shared state. SetBuild fills the build label after construction.
 */
#include "About.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "state/Globals.h"

namespace playback {

namespace {

// A simple drawn logo: a lens ring with the product name.
QPixmap logo() {
    // The logo is painted anew on each call: two concentric rings on a 96 x 96 black square.
    QPixmap pm(96, 96);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 160, 255), 6));
    p.drawEllipse(QRectF(10, 10, 76, 76));
    p.setPen(QPen(QColor(255, 200, 0), 3));
    p.drawEllipse(QRectF(30, 30, 36, 36));
    return pm;
}

QPushButton *linkButton(const QString &caption, const QString &url, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setAccessibleName(caption);
    // The URL is captured by value, so the lambda stays valid after the caller's string is gone.
    QObject::connect(b, &QPushButton::clicked, [url] { QDesktopServices::openUrl(QUrl(url)); });
    return b;
}

}  // namespace

TAboutform::TAboutform(QWidget *parent) : QDialog(parent) {
    setObjectName("Aboutform");
    setWindowTitle(tr("About Tarvo"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto *panel = new QWidget(this);
    panel->setObjectName("AboutPanel");
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(pal);
    auto *pv = new QVBoxLayout(panel);
    auto *logoLabel = new QLabel(panel);
    logoLabel->setObjectName("Logo");
    logoLabel->setPixmap(logo());
    logoLabel->setAlignment(Qt::AlignCenter);
    VersionLabel = new QLabel(tr("Tarvo Camera Control, Version 1"), panel);
    VersionLabel->setObjectName("VersionLabel");
    BuildLabel = new QLabel(panel);
    BuildLabel->setObjectName("BuildLabel");
    CreditLabel = new QLabel(QStringLiteral("Imaging assisted by ") + QStringLiteral("Qt ") +
                                 QString::fromLatin1(qVersion()),
                             panel);
    CreditLabel->setObjectName("CreditLabel");
    for (auto *l : {logoLabel, VersionLabel, BuildLabel, CreditLabel})
        pv->addWidget(l);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("OKButton");
    ok->setAccessibleName(tr("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(
        linkButton(tr("Quen Website"), QStringLiteral("https://quen.example"), this));
    buttons->addWidget(
        linkButton(tr("Developer Website"), QStringLiteral("https://tarvo.example"), this));
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *v = new QVBoxLayout(this);
    v->addWidget(panel);
    v->addLayout(buttons);
    // Every typed character reaches the window first for the service code.
    for (auto *child : findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);
    ok->setFocusPolicy(Qt::NoFocus);
}

void TAboutform::SetBuild(const QString &version) {
    BuildLabel->setText(QStringLiteral("Build : ") + version);
}

void TAboutform::keyPressEvent(QKeyEvent *e) {
    const QString text = e->text();
    if (!text.isEmpty()) {
        for (QChar c : text) {
            // Characters are fed one at a time, so a code typed over several key presses is still
            // recognised; clearing after a match makes the next match need the whole code again.
            if (code_.feed(c)) {
                code_.clear();
                platform::ShowInformation(QStringLiteral("!!!!!!Rebvn Jqjw!!!!!!"), this);
                state::State().SuperUserMode = true;
            }
        }
    }
    // The base handler still runs, so Enter and Escape keep their usual dialog behaviour.
    QDialog::keyPressEvent(e);
}

}  // namespace playback
