// The "Save as type:" list of a file chooser: entries of a description and
// a mask, given as one text "description|mask|description|mask...", and
// which files a mask lets the list show.
#pragma once

#include <QString>
#include <vector>

namespace saveout {

struct FileFilter {
    QString description;
    QString mask;  // "*.AVI", "*.*"
};

// The entries of a filter text; blanks around a mask are dropped, and a
// description without a mask is left out.
std::vector<FileFilter> ParseFilterList(const QString &text);

// Whether the list shows a file under a mask: every file for "*.*", else
// the files whose extension equals the mask's, compared without case
// (*.BMP shows a.bmp but not a.bmpx).
bool MaskShows(const QString &mask, const QString &fileName);

// Whether files under a mask are videos, the one kind that is compressed
// (and rounded to a codec's sizes): "*.AVI" in any case, or "*.*" where
// the type is not known yet.
bool MaskTakesCompression(const QString &mask);

}  // namespace saveout
