#include "ServiceCode.h"

namespace playback {

bool ServiceCode::feed(QChar c) {
    const QChar up = c.toUpper();
    int letter = -1;
    for (int i = 0; i < 6; ++i)
        if (up == QLatin1Char(kLetters[i]))
            letter = i;
    if (letter < 0) {
        clear();
        return false;
    }
    // The first letter may start the code at any time; each further letter
    // counts only after the one before it.
    if (letter == 0 || flags_[letter - 1])
        flags_[letter] = true;
    return flags_[5];
}

}  // namespace playback
