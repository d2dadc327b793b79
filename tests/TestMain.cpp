// Test entry point for tests that need a QApplication: widgets run on the
// offscreen platform unless a display platform is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt's image scaling and conversion run in its global thread pool; its
    // threads are ended here, while the application lives, rather than left
    // to end while the process exits and the leak check runs.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
