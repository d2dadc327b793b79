// The two ways the operator picks the AVI codec: the Save dialog's
// Settings button (ChooseCodec, remembered as CodecFCC, CodecQual and
// CodecName and made active) and the automatic download's check
// (ProbeCodec, which changes only the active Handler and Quality). Both
// show the compressor-choice dialog over a throw-away file in the
// temporary folder, which they delete again.
#pragma once

#include <QString>

class QWidget;

namespace saveout {

// What the Save dialog shows in its CompName and CompQuality fields.
struct CodecDisplay {
    QString name;     // CodecName
    QString quality;  // CodecQual div 100
};

// The codec fields for the current settings.
CodecDisplay CurrentCodecDisplay();

// Shows the compressor-choice dialog for the remembered codec. When the
// operator confirms, CodecFCC and Handler take the chosen handler, CodecQual
// and Quality the chosen quality, and CodecName "Full Frames
// (Uncompressed)" for 'DIB ' or else the compressor's short name (its
// FourCC as text when the compressor is unknown). Returns the fields to
// show either way.
CodecDisplay ChooseCodec(QWidget *owner = nullptr);

// Shows the dialog for the active Handler and Quality and, when confirmed,
// tries the chosen compressor on a 1280 x 1024 stream and makes it active
// (Handler, Quality): true. Cancelled: false, nothing changed.
bool ProbeCodec(QWidget *owner = nullptr, const QString &about = {});

}  // namespace saveout
