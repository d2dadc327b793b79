#include "SequenceNames.h"

#include <QFileInfo>

#include "AVIClass.h"

namespace saveout {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Where the frame number starts: the first "-"; else the first digit
// followed by another digit, or a digit that ends the name; -1 when none.
qsizetype splitPoint(const QString &name) {
    if (const qsizetype minus = name.indexOf(u'-'); minus >= 0)
        return minus;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isDigit(name[i]))
            continue;
        if (i + 1 == name.size() || isDigit(name[i + 1]))
            return i;
    }
    return -1;
}

bool onlyNumberCharacters(const QString &text) {
    for (QChar c : text)
        if (!isDigit(c) && c != u'-')
            return false;
    return true;
}

}  // namespace

int MinusCount(const QString &fileName) {
    return int(QFileInfo(fileName).fileName().count(u'-'));
}

int ParseSequenceName(TAVIinfo &info, const QString &fileName) {
    const QFileInfo file(fileName);
    const QString folder = file.path();
    QString name = file.fileName();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    const qsizetype split = splitPoint(name);
    info.Prefix = folder + u'/' + (split > 0 ? name.left(split) : QString());
    const QString number = split >= 0 ? name.mid(split) : QString();
    bool converted = false;
    const int first = onlyNumberCharacters(number) ? number.toInt(&converted) : 0;
    // No number, other characters in it, or no integer at all (a lone "-",
    // a "-" inside, too many digits): the file is the only frame.
    if (split < 0 || !converted) {
        info.FirstFrame = 0;
        info.DigitCount = 1;
        info.SingleImage = true;
        return 2;
    }
    info.SingleImage = false;
    info.FirstFrame = first;
    info.DigitCount = int(number.size());
    return 1;
}

QString FormatFrameNumber(TAVIinfo &info, std::int32_t n) {
    QString text = QString::number(n);
    const bool negative = n < 0;
    if (text.size() < info.DigitCount)
        text.insert(negative ? 1 : 0, QString(info.DigitCount - text.size(), u'0'));
    info.NumberText = text;
    return text;
}

}  // namespace saveout
