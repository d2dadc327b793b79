// What the console reads from a head's information memory (91 bytes, ASCII
// where interpreted): model name (0..4), model code (5..6: "13" the 1280
// model, "02" the 512 model), colour (7: "C" or "M"), serial number
// (10..13), manufacturing month (14..15), day (16..17) and year in the
// century (18..19).
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace camera {

// The model a head is: 1 (512 model) when bytes 5 and 6 are "0" and "2",
// otherwise 0 (1280 model); a short table counts as zeros.
int DecideModel(const std::vector<int> &infoBytes);

// The warning shown when a head is not the model the console is set up for
// (defCamType 0: 1280 model, 1: 512 model); empty when none is due.
QString ModelWarning(int headModel, int defCamType);

// The manufacturing date, when its digits form a valid date.
std::optional<QDate> InfoDate(const std::vector<int> &infoBytes);

// kind 0: model text (name, then " 1280", " 512" or "???"); 1: serial
// number; 2: "Color", "Monochrome" or empty; 3: the manufacturing date in the
// system's short date format, empty when the bytes hold no valid date.
QString InfoText(const std::vector<int> &infoBytes, int kind);

// Heads built after 15 February 2005 use the newer timing scheme.
bool UsesNewTimingScheme(const QDate &buildDate);

}  // namespace camera
