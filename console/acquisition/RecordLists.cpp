/*
 * Supplies the fixed entries of the record-settings lists. Only the frame-rate and shutter lists
 * depend on the model: defCamType 1 gives the longer lists and any other value the shorter ones.
 */
#include "RecordLists.h"

#include "camera/ImageAdjustment.h"

namespace acquisition {

QStringList FrameRateItems(int defCamType) {
    if (defCamType == 1)
        return {"60",   "125",  "250",  "500",   "1000",  "2000",  "3000",  "4000",
                "5000", "7000", "8000", "10000", "20000", "40000", "80000", "100000"};
    return {"60", "125", "250", "500", "1000", "2000", "3000", "5000", "10000", "15000", "20000"};
}

QStringList ShutterItems(int defCamType) {
    // "Custom" stays the last entry of both lists, because FrameRateComboChange rewrites the last
    // entry as the custom one.
    if (defCamType == 1)
        return {"1/60",    "1/125",   "1/250",   "1/500",   "1/1000",   "1/2000",   "1/3000",
                "1/4000",  "1/5000",  "1/6000",  "1/7000",  "1/8000",   "1/10000",  "1/15000",
                "1/20000", "1/40000", "1/50000", "1/80000", "1/100000", "1/200000", "Custom"};
    return {"1/60",   "1/125",   "1/250",   "1/500",   "1/1000",  "1/2000",   "1/3000",   "1/5000",
            "1/8000", "1/10000", "1/15000", "1/20000", "1/50000", "1/100000", "1/200000", "Custom"};
}

QStringList TriggerItems() {
    return {"Start", "Center (50%)", "End", "Custom"};
}

QStringList GainItems() {
    return {"0 db", "6 db", "12 db", "18 db"};
}

QStringList GammaItems() {
    return {"1", "1.4", "1.8", "2.2"};
}

QStringList WhiteBalanceItems() {
    return {"OFF", "Tungsten", "Daylight", "Fluorescent", "User Defined"};
}

QStringList CutResItems() {
    return {"Full", "Half", "Quarter"};
}

// Forwards to camera::GammaForIndex, so the list entries and the values applied come from one
// place.
double GammaForIndex(int index) {
    return camera::GammaForIndex(index);
}

}  // namespace acquisition
