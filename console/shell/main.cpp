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
    platform::CallOnTermination([&] { windows->MasterForm->close(); });
    return app.exec();
}
