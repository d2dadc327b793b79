/*
 * Empty accessible name, caption as description, and the optional caption label as buddy.
 */
#include "ValueLabel.h"

#include <QLabel>

namespace platform {

void MarkValueLabel(QLabel *value, const QString &caption, QLabel *captionLabel) {
    value->setAccessibleName(QString());
    value->setAccessibleDescription(caption);
    if (captionLabel)
        captionLabel->setBuddy(value);
}

}  // namespace platform
