// The compressor-choice dialog: the compressors this machine has (from the
// video layer's list) and the compression quality, editing one
// compression-options entry.
#pragma once

#include <QDialog>

#include "platform/AviTypes.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace saveout {

class TCompressorChoice : public QDialog {
    Q_OBJECT
  public:
    // Starts with the options' compressor (uncompressed frames when this
    // machine has none for its handler) and quality.
    explicit TCompressorChoice(const platform::AviCompressOptions &options,
                               QWidget *parent = nullptr);

    // The options entry with the chosen handler and quality (0-10000).
    platform::AviCompressOptions chosen() const;

    QComboBox *CompressorCombo = nullptr;
    QLabel *CompressorDetails = nullptr;
    QSlider *QualitySlider = nullptr;
    QSpinBox *QualitySpin = nullptr;

  private:
    void CompressorComboChange(int index);

    platform::AviCompressOptions options_;
    int startQuality_ = 0;
};

// Shows the dialog for options, owned by owner; when the operator confirms,
// the options take the chosen handler and quality and the result is true.
// `about` names the camera the choice is for in the dialog's title.
bool ChooseCompressor(QWidget *owner, platform::AviCompressOptions &options,
                      const QString &about = {});

}  // namespace saveout
