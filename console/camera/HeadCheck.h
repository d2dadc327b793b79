// Whether a head still holds the settings the console wrote to it. A head
// that lost power, or reset on its own, is back at its power-up values while
// its board noticed nothing; reading its registers back shows it.
#pragma once

#include <QString>

namespace camera {

class HeadProtocol;

// Registers that hold settings: head control (0), timing and window (1..14)
// and the 512 model's gain (18). The others are the ports of the
// information memory and the DAC chain.
bool HoldsSetting(int r);

enum class HeadSettings { Kept, Lost, NoAnswer };

struct HeadSettingsCheck {
    HeadSettings State = HeadSettings::Kept;
    // Lost: the first register that differs, with what was written and what
    // was read; -1 when the head answers but cannot read its registers back.
    int Register = -1;
    int Written = 0;
    int Read = 0;
};

// Reads back every setting register written so far and compares it with
// what was written. A head that does not answer at all is NoAnswer; one that
// answers its select command but not the read command cannot show what it
// holds and counts as Lost, so it is programmed rather than trusted.
HeadSettingsCheck CheckWrittenSettings(HeadProtocol &head);

// The diagnostic log line of a check that found the settings lost.
QString LostSettingsText(int position, const HeadSettingsCheck &check);

}  // namespace camera
