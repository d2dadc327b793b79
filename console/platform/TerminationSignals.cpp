/*
 * A self-pipe turns a signal into event-loop work: the handler writes one byte to a socket pair,
 * and a QSocketNotifier on the other end reads it on the application's thread and runs the
 * callback.
 */
#include "TerminationSignals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace platform {

namespace {

// Index 0 is read by the notifier and index 1 is written by the signal handler.
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const auto n = ::write(g_pipe[1], &c, 1);
}

}  // namespace

void CallOnTermination(std::function<void()> callback) {
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action; a second call reuses the pair but adds another notifier on the same read end.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    auto *notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, callback] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_pipe[0], &c, 1);
        notifier->setEnabled(false);  // one orderly close is enough
        callback();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

}  // namespace platform
