// The console program: reads no command-line arguments.
#include <QApplication>

#include "MainForm.h"
#include "Program.h"
#include "platform/TerminationSignals.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvo"));
    auto windows = shell::StartProgram();
    windows->MasterForm->show();
    // A termination signal closes in order without asking: the recordings not
    // saved stay in the grabber memory, where they can be recovered.
    platform::CallOnTermination([&] { windows->MasterForm->CloseWithoutQuestion(); });
    return app.exec();
}
