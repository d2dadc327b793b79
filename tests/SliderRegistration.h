// The slider control registered in a test's registry store, as the first-run
// step registers it for the program: every main window hosts it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdlib>
#include <string>

#include "registry/ComponentHost.h"

namespace testsupport {

// The control's library registers itself in the store named by
// TARVO_REGISTRY; the variable is set to `storePath` for that call only.
inline void RegisterSlider(const std::string &storePath) {
    const bool had = qEnvironmentVariableIsSet("TARVO_REGISTRY");
    const QByteArray old = qgetenv("TARVO_REGISTRY");
    ::setenv("TARVO_REGISTRY", storePath.c_str(), 1);
    std::string why;
    if (registry::RegisterComponentLibrary(SLIDER_LIBRARY, &why) != 0)
        ADD_FAILURE() << "the slider control could not be registered: " << why;
    if (had)
        ::setenv("TARVO_REGISTRY", old.constData(), 1);
    else
        ::unsetenv("TARVO_REGISTRY");
}

}  // namespace testsupport
