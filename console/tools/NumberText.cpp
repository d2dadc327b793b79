/*
 * Formats a number by first rounding it to precision significant digits through printf's %e form.
 * The rounded value is then written in fixed point with only the digits it holds, and withDecimals
 * pads or rounds that text to the requested decimals. The second rounding therefore works on
 * decimal digits, not on the binary double. Values with precision or more integer digits stay in
 * scientific form.
 */
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tools {

namespace {

// Pads or cuts (half away from zero, on the exact decimal digits) the
// fraction of a fixed-point text to the given number of decimals.
std::string withDecimals(const std::string &fixed, int decimals) {
    const bool negative = !fixed.empty() && fixed[0] == '-';
    const std::string digits = negative ? fixed.substr(1) : fixed;
    const size_t point = digits.find('.');
    const std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    const size_t keep = static_cast<size_t>(decimals);
    // The fraction is padded to at least keep + 1 digits, so fraction[keep] always exists as the
    // rounding digit. Example: "2.345" with 2 decimals keeps "234", sees '5', and gives "2.35".
    fraction.resize(std::max(fraction.size(), keep + 1), '0');
    std::string kept = whole + fraction.substr(0, keep);
    if (fraction[keep] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        // The carry turns trailing nines to zeros and may add a leading 1: "9.96" with 1 decimal
        // becomes "99", then "100", then "10.0".
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    std::string out = kept.substr(0, kept.size() - keep);
    if (keep > 0)
        out += '.' + kept.substr(kept.size() - keep);
    // A result made only of zeros loses its minus sign: -0.004 with 2 decimals gives "0.00".
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? '-' + out : out;
}

}  // namespace

QString FixedText(double value, int precision, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buf[512];
    // %e with precision - 1 decimals keeps precision significant digits, and the exponent is read
    // from the text after 'e'. Example: 12345.678 at precision 3 gives "1.23e+04"; since 4 >= 3,
    // it returns "1.23E+04".
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    const double rounded = std::strtod(buf, nullptr);
    const char *e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    if (exponent >= precision) {
        std::snprintf(buf, sizeof buf, "%.*E", precision - 1, rounded);
        return QString::fromLatin1(buf);
    }
    // The digits of the rounded value only: below its last significant digit
    // everything is zero.
    const int fractionDigits = std::max(0, precision - 1 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", fractionDigits, rounded);
    return QString::fromStdString(withDecimals(buf, decimals));
}

}  // namespace tools
