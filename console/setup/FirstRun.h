// The first-run step of an installation: the settings key with first values
// (never overwriting a value that exists), the user's folders, and the data
// files of the program folder.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace registry {
class RegistryStore;
}

namespace setup {

struct FirstRunReport {
    QStringList valuesAdded;   // registry values created now
    QStringList filesWritten;  // data files created now
    QStringList errors;        // what could not be done
    bool ok() const { return errors.isEmpty(); }
};

// The shipped tables of the two models.
QByteArray DefaultDac1280();
QByteArray DefaultDac512();

// Creates what is missing. home is the user's folder for SavePath and dbpath.
FirstRunReport InstallDefaults(registry::RegistryStore &store, const QString &programDir,
                               const QString &home);

// Registers the slider control library in the registry store through its own
// registration entry point. False (with the reason in error) when it failed.
bool RegisterSliderControl(const QString &libraryPath, QString *error = nullptr);

}  // namespace setup
