/*
 * Decides whether a head kept its settings by reading back each setting register that
 * head.WrittenValue reports as written and comparing. The first mismatch or failed read ends the
 * check. LostSettingsText turns a check found Lost into a log line.
 */
#include "HeadCheck.h"

#include <vector>

#include "HeadProtocol.h"

namespace camera {

namespace {

constexpr int kHeadControlRegister = 0;
constexpr int kLastTimingRegister = 14;
constexpr int kGainRegister = 18;

}  // namespace

bool HoldsSetting(int r) {
    return (r >= kHeadControlRegister && r <= kLastTimingRegister) || r == kGainRegister;
}

HeadSettingsCheck CheckWrittenSettings(HeadProtocol &head) {
    std::vector<int> registers;
    // Scans 0..18 so that register 18 is reached; HoldsSetting skips 15..17.
    for (int r = 0; r <= kGainRegister; ++r)
        if (HoldsSetting(r) && head.WrittenValue(r))
            registers.push_back(r);
    // Nothing written yet: one read still tells whether the head answers.
    const bool compare = !registers.empty();
    if (!compare)
        registers.push_back(kHeadControlRegister);

    HeadSettingsCheck check;
    for (int r : registers) {
        int read = 0;
        if (!head.ReadRegister(r, read)) {
            // A plain select of register 0 tells a failed read apart. If the head answers it, the
            // head is alive but unreadable, so the result is Lost with Register left at -1.
            check.State = head.SelectRegister(kHeadControlRegister) ? HeadSettings::Lost
                                                                    : HeadSettings::NoAnswer;
            return check;
        }
        if (compare && read != *head.WrittenValue(r)) {
            check.State = HeadSettings::Lost;
            check.Register = r;
            check.Written = *head.WrittenValue(r);
            check.Read = read;
            return check;
        }
    }
    return check;
}

QString LostSettingsText(int position, const HeadSettingsCheck &check) {
    const QString head = QStringLiteral("Cam%1 ").arg(position);
    // Register -1 is the failed-read case, which carries no written or read values.
    if (check.Register < 0)
        return head + QStringLiteral("cannot read its registers back; settings sent again");
    return head + QStringLiteral("register %1 reads %2, %3 was written; settings sent again")
                      .arg(check.Register)
                      .arg(check.Read)
                      .arg(check.Written);
}

}  // namespace camera
