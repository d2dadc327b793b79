// Modal message boxes of the three kinds the console uses, with a seam for
// tests: an installed responder records and answers every box instead of
// showing it, so no test ever blocks on a dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

enum class MessageKind { Error, Information, Confirmation, Warning };

// Answer codes (QMessageBox::StandardButton values).
enum class MessageAnswer { Ok, Yes, No, Cancel };

using MessageResponder = std::function<MessageAnswer(MessageKind, const QString &text)>;

// Installs a responder (empty function: show real boxes again).
void SetMessageResponder(MessageResponder responder);

// Error icon, OK.
void ShowError(const QString &text, QWidget *parent = nullptr);
// Information icon, OK.
void ShowInformation(const QString &text, QWidget *parent = nullptr);
// Warning icon, OK.
void ShowWarning(const QString &text, QWidget *parent = nullptr);
// Question, Yes/No; true for Yes.
bool Confirm(const QString &text, QWidget *parent = nullptr);
// Question with Yes/No/Cancel.
MessageAnswer ConfirmCancel(const QString &text, QWidget *parent = nullptr);

}  // namespace platform
