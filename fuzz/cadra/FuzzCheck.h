// What the slider's harnesses share: a check that stops the run with the
// broken property named, and a Qt application on the offscreen platform.
#pragma once

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

// Widgets need an application; it lives for the whole run.
inline void StartOffscreenApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "cadra-fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}
