// Decoding a head's information memory (91 bytes, as HeadProtocol reads it;
// a shorter table counts as zeros past its end): the model decision, the
// identity texts, the manufacturing date and the timing scheme stay in range
// and agree with each other and with the bytes they come from.
#include <QDate>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "camera/HeadProtocol.h"
#include "camera/InfoMemory.h"

namespace {

// Aborting on a false condition makes libFuzzer record the current input as a crash.
void check(bool holds) {
    if (!holds)
        std::abort();
}

// Indexes past the end of a short table read as zero, so every check below can name fixed byte
// positions whatever the input length.
int byteAt(const std::vector<int> &info, std::size_t i) {
    return i < info.size() ? info[i] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // At most kInfoMemorySize input bytes are kept, and each becomes an int in 0..255.
    const std::vector<int> info(data, data + std::min<std::size_t>(size, camera::kInfoMemorySize));

    const int model = camera::DecideModel(info);
    check(model == 0 || model == 1);
    // Model 1 exactly when bytes 5 and 6 are the characters '0' and '2'; missing bytes read as
    // zero and so give model 0.
    check((model == 1) == (byteAt(info, 5) == '0' && byteAt(info, 6) == '2'));

    // Kind 0 is the first five bytes as characters plus one of three suffixes, and " 512" appears
    // exactly for model 1.
    const QString modelText = camera::InfoText(info, 0);
    for (int i = 0; i < 5; ++i)
        check(modelText.size() > i && modelText[i].unicode() == byteAt(info, std::size_t(i)));
    const QString suffix = modelText.mid(5);
    check(suffix == QStringLiteral(" 1280") || suffix == QStringLiteral(" 512") ||
          suffix == QStringLiteral("???"));
    check((suffix == QStringLiteral(" 512")) == (model == 1));

    const QString serial = camera::InfoText(info, 1);
    check(serial.size() == 4);
    for (int i = 0; i < 4; ++i)
        check(serial[i].unicode() == byteAt(info, std::size_t(10 + i)));

    // Byte 7 picks the colour text in either letter case; any other value gives an empty text.
    const QString colour = camera::InfoText(info, 2);
    const int c = byteAt(info, 7);
    if (c == 'C' || c == 'c')
        check(colour == QStringLiteral("Color"));
    else if (c == 'M' || c == 'm')
        check(colour == QStringLiteral("Monochrome"));
    else
        check(colour.isEmpty());

    // Digit pairs at bytes 14, 16 and 18 give month, day and two-digit year: "031504" there reads
    // as 15 March 2004.
    const auto date = camera::InfoDate(info);
    const QString dateText = camera::InfoText(info, 3);
    check(date.has_value() != dateText.isEmpty());
    if (date) {
        check(date->isValid());
        check(date->year() >= 2000 && date->year() <= 2099);
        const auto digits = [&](std::size_t at) {
            return (byteAt(info, at) - '0') * 10 + (byteAt(info, at + 1) - '0');
        };
        check(date->month() == digits(14) && date->day() == digits(16) &&
              date->year() == 2000 + digits(18));
        // The new timing scheme is used only for dates strictly after the date in this check.
        check(camera::UsesNewTimingScheme(*date) == (*date > QDate(2005, 2, 15)));
    }

    // Kinds outside 0..3 give no text.
    for (int kind : {-1, 4, 91})
        check(camera::InfoText(info, kind).isEmpty());
    // The warning is empty when defCamType is above 1 or matches the decided model.
    for (int defCamType : {0, 1, 2})
        check(camera::ModelWarning(model, defCamType).isEmpty() ==
              (defCamType > 1 || model == defCamType));
    return 0;
}
