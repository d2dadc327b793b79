/*
 * Builds the names a save gives its files, as plain string functions with no shared state. These
 * cover image extensions, signed zero-padded sequence names and companion names made by replacing
 * the last four characters. The file also cleans the text of the chooser's frame-range fields.
 */
#include "SaveNames.h"

#include <algorithm>
#include <cstdlib>

namespace saveout {

QString ImageExtension(ImageType type) {
    switch (type) {
        case ImageType::Bmp:
            return QStringLiteral(".bmp");
        case ImageType::Tif:
            return QStringLiteral(".tif");
        case ImageType::Jpg:
            return QStringLiteral(".jpg");
    }
    return {};
}

// The digit count comes from the span, not the largest frame: for 95..105 the span 10 gives 2
// digits. Frame 105 still prints as "105", because padding never shortens a number.
int SequenceDigitCount(std::int32_t first, std::int32_t last) {
    // 64 bits: the span of two 32-bit frame numbers does not fit in 32.
    return static_cast<int>(QString::number(std::int64_t{last} - first).size());
}

QString SequenceName(const QString &base, std::int32_t frame, int digits) {
    // The magnitude is taken in 64 bits, so the smallest 32-bit frame number still has a positive
    // magnitude that fits.
    const std::int64_t magnitude = std::llabs(std::int64_t{frame});
    // A negative digit count is treated as 0, so no padding is added.
    QString text = QString::number(magnitude).rightJustified(std::max(digits, 0), u'0');
    if (frame < 0)
        text.prepend(u'-');
    return base + text;
}

QString NameWithoutExtension(const QString &typed) {
    // Clamping at 0 makes a dotted name shorter than four characters empty ("a.b" gives ""),
    // rather than leaving it whole.
    return typed.contains(u'.') ? typed.left(std::max<qsizetype>(typed.size() - 4, 0)) : typed;
}

QString InfoTextPathFor(const QString &aviPath) {
    return aviPath.left(std::max<qsizetype>(aviPath.size() - 4, 0)) + QStringLiteral(".txt");
}

QString HeaderPathFor(const QString &binPath) {
    return binPath.left(std::max<qsizetype>(binPath.size() - 4, 0)) + QStringLiteral(".HDC");
}

QString RangeFieldText(const QString &typed, std::int32_t minimum, std::int32_t maximum) {
    // Everything from the first "." is dropped first, so "12.5" is read as "12".
    QString text = typed.left(typed.indexOf(u'.') < 0 ? typed.size() : typed.indexOf(u'.'));
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The check on 128 keeps only ASCII digits, because isDigit also accepts digits of other
        // scripts.
        if (c.isDigit() && c.unicode() < 128)
            kept += c;
        else if (c == u'-' && kept.isEmpty() && i == 0)
            kept += c;
    }
    if (kept.isEmpty() || kept == QStringLiteral("-"))
        return kept;
    const bool negative = kept.startsWith(u'-');
    bool ok = false;
    const qlonglong value = kept.toLongLong(&ok);
    // Too many digits for any number: as far out as the field goes.
    const qlonglong number = ok ? value : (negative ? qlonglong{minimum} : qlonglong{maximum});
    // std::max keeps the clamp valid when maximum is below minimum, and the result is then
    // minimum. For example, "x9999" with 0..500 gives "500".
    return QString::number(std::clamp<qlonglong>(number, minimum, std::max(minimum, maximum)));
}

}  // namespace saveout
