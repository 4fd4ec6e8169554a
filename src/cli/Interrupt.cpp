#include "Interrupt.h"

namespace {

// The token of the job going; set before the handler is.
const TCancelToken *g_token = nullptr;

extern "C" void onInterrupt(int)
{
    if (g_token)
        g_token->Cancel();  // lock-free: safe in a signal handler
}

}  // namespace

TCancelOnInterrupt::TCancelOnInterrupt(const TCancelToken &token)
{
    g_token = &token;
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    ::sigaction(SIGINT, &sa, &m_old);
}

TCancelOnInterrupt::~TCancelOnInterrupt()
{
    ::sigaction(SIGINT, &m_old, nullptr);
    g_token = nullptr;
}
