// Ctrl+C (SIGINT), SIGTERM and SIGHUP held while a command runs, so that it can stop what it
// started and put back what it changed before it ends.
#pragma once

#include <signal.h>

#include <ctime>

class HeldSignals {
public:
    HeldSignals() {
        sigemptyset(&held_);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&held_, signal);
        }
        sigprocmask(SIG_BLOCK, &held_, &previous_);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

    // Waits up to milliseconds for a held signal; true once one has come.
    bool Arrived(int milliseconds) {
        const timespec wait{0, milliseconds * 1000000L};
        const int signal = sigtimedwait(&held_, nullptr, &wait);
        if (signal > 0) {
            arrived_ = signal;
        }
        return arrived_ != 0;
    }
    // The signals as they were before: for a child, which must not inherit them held.
    const sigset_t& Previous() const { return previous_; }
    void Release() const { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    // The exit code of a process that the signal ended.
    int ExitCode() const { return 128 + arrived_; }

private:
    sigset_t held_;
    sigset_t previous_;
    int arrived_ = 0;
};
