// tarvo-setup: the first-run step of an installation. Creates the settings
// key with first values, the user's folders and the data files of the
// program folder (the folder of this program), and registers the slider
// control. Running it again adds only what is missing.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "FirstRun.h"
#include "registry/RegistryStore.h"

int main(int argc, char **argv) {
    // The manual is typeset with Qt's fonts; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registry::RegistryStore store;
    const QString programDir = QCoreApplication::applicationDirPath();
    const setup::FirstRunReport report =
        setup::InstallDefaults(store, programDir, QDir::homePath());
    std::printf("tarvo-setup: registry %s: %lld value(s) added\n", store.path().c_str(),
                static_cast<long long>(report.valuesAdded.size()));
    for (const QString &f : report.filesWritten)
        std::printf("tarvo-setup: wrote %s\n", qPrintable(f));
    for (const QString &e : report.errors)
        std::fprintf(stderr, "tarvo-setup: %s\n", qPrintable(e));

    // The slider control lives in ../lib beside the program folder.
    const QString control =
        QDir::cleanPath(QDir(programDir).absoluteFilePath(QStringLiteral("../lib/libcadra.so")));
    QString why;
    if (!setup::RegisterSliderControl(control, &why)) {
        std::fprintf(stderr, "tarvo-setup: cannot register the slider control %s: %s\n",
                     qPrintable(control), qPrintable(why));
        return 1;
    }
    std::printf("tarvo-setup: registered the slider control %s\n", qPrintable(control));
    return report.ok() ? 0 : 1;
}
