// Modal message boxes of the kinds the console uses, with a seam for tests:
// an installed responder records and answers every box instead of showing
// it, so no test ever blocks on a dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The buttons of a box: OK; Yes/No; Yes/No/Cancel; OK/Cancel.
enum class MessageKind { Error, Information, Confirmation, ConfirmationWithCancel, OkCancel };

enum class MessageIcon { None, Information, Warning, Error, Question };

// Answer codes (QMessageBox::StandardButton values).
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    MessageKind kind;
    MessageIcon icon;
    QString text;
};

using MessageResponder = std::function<MessageAnswer(const MessageRequest &)>;

// Installs a responder (empty function: show real boxes again); returns the
// one it replaces, so a seam installed for a while can put it back.
MessageResponder SetMessageResponder(MessageResponder responder);

// The title of every box: the application title (empty: "Tarvo").
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();

// Error icon, OK.
void ShowError(const QString &text, QWidget *parent = nullptr);
// Information icon, OK.
void ShowInformation(const QString &text, QWidget *parent = nullptr);
// Yes/No with the given icon; true for Yes.
bool Confirm(const QString &text, QWidget *parent = nullptr,
             MessageIcon icon = MessageIcon::Question);
// Yes/No/Cancel with the given icon.
MessageAnswer ConfirmCancel(const QString &text, QWidget *parent = nullptr,
                            MessageIcon icon = MessageIcon::Question);
// OK/Cancel with the given icon; true for OK.
bool ConfirmOk(const QString &text, QWidget *parent = nullptr,
               MessageIcon icon = MessageIcon::Error);

}  // namespace platform
