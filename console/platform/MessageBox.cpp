#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

MessageResponder &responder() {
    static MessageResponder r;
    return r;
}

QString title() {
    const QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QStringLiteral("Tarvo") : t;
}

MessageAnswer fromButton(int b) {
    switch (b) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            return MessageAnswer::Ok;
    }
}

MessageAnswer show(MessageKind kind, const QString &text, QWidget *parent) {
    if (responder())
        return responder()(kind, text);
    switch (kind) {
        case MessageKind::Error:
            QMessageBox::critical(parent, title(), text);
            return MessageAnswer::Ok;
        case MessageKind::Warning:
            QMessageBox::warning(parent, title(), text);
            return MessageAnswer::Ok;
        case MessageKind::Information:
            QMessageBox::information(parent, title(), text);
            return MessageAnswer::Ok;
        case MessageKind::Confirmation:
            break;
    }
    return fromButton(
        QMessageBox::question(parent, title(), text, QMessageBox::Yes | QMessageBox::No));
}

}  // namespace

void SetMessageResponder(MessageResponder r) {
    responder() = std::move(r);
}

void ShowError(const QString &text, QWidget *parent) {
    show(MessageKind::Error, text, parent);
}

void ShowInformation(const QString &text, QWidget *parent) {
    show(MessageKind::Information, text, parent);
}

void ShowWarning(const QString &text, QWidget *parent) {
    show(MessageKind::Warning, text, parent);
}

bool Confirm(const QString &text, QWidget *parent) {
    return show(MessageKind::Confirmation, text, parent) == MessageAnswer::Yes;
}

MessageAnswer ConfirmCancel(const QString &text, QWidget *parent) {
    if (responder())
        return responder()(MessageKind::Confirmation, text);
    return fromButton(QMessageBox::question(
        parent, title(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
}

}  // namespace platform
