// Helpers shared by the console's tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FileSupport.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"

// Texts in failure output as text, not as arrays of characters.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// Records every message box while alive and answers it with `answer`
// (confirmations) or OK.
class MessageRecorder {
  public:
    explicit MessageRecorder(platform::MessageAnswer answer = platform::MessageAnswer::Yes)
        : answer_(answer) {
        platform::SetMessageResponder([this](const platform::MessageRequest &r) {
            boxes.emplace_back(r.kind, r.text);
            icons.push_back(r.icon);
            switch (r.kind) {
                case platform::MessageKind::Confirmation:
                case platform::MessageKind::ConfirmationWithCancel:
                    return answer_;
                case platform::MessageKind::OkCancel:
                    return answer_ == platform::MessageAnswer::Yes
                               ? platform::MessageAnswer::Ok
                               : platform::MessageAnswer::Cancel;
                default:
                    return platform::MessageAnswer::Ok;
            }
        });
    }
    ~MessageRecorder() { platform::SetMessageResponder({}); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    std::vector<QString> texts() const {
        std::vector<QString> out;
        for (const auto &b : boxes)
            out.push_back(b.second);
        return out;
    }
    // Every text in one line, for failure output.
    std::string joined() const {
        QStringList all;
        for (const auto &b : boxes)
            all << b.second;
        return all.join(QStringLiteral(" | ")).toStdString();
    }

    std::vector<std::pair<platform::MessageKind, QString>> boxes;
    std::vector<platform::MessageIcon> icons;  // one per box

  private:
    platform::MessageAnswer answer_;
};

// Pauses scaled to nothing while alive.
class NoPauses {
  public:
    NoPauses() : old_(platform::PauseScale()) { platform::SetPauseScale(0); }
    ~NoPauses() { platform::SetPauseScale(old_); }

  private:
    double old_;
};

}  // namespace testsupport
