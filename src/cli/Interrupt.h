#pragma once
// Ctrl+C (SIGINT) or SIGTERM during a long job cancels its token instead of killing the program,
// so that the job stops at its next step and still writes its report and ends its journal; the
// handlers before are back afterwards.

#include "globals/CancelToken.h"

#include <csignal>

class TCancelOnInterrupt {
public:
    explicit TCancelOnInterrupt(const TCancelToken &token);
    ~TCancelOnInterrupt();
    TCancelOnInterrupt(const TCancelOnInterrupt &) = delete;
    TCancelOnInterrupt &operator=(const TCancelOnInterrupt &) = delete;

    // 128 + the number of the signal that came (130 Ctrl+C, 143 SIGTERM), as the shell reports a
    // process the signal killed; 0 when none did.
    static int Status();

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};
