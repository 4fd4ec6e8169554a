#pragma once
// The switch that stops a long job (a run, an undo) at its next step. Copies share one switch:
// the one who asks keeps a copy, the job another. Cancel is a lock-free store, so a signal
// handler or any thread may call it.

#include <atomic>
#include <memory>

class TCancelToken {
public:
    TCancelToken() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}

    void Cancel() const { m_flag->store(true); }
    bool Cancelled() const { return m_flag->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};
