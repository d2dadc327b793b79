// Writes the user manual "Tarvo V1 User Manual.pdf" that the Help menu opens.
#pragma once

#include <QString>

namespace setup {

inline constexpr const char *kUserManualName = "Tarvo V1 User Manual.pdf";

// Renders the manual into a PDF file; false when the file cannot be written.
bool WriteUserManual(const QString &path);

}  // namespace setup
