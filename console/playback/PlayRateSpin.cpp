/*
 * A QSpinBox whose text is judged by TypedPlayRate against the box's own maximum; keyboard
 * tracking is off.
 */
#include "PlayRateSpin.h"

#include <QLineEdit>

#include "PlaybackArithmetic.h"

namespace playback {

PlayRateSpin::PlayRateSpin(QWidget *parent) : QSpinBox(parent) {
    setKeyboardTracking(false);
}

bool PlayRateSpin::TakesText(const QString &typed) const {
    if (typed.isEmpty() || !lineEdit() || lineEdit()->isReadOnly())
        return false;
    for (QChar c : typed)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Blank text is Intermediate, so the box can be cleared and typed anew; text that TypedPlayRate
// rejects is Invalid and cannot be entered.
QValidator::State PlayRateSpin::validate(QString &text, int &) const {
    if (text.trimmed().isEmpty())
        return QValidator::Intermediate;
    return TypedPlayRate(text, maximum()) ? QValidator::Acceptable : QValidator::Invalid;
}

int PlayRateSpin::valueFromText(const QString &text) const {
    // Text that cannot be read keeps the current value.
    return TypedPlayRate(text, maximum()).value_or(value());
}

}  // namespace playback
