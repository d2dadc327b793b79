// Labels that show a value rather than a caption ("Internal {Master}",
// "100%", a measured distance). Screen readers hear the value itself as the
// label's name, since Qt names a label without an accessible name by its
// text, and its caption as the description. A caption label shown beside it
// is tied to it as its label.
#pragma once

class QLabel;
class QString;

namespace platform {

void MarkValueLabel(QLabel *value, const QString &caption, QLabel *captionLabel = nullptr);

}  // namespace platform
