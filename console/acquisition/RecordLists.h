// Entries of the record-settings lists.
#pragma once

#include <QStringList>

namespace acquisition {

// Frame rates offered for the configured model (DefCamType 1 = 512 model,
// any other value = 1280 model).
QStringList FrameRateItems(int defCamType);
// Shutter entries "1/N" for the model, ending with the custom entry.
QStringList ShutterItems(int defCamType);

QStringList TriggerItems();       // "Start", "Center (50%)", "End", "Custom"
QStringList GainItems();          // "0 db" .. "18 db"
QStringList GammaItems();         // "1", "1.4", "1.8", "2.2"
QStringList WhiteBalanceItems();  // "OFF" .. "User Defined"
QStringList CutResItems();        // "Full", "Half", "Quarter"

// Gamma value of a gamma list entry (1.0, 1.4, 1.8, 2.2).
double GammaForIndex(int index);

}  // namespace acquisition
