// The automatic download: after the last memory segment has been recorded,
// every camera's every segment is saved into a new "Session" folder under
// SavePath, as AVI, image sequences or one raw file per camera, with the
// settings of the Automatic Download Settings dialog.
#pragma once

#include <QDateTime>
#include <QString>

namespace window {
class MainWindowParts;
}

namespace saveout {

enum class DownloadResult {
    Done,       // every camera's every segment is on the disk
    Cancelled,  // Cancel Save ended it; what was not saved stays unsaved
    Failed,     // a folder or a file could not be made; the operator was told why
};

// Saves into SavePath/Session n/<camera row name>/: for AVI, TIFF, BMP,
// JPEG and TIFF stacks a "Segmemt n" folder per memory segment holding
// AutoFilename's frames AutoSF..AutoEF (a stack as AutoFilename ".tif"
// with its ".csv" and ".txt"); for BIN the camera's AutoFilename ".BIN" and
// ".HDC". Each segment saved whole is marked saved; a failure or Cancel
// Save ends the whole download and leaves the rest marked unsaved.
DownloadResult DownloadAllSegments(window::MainWindowParts &form);

// The AVI name with the date and time added: base + " " + "dd MMM yy" +
// " " + "hh mm" + ".AVI" ("shot 05 Mar 24 14 07.AVI").
QString DatedAviName(const QString &base, const QDateTime &when);

}  // namespace saveout
