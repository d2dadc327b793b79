/*
 * Turns the text of request arguments into checked values. Numbers are matched against a strict
 * pattern before conversion. Texts and paths are screened for characters that a request line or a
 * file name cannot carry, and options are separated from plain arguments. Each checker gives an
 * empty optional, false or a non-empty reason, so a caller can reply with the reason as it stands.
 * NumberArgument builds on IntegerOf, and PathProblem builds on TextProblem.
 */
#include "RequestArguments.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace remote {

std::optional<std::int32_t> IntegerOf(const QString &text) {
    // At most 10 digits always fit a qlonglong. The range check below then refuses texts such as
    // 9999999999 or -2147483649, which pass the pattern but not 32 bits.
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,10}")));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

QString TextProblem(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one is a valid pair, and both units are skipped. Only
        // an unpaired surrogate of either kind reaches the check below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // a character beyond the first plane, such as an emoji
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("holds a broken character (a lone UTF-16 surrogate)");
        if (c == u'\n' || c == u'\r')
            return QStringLiteral("holds a line break");
        // The code is shown as at least four uppercase hex digits; a tab, for example, gives
        // U+0009.
        if (c.category() == QChar::Other_Control || c.unicode() == 0)
            return QStringLiteral("holds the control character U+%1")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    return {};
}

std::optional<double> PositiveDecimalOf(const QString &text) {
    // The pattern admits "12", "12." and ".5" but not "." or any sign. "0" and "0.0" pass the
    // pattern and are refused by the value test below.
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{1,12}(\\.[0-9]{0,12})?|\\.[0-9]{1,12}")));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || !(value > 0))
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> NumberArgument(const QString &text, const QString &what,
                                           std::int32_t minimum, std::int32_t maximum,
                                           QString &error) {
    const std::optional<std::int32_t> n = IntegerOf(text);
    if (!n || *n < minimum || *n > maximum) {
        const QString shown = text.left(64);  // a request line may be long
        // The message names only the bounds that restrict the value. With bounds 1..4 and the text
        // "7" it reads: --camera must be a whole number from 1 to 4, not "7".
        if (minimum == std::numeric_limits<std::int32_t>::min() &&
            maximum == std::numeric_limits<std::int32_t>::max())
            error = QStringLiteral("%1 must be a whole number, not \"%2\"").arg(what, shown);
        else if (maximum == std::numeric_limits<std::int32_t>::max())
            error = QStringLiteral("%1 must be a whole number of at least %2, not \"%3\"")
                        .arg(what)
                        .arg(minimum)
                        .arg(shown);
        else
            error = QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                        .arg(what)
                        .arg(minimum)
                        .arg(maximum)
                        .arg(shown);
        return std::nullopt;
    }
    return n;
}

bool ReadOptions(const QStringList &args, const QStringList &names,
                 std::map<QString, QString> &values, QStringList &plain, const QString &usage,
                 QString &error) {
    for (int i = 0; i < args.size(); ++i) {
        QString option = args[i];
        if (!option.startsWith(QStringLiteral("--"))) {
            plain << option;
            continue;
        }
        QString value;
        // An '=' counts only past "--" and at least one name character, so "--size=5" splits into
        // "--size" and "5". An unknown option without '=' takes no value and is refused just
        // below.
        if (const int eq = option.indexOf(u'='); eq > 2) {
            value = option.mid(eq + 1);
            option = option.left(eq);
        } else if (names.contains(option)) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value; ").arg(option) + usage;
                return false;
            }
            // The next argument becomes the value even when it starts with "--".
            value = args[++i];
        }
        if (!names.contains(option)) {
            error = QStringLiteral("unknown option \"%1\"; ").arg(option.left(64)) + usage;
            return false;
        }
        if (values.count(option) != 0) {
            error = QStringLiteral("%1 is given twice").arg(option);
            return false;
        }
        values[option] = value;
    }
    return true;
}

QString PathProblem(const QString &path) {
    if (path.isEmpty())
        return QStringLiteral("PATH is empty");
    if (const QString problem = TextProblem(path); !problem.isEmpty())
        return QStringLiteral("PATH %1, which a file name cannot hold").arg(problem);
    // The limit counts UTF-8 bytes, so each character outside ASCII counts two to four towards it.
    if (const qsizetype bytes = path.toUtf8().size(); bytes > kLongestPathBytes)
        return QStringLiteral("PATH is %1 bytes long; a path may have at most %2")
            .arg(bytes)
            .arg(kLongestPathBytes);
    return {};
}

}  // namespace remote
