/*
 * Checks the one item whose menu position equals the index and unchecks the other three; an index
 * outside 0..3 leaves all four unchecked.
 */
#include "ImageQualityMenu.h"

#include <QAction>

#include "MainWindowParts.h"

namespace window {

void CheckWhiteBalanceItem(MainWindowParts &form, int whiteBalance) {
    for (int i = 0; i < 4; ++i)
        form.WBItems[i]->setChecked(i == whiteBalance);
}

void CheckGammaItem(MainWindowParts &form, int gammaIndex) {
    for (int i = 0; i < 4; ++i)
        form.GammaItems[i]->setChecked(i == gammaIndex);
}

void CheckGainItem(MainWindowParts &form, int gainIndex) {
    for (int i = 0; i < 4; ++i)
        form.GainItems[i]->setChecked(i == gainIndex);
}

}  // namespace window
