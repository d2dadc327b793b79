/*
 * Shows modal message boxes, or routes them to a replaceable responder. The responder and the
 * application title live in function-local statics. Every public call goes through show(), which
 * passes the request to the responder when one is installed; otherwise it builds a QMessageBox
 * from the icon, the buttons of the kind and the title, runs it and maps the clicked button to a
 * MessageAnswer. Confirm and ConfirmOk reduce that answer to a bool.
 */
#include "MessageBox.h"

#include <QMessageBox>
#include <utility>

namespace platform {

namespace {

MessageResponder &responder() {
    // Built on first use and empty until SetMessageResponder installs one.
    static MessageResponder r;
    return r;
}

QString &applicationTitle() {
    static QString title;
    return title;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    // MessageIcon::None falls through to a box without an icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Confirmation:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageKind::ConfirmationWithCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageKind::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageKind::Error:
        case MessageKind::Information:
            break;
    }
    // Error and Information boxes get a single OK button.
    return QMessageBox::Ok;
}

MessageAnswer fromButton(int b) {
    switch (b) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        // Any code other than Yes, No or Cancel is reported as Ok.
        default:
            return MessageAnswer::Ok;
    }
}

MessageAnswer show(MessageKind kind, MessageIcon icon, const QString &text, QWidget *parent) {
    // With a responder set no dialog appears and parent is not used; its answer is returned as is,
    // so a responder giving Cancel to a Yes/No box makes Confirm return false.
    if (responder())
        return responder()({kind, icon, text});
    QMessageBox box(qtIcon(icon), ApplicationTitle(), text, buttonsOf(kind), parent);
    return fromButton(box.exec());
}

}  // namespace

MessageResponder SetMessageResponder(MessageResponder r) {
    // Returning the previous responder lets a caller put it back after a temporary seam.
    return std::exchange(responder(), std::move(r));
}

void SetApplicationTitle(const QString &title) {
    applicationTitle() = title;
}

QString ApplicationTitle() {
    // An empty title falls back to the built-in name, so a box never has a blank caption.
    return applicationTitle().isEmpty() ? QStringLiteral("Tarvo") : applicationTitle();
}

void ShowError(const QString &text, QWidget *parent) {
    show(MessageKind::Error, MessageIcon::Error, text, parent);
}

void ShowInformation(const QString &text, QWidget *parent) {
    show(MessageKind::Information, MessageIcon::Information, text, parent);
}

bool Confirm(const QString &text, QWidget *parent, MessageIcon icon) {
    // Only Yes counts as confirmation; any other answer gives false.
    return show(MessageKind::Confirmation, icon, text, parent) == MessageAnswer::Yes;
}

MessageAnswer ConfirmCancel(const QString &text, QWidget *parent, MessageIcon icon) {
    return show(MessageKind::ConfirmationWithCancel, icon, text, parent);
}

bool ConfirmOk(const QString &text, QWidget *parent, MessageIcon icon) {
    // Only Ok gives true.
    return show(MessageKind::OkCancel, icon, text, parent) == MessageAnswer::Ok;
}

}  // namespace platform
