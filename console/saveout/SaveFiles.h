// Every file a save makes, worked out before it starts: what the overwrite
// question asks about, and what a save can report having written.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace saveout {

// The kinds of save, by the files they make.
enum class SaveKind {
    Avi,        // the video and its information text (also two cameras joined)
    Bmp,        // numbered images
    Tif,        // numbered images
    Jpg,        // numbered images
    Raw,        // the ".BIN" buffers and the ".HDC" header
    TiffStack,  // the stack, its frame table and its information text
};

// The files a save of frames first..last makes, in the order it makes them.
// name is as the savers take it: the file of an AVI, raw or stack save (its
// extension included), the base name of images. Images are base + signed,
// zero-padded frame number + ".bmp", ".tif" or ".jpg", none when first >
// last; an AVI and its text are made for any range; a stack of no frame
// makes no file; a raw save holds the whole memory, whatever the range.
QStringList FilesOfSave(SaveKind kind, const QString &name, std::int32_t first, std::int32_t last);

}  // namespace saveout
