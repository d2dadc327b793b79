// Free space where recordings are saved, and the message that cancels the
// automatic download when there is too little.
#pragma once

#include <QString>
#include <optional>

namespace acquisition {

// Free space of the file system holding `path`, in whole MB (bytes div 1024
// div 1024). A folder not made yet counts with the nearest folder above it
// that exists. None when no such folder can be examined.
std::optional<long long> FreeMegabytes(const QString &path);

// The automatic download needs this much free space.
inline constexpr long long kDownloadMinimumMB = 100;
// The message that cancels the automatic download for lack of space.
QString LowDiskSpaceText(long long freeMB);

}  // namespace acquisition
