// The automatic download: after the last memory segment has been recorded,
// every camera's every segment is saved into a new "Session" folder under
// SavePath, as AVI, image sequences or one raw file per camera, with the
// settings of the Automatic Download Settings dialog.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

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
// Save ends the whole download and leaves the rest marked unsaved. A segment
// holding no recording gets an empty folder and no files, and one message at
// the end names every such segment.
DownloadResult DownloadAllSegments(window::MainWindowParts &form);

// The message after a download that passed over segments holding no
// recording, each named as "<camera row> segment <n>".
QString UnrecordedSegmentsText(const QStringList &segments);

// The AVI name with the date and time added: base + " " + "dd MMM yy" +
// " " + "hh mm" + ".AVI" ("shot 05 Mar 24 14 07.AVI").
QString DatedAviName(const QString &base, const QDateTime &when);

}  // namespace saveout
