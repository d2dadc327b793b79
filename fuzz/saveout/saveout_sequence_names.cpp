// The image-sequence names. Input: a frame number (4 bytes), a digit count
// (1 byte) and a file name (the rest). Properties:
//  - any name parses without a fault into 1 (numbered) or 2 (single image);
//    a single image has first frame 0 and digit count 1; a numbered one has
//    the prefix and the number text making up the name up to its first ".",
//    and its first frame formatted with its digit count gives the number
//    text back (but for a "-" before nothing but zeros);
//  - a number written with a base name that has no digit, "-" or "." and
//    any digit count reads back as that number, the count of non-negative
//    numbers being the digits written (as the save writes them);
//  - the formatted text never loses characters: it is the number's decimal
//    text padded with "0" to the digit count.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "saveout/AVIClass.h"
#include "saveout/SequenceNames.h"

using saveout::TAVIinfo;

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

bool negativeZero(const QString &number) {
    if (!number.startsWith(u'-') || number.size() < 2)
        return false;
    for (qsizetype i = 1; i < number.size(); ++i)
        if (number[i] != u'0')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 5)
        return 0;
    std::int32_t n = 0;
    std::memcpy(&n, data, 4);
    const int digits = 1 + data[4] % 12;
    const QString name =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));

    // Any name.
    {
        TAVIinfo info;
        const QString path = QStringLiteral("/f/") + name;
        const int result = saveout::ParseSequenceName(info, path);
        check(result == 1 || result == 2);
        check(info.SingleImage == (result == 2));
        if (result == 2) {
            check(info.FirstFrame == 0 && info.DigitCount == 1);
        } else if (!name.contains(u'/')) {
            QString stem = name;
            if (const qsizetype dot = stem.indexOf(u'.'); dot >= 0)
                stem.truncate(dot);
            const QString number = stem.right(info.DigitCount);
            check(info.Prefix + number == QStringLiteral("/f/") + stem);
            if (!negativeZero(number))
                check(saveout::FormatFrameNumber(info, info.FirstFrame) == number);
        }
    }

    // Formatting pads and never cuts.
    {
        TAVIinfo info;
        info.DigitCount = digits;
        const QString text = saveout::FormatFrameNumber(info, n);
        const QString plain = QString::number(n);
        check(text.size() == std::max<qsizetype>(plain.size(), digits));
        check(text.toLongLong() == n);
    }

    // Round trip of a name as the save writes it.
    QString base;
    for (QChar c : name)
        if (c.isLetter() && c != u'-' && c != u'.' && !c.isDigit())
            base += c;
    if (!base.isEmpty() && base.size() < 40 && n != INT32_MIN) {
        TAVIinfo writer;
        writer.DigitCount = digits + (n < 0 ? 1 : 0);  // the "-" takes a place of its own
        const QString file = QStringLiteral("/f/") + base + saveout::FormatFrameNumber(writer, n) +
                             QStringLiteral(".bmp");
        TAVIinfo reader;
        const int result = saveout::ParseSequenceName(reader, file);
        // A letter Qt calls a digit elsewhere would change nothing here: the
        // split looks for "0".."9" only.
        check(result == 1);
        check(reader.FirstFrame == n);
        check(reader.Prefix == QStringLiteral("/f/") + base);
        check(reader.DigitCount - (n < 0 ? 1 : 0) ==
              std::max<int>(digits, int(QString::number(std::abs(std::int64_t{n})).size())));
    }
    return 0;
}
