// The pieces a request's arguments are read from: numbers, texts, paths and
// options, each checked strictly and refused with the reason in the words
// of its cause.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

namespace remote {

// The longest path the system takes, in bytes.
inline constexpr qsizetype kLongestPathBytes = 4095;

// A whole decimal number within 32 bits: digits with an optional sign and
// nothing else (no blanks, no newline, no other notations).
std::optional<std::int32_t> IntegerOf(const QString &text);

// A decimal number above 0: digits with at most one point.
std::optional<double> PositiveDecimalOf(const QString &text);

// A whole number within minimum..maximum; none, with the reason naming the
// argument ("what") in error, otherwise.
std::optional<std::int32_t> NumberArgument(const QString &text, const QString &what,
                                           std::int32_t minimum, std::int32_t maximum,
                                           QString &error);

// Why a text cannot stand in a request (empty when it can): any valid
// Unicode, letters outside ASCII and emoji too, but no line break or other
// control character and no broken character.
QString TextProblem(const QString &text);

// Why PATH cannot name a file, in the words of its cause; empty when it can.
QString PathProblem(const QString &path);

// Options "--name VALUE" or "--name=VALUE" among the arguments, each at
// most once, in any order; the rest are the plain arguments, in order.
// False with the reason in error for an option not among names, one without
// its value or one given twice.
bool ReadOptions(const QStringList &args, const QStringList &names,
                 std::map<QString, QString> &values, QStringList &plain, const QString &usage,
                 QString &error);

}  // namespace remote
