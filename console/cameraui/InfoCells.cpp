/*
 * Converts one byte into its four cell texts, and turns a typed text back into a byte or refuses
 * it.
 */
#include "InfoCells.h"

namespace cameraui {

InfoCellTexts CellTexts(int value) {
    const int byte = value & 0xFF;
    return {QString::number(byte),
            QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper(),
            QStringLiteral("%1").arg(byte, 8, 2, QLatin1Char('0')),
            QString(QChar(static_cast<char16_t>(byte)))};
}

std::optional<int> CellValue(InfoColumn column, const QString &text) {
    bool ok = false;
    long long value = 0;
    switch (column) {
        case InfoColumn::Dig:
            value = text.trimmed().toLongLong(&ok, 10);
            break;
        case InfoColumn::Hex:
            value = text.trimmed().toLongLong(&ok, 16);
            break;
        case InfoColumn::Bin:
            // Every "1" is a set bit, whatever else the text holds.
            ok = true;
            // Stopping as soon as the value passes 255 also keeps a long text from overflowing the
            // shift. Nine ones give 511 and are refused, while "1x1" gives 5.
            for (const QChar c : text.trimmed()) {
                value = value << 1 | (c == u'1' ? 1 : 0);
                if (value > 0xFF)
                    return std::nullopt;
            }
            break;
        case InfoColumn::Char: {
            // The character itself is the value: a blank stays a blank.
            ok = !text.isEmpty();
            // The text is not trimmed here, so a space gives 32. A character above code 255 is
            // refused.
            value = ok ? text.front().unicode() : 0;
            break;
        }
    }
    // Decimal or hex text that does not convert, such as "zz", gives 0 rather than a refusal. "-5"
    // and hex "1FF" are refused.
    if (!ok)
        return 0;
    if (value < 0 || value > 0xFF)
        return std::nullopt;
    return static_cast<int>(value);
}

QString CellOutOfRange(const QString &text) {
    return QStringLiteral(
               "\"%1\" is outside 0..255, the values a byte of the information "
               "memory can hold. The byte keeps its value.")
        .arg(text.trimmed());
}

}  // namespace cameraui
