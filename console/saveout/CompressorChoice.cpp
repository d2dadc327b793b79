/*
 * Builds a dialog that edits a copy of one compression-options entry: a combo lists this machine's
 * video encoders by FourCC, and a slider and spin box kept in step hold quality as a percent. The
 * constructor fills the widgets, selects the starting encoder and runs CompressorComboChange once
 * so the details and enabling match that start. CompressorComboChange updates them again on every
 * pick. chosen() turns the widgets back into an options entry. ChooseCompressor writes that entry
 * into the caller's options only when the dialog is accepted.
 */
#include "CompressorChoice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/DialogRunner.h"
#include "platform/FourCC.h"
#include "platform/ValueLabel.h"
#include "platform/VideoEncoders.h"

namespace saveout {

namespace {

// Each combo item carries its encoder's FourCC as data. Null when the index has no item or the
// FourCC is not in the encoder list.
const platform::VideoEncoderInfo *encoderAt(const QComboBox *combo, int index) {
    return platform::FindVideoEncoder(combo->itemData(index).toUInt());
}

}  // namespace

TCompressorChoice::TCompressorChoice(const platform::AviCompressOptions &options, QWidget *parent)
    : QDialog(parent), options_(options) {
    setObjectName("CompressorChoice");
    setWindowTitle(tr("Video Compression"));

    CompressorCombo = new QComboBox(this);
    CompressorCombo->setObjectName("CompressorCombo");
    CompressorCombo->setAccessibleName(tr("Compressor:"));
    for (const auto &encoder : platform::AvailableVideoEncoders())
        CompressorCombo->addItem(encoder.description, QVariant::fromValue(encoder.fourcc));

    CompressorDetails = new QLabel(this);
    CompressorDetails->setObjectName("CompressorDetails");
    // Heard by what it says of the chosen compressor.
    platform::MarkValueLabel(CompressorDetails, tr("Compressor details"));

    QualitySlider = new QSlider(Qt::Horizontal, this);
    QualitySlider->setObjectName("QualitySlider");
    QualitySlider->setAccessibleName(tr("Compression Quality:"));
    QualitySlider->setRange(0, 100);
    QualitySpin = new QSpinBox(this);
    QualitySpin->setObjectName("QualitySpin");
    QualitySpin->setAccessibleName(tr("Compression Quality:"));
    QualitySpin->setRange(0, 100);
    // Each control follows the other. The loop ends because setValue emits nothing when the value
    // is already equal.
    connect(QualitySlider, &QSlider::valueChanged, QualitySpin, &QSpinBox::setValue);
    connect(QualitySpin, &QSpinBox::valueChanged, QualitySlider, &QSlider::setValue);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *quality = new QHBoxLayout;
    quality->addWidget(QualitySlider, 1);
    quality->addWidget(QualitySpin);
    auto *form = new QFormLayout;
    form->addRow(tr("Compressor:"), CompressorCombo);
    form->addRow(QString(), CompressorDetails);
    form->addRow(tr("Compression Quality:"), quality);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Stored quality runs to platform::kMaxVideoQuality while the slider shows percents. An
    // out-of-range stored value falls back to the default.
    startQuality_ = options.dwQuality >= 0 && options.dwQuality <= platform::kMaxVideoQuality
                        ? options.dwQuality
                        : platform::kDefaultVideoQuality;
    // Integer division truncates: a stored 7550 shows as 75.
    QualitySlider->setValue(startQuality_ / 100);
    const platform::VideoEncoderInfo *start = platform::FindVideoEncoder(options.fccHandler);
    // Falls back to the first entry when the handler is unknown here or its FourCC is not in the
    // combo.
    const int index = start ? CompressorCombo->findData(QVariant::fromValue(start->fourcc)) : 0;
    CompressorCombo->setCurrentIndex(index < 0 ? 0 : index);
    // Connected only after the starting index is set. The next line therefore makes the one call
    // the start needs.
    connect(CompressorCombo, &QComboBox::currentIndexChanged, this,
            &TCompressorChoice::CompressorComboChange);
    CompressorComboChange(CompressorCombo->currentIndex());
}

void TCompressorChoice::CompressorComboChange(int index) {
    const platform::VideoEncoderInfo *encoder = encoderAt(CompressorCombo, index);
    // An item with no known encoder leaves the previous enabling and details as they were.
    if (!encoder)
        return;
    // Quality means something only to compressors that lose detail.
    const bool hasQuality = encoder->scale != platform::QualityScale::None;
    QualitySlider->setEnabled(hasQuality);
    QualitySpin->setEnabled(hasQuality);
    CompressorDetails->setText(
        tr("FourCC %1, %2")
            .arg(platform::FourCCText(encoder->fourcc),
                 encoder->lossless ? tr("lossless") : tr("lossy, quality chosen below")));
}

platform::AviCompressOptions TCompressorChoice::chosen() const {
    // Starts from the copy taken at construction, so every field the dialog does not show comes
    // back unchanged.
    platform::AviCompressOptions options = options_;
    if (const auto *encoder = encoderAt(CompressorCombo, CompressorCombo->currentIndex()))
        options.fccHandler = encoder->fourcc;
    // An untouched quality keeps its exact value rather than its percent.
    if (QualitySlider->value() != startQuality_ / 100)
        options.dwQuality = QualitySlider->value() * 100;
    else
        options.dwQuality = startQuality_;
    return options;
}

bool ChooseCompressor(QWidget *owner, platform::AviCompressOptions &options, const QString &about) {
    TCompressorChoice dialog(options, owner);
    // The title becomes, for example, "Video Compression - " followed by the camera text.
    if (!about.isEmpty())
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") + about);
    // On Cancel or close, options is left untouched.
    if (platform::RunDialog(dialog) != QDialog::Accepted)
        return false;
    options = dialog.chosen();
    return true;
}

}  // namespace saveout
