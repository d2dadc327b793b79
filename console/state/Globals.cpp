/*
 * Keeps the process-wide ProgramState and an optional test override of the program folder in
 * function-local statics created on first use. The version text comes from the TARVO_FILE_VERSION
 * build macro and is empty when that macro is undefined.
 */
#include "Globals.h"

#include <QCoreApplication>

#ifndef TARVO_FILE_VERSION
#define TARVO_FILE_VERSION ""
#endif

namespace state {

namespace {
QString &folderOverride() {
    static QString f;
    return f;
}
}  // namespace

ProgramState &State() {
    static ProgramState s;
    return s;
}

QString ProgramFolder() {
    QString dir =
        folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

void SetProgramFolderOverride(const QString &folder) {
    folderOverride() = folder;
}

QString ProgramFileVersion() {
    return QStringLiteral(TARVO_FILE_VERSION);
}

}  // namespace state
