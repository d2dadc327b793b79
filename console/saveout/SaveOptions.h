// The rules of the "Saving Out Options" size fields, apart from the dialog.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace saveout {

// The largest frame side a save is asked for.
inline constexpr int kLargestSaveSide = 8192;

// The size a field holds after it is finished: its number when the text is
// all digits and 1..kLargestSaveSide; nothing otherwise (an empty field is
// nothing too, and is not an error).
std::optional<int> SizeFieldValue(const QString &text);

// The error for a finished field, empty when it is fine or empty.
QString SizeFieldError(const QString &text);

// The other side of a pair when one side becomes value and the aspect
// ratio of referenceSide x referenceOther is kept: referenceOther x value /
// referenceSide, rounded to the nearest integer with halves to even. 0 when
// the reference side is 0.
int KeptAspectSide(int referenceOther, int value, int referenceSide);

}  // namespace saveout
