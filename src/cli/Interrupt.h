#pragma once
// Ctrl+C (SIGINT) during a long job cancels its token instead of killing the program, so that
// the job stops at its next step and ends its journal; the handler before is back afterwards.

#include "globals/CancelToken.h"

#include <csignal>

class TCancelOnInterrupt {
public:
    explicit TCancelOnInterrupt(const TCancelToken &token);
    ~TCancelOnInterrupt();
    TCancelOnInterrupt(const TCancelOnInterrupt &) = delete;
    TCancelOnInterrupt &operator=(const TCancelOnInterrupt &) = delete;

private:
    struct sigaction m_old {};
};
