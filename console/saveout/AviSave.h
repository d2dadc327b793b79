// Opening and closing the AVI of one save: the stream header and options
// entry a save uses, the open steps with their messages, and the end of
// the save, which keeps the file only when every frame reached the disk.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/AviSaveContext.h"

class QWidget;

namespace saveout {

enum class AviSaveKind {
    SingleCamera,  // one camera's frames
    Combined,      // two cameras joined into one frame
};

struct AviSaveRequest {
    AviSaveKind kind = AviSaveKind::SingleCamera;
    QString path;
    QSize frameSize;  // the output size, already rounded (AviOutputSize)
    int first = 0;    // first and last frame number, inclusive
    int last = -1;
    bool eightBitMono = false;  // single camera: frames made 8-bit grey
    std::uint32_t handler = 0;  // the active Handler
    std::int32_t quality = 0;   // the active Quality
};

// 'vids' at 25 frames per second (scale 1, rate 25) whatever the recording
// rate; the length is the number of frames of first..last (0 when last <
// first); the handler is 'DIB ' for a single camera's 8-bit frames, else
// the request's; the quality is the request's for a single camera and 0
// for a combined save; buffer size width x height x 3.
platform::AviStreamInfo AviSaveStreamHeader(const AviSaveRequest &request);

// Type 'DIB ', the stream header's handler, the request's quality, flags
// AVICOMPRESSF_VALID; no key-frame interval, data rate or format block.
platform::AviCompressOptions AviSaveCompressOptions(const AviSaveRequest &request);

// Creates the file, the stream and the compressed stream of the request
// into context. A file that cannot be created leaves context.file empty
// with the reason, shown by CloseAviSave, and nothing more is tried. The
// other steps show their failure with ShowAviError ("Create", or for a
// combined save "create", and "Create Compressed :" which a combined save
// does not report) and do not stop the save: the first frame written then
// fails and the caller asks for another codec.
void OpenAviSave(platform::AviSaveContext &context, const AviSaveRequest &request);

enum class AviSaveEnd {
    Finish,   // the save ran to its end: keep the file if it is whole
    Discard,  // Cancel Save, or a restart with another codec: delete it
};

enum class AviSaveOutcome {
    Saved,      // the file is complete on disk
    Discarded,  // deleted as asked
    Failed,     // something failed on the way: the file was deleted and the operator told
};

// Releases the compressed stream, the stream and the file and frees the
// options entry. With Finish, a file that could not be created, or that any
// step failed on (format, a frame write, the disk filling while it is
// finished), is deleted and one error box names the file and the cause
// (no permission, disk full, folder missing, ...); only Saved means the
// AVI was written.
AviSaveOutcome CloseAviSave(platform::AviSaveContext &context, AviSaveEnd end,
                            QWidget *parent = nullptr);

}  // namespace saveout
