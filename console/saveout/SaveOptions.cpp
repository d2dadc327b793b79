/*
 * Checks the options dialog's size fields and derives the other side of a pair that keeps its
 * aspect ratio. SizeFieldError relies on SizeFieldValue, so the error text and the accepted values
 * agree on one range.
 */
#include "SaveOptions.h"

namespace saveout {

namespace {

bool allDigits(const QString &text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

std::optional<int> SizeFieldValue(const QString &text) {
    // Texts of more than 9 digits are rejected before toInt, so the conversion cannot overflow an
    // int.
    if (text.isEmpty() || !allDigits(text) || text.size() > 9)
        return std::nullopt;
    const int value = text.toInt();
    if (value < 1 || value > kLargestSaveSide)
        return std::nullopt;
    return value;
}

QString SizeFieldError(const QString &text) {
    if (text.isEmpty())
        return {};
    if (!allDigits(text))
        return QStringLiteral("Please enter only numerical numbers.");
    if (!SizeFieldValue(text))
        return QStringLiteral("Please enter a size from 1 to %1.").arg(kLargestSaveSide);
    return {};
}

int KeptAspectSide(int referenceOther, int value, int referenceSide) {
    if (referenceSide <= 0)
        return 0;
    // The product is taken in 64 bits, so two large int sides cannot overflow.
    const std::int64_t numerator = std::int64_t{referenceOther} * value;
    std::int64_t quotient = numerator / referenceSide;
    const std::int64_t twiceRest = 2 * (numerator % referenceSide);
    // Exact halves round to even: 3 x 1 / 2 = 1.5 has quotient 1 (odd) and becomes 2, while 5 x 1
    // / 2 = 2.5 has quotient 2 (even) and stays 2.
    if (twiceRest > referenceSide || (twiceRest == referenceSide && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

}  // namespace saveout
