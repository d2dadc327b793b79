/*
 * Runs kProbeTries in order through open (pxd_PIXCIopen by default), returning the board count of
 * the first try whose open returns 0, else 0.
 */
#include "BoardProbe.h"

#include <lumopci.h>

namespace shell {

int ProbeBoards(const QString &programDir, OpenFunction open) {
    if (!open)
        open = pxd_PIXCIopen;
    for (const ProbeTry &t : kProbeTries) {
        const QByteArray file = (programDir + QString::fromLatin1(t.formatFile)).toLocal8Bit();
        if (open(t.options, "", file.constData()) == 0)
            return t.boards;
    }
    return 0;
}

}  // namespace shell
