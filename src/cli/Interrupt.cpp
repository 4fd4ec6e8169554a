#include "Interrupt.h"

#include <atomic>

namespace {

// The token of the job going; set before the handlers are.
const TCancelToken *g_token = nullptr;
std::atomic<int> g_signal{0};

extern "C" void onInterrupt(int number)
{
    // Lock-free stores only: safe in a signal handler.
    g_signal.store(number);
    if (g_token)
        g_token->Cancel();
}

}  // namespace

TCancelOnInterrupt::TCancelOnInterrupt(const TCancelToken &token)
{
    g_token = &token;
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, &m_oldInt);
    ::sigaction(SIGTERM, &sa, &m_oldTerm);
}

TCancelOnInterrupt::~TCancelOnInterrupt()
{
    ::sigaction(SIGINT, &m_oldInt, nullptr);
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    g_token = nullptr;
}

int TCancelOnInterrupt::Status()
{
    const int number = g_signal.load();
    return number ? 128 + number : 0;
}
