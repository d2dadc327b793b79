/*
 * Interprets the bytes read from a head's information memory: model, text fields and manufacturing
 * date, each from fixed offsets. ByteAt turns any read past the vector's end into 0, so a short or
 * empty table gives the fallback results instead of reading out of range.
 */
#include "InfoMemory.h"

#include <QLocale>

namespace camera {

namespace {

int ByteAt(const std::vector<int> &bytes, int index) {
    return index < static_cast<int>(bytes.size()) ? bytes[static_cast<std::size_t>(index)] : 0;
}

QString Characters(const std::vector<int> &bytes, int first, int count) {
    QString text;
    for (int i = first; i < first + count; ++i)
        text += QChar(static_cast<char16_t>(ByteAt(bytes, i) & 0xFF));
    return text;
}

// Two ASCII digits as a number; nothing when either is not a digit.
std::optional<int> TwoDigits(const std::vector<int> &bytes, int first) {
    const int hi = ByteAt(bytes, first);
    const int lo = ByteAt(bytes, first + 1);
    // For example, bytes '0' and '7' give 7, while a space or NUL in either place gives nothing.
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
        return std::nullopt;
    return (hi - '0') * 10 + (lo - '0');
}

}  // namespace

int DecideModel(const std::vector<int> &infoBytes) {
    // Only that exact pair gives 1. "13", any other pair and a short table all give 0.
    return ByteAt(infoBytes, 5) == '0' && ByteAt(infoBytes, 6) == '2' ? 1 : 0;
}

QString ModelWarning(int headModel, int defCamType) {
    if (headModel == 1 && defCamType == 0)
        return QStringLiteral(
            "This camera is a Tarvo 512. The software is currently configured for Tarvo 1280s. "
            "Adding this camera may produce unexpected results");
    if (headModel == 0 && defCamType == 1)
        return QStringLiteral(
            "This camera is a Tarvo 1280. The software is currently configured for Tarvo 512s. "
            "Adding this camera may produce unexpected results");
    return {};
}

std::optional<QDate> InfoDate(const std::vector<int> &infoBytes) {
    const auto month = TwoDigits(infoBytes, 14);
    const auto day = TwoDigits(infoBytes, 16);
    const auto year = TwoDigits(infoBytes, 18);
    if (!month || !day || !year)
        return std::nullopt;
    // Years fall in 2000..2099. QDate rejects impossible dates such as month 13 or day 30 of month
    // 2, so those give nothing.
    const QDate date(2000 + *year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString InfoText(const std::vector<int> &infoBytes, int kind) {
    switch (kind) {
        case 0: {
            const QString name = Characters(infoBytes, 0, 5);
            const QString code = Characters(infoBytes, 5, 2);
            if (code == QStringLiteral("13"))
                return name + QStringLiteral(" 1280");
            if (code == QStringLiteral("02"))
                return name + QStringLiteral(" 512");
            return name + QStringLiteral("???");
        }
        case 1:
            return Characters(infoBytes, 10, 4);
        case 2: {
            // Lower case is accepted as well; any other byte gives empty text.
            const int c = ByteAt(infoBytes, 7);
            if (c == 'C' || c == 'c')
                return QStringLiteral("Color");
            if (c == 'M' || c == 'm')
                return QStringLiteral("Monochrome");
            return {};
        }
        case 3: {
            const auto date = InfoDate(infoBytes);
            return date ? QLocale::system().toString(*date, QLocale::ShortFormat) : QString();
        }
        default:
            return {};
    }
}

bool UsesNewTimingScheme(const QDate &buildDate) {
    // The comparison is strictly later, so a head built on the cutoff day itself keeps the older
    // scheme.
    return buildDate > QDate(2005, 2, 15);
}

}  // namespace camera
