#pragma once
// Runs one session on a worker thread while the caller's thread goes on handling events. The
// session walks a copy of the checked rows taken at the start; what it tells (the path in hand,
// progress, each row's outcome) reaches `listener` on the caller's thread, in order, through
// queued calls. Once per row the run waits until the caller's thread has handled all it was told,
// so a Cancel clicked on what the window shows stops the run at the next row.

#include "run/RunSession.h"

#include <exception>

class QObject;
class QThread;

class TRunOnThread {
public:
    // `context`: an object of the caller's thread that lives as long as this.
    TRunOnThread(QObject *context, const TRunRows &rows, TRunSetup setup, TRunCallbacks listener,
                 TRunOptions options = {});
    ~TRunOnThread();
    TRunOnThread(const TRunOnThread &) = delete;
    TRunOnThread &operator=(const TRunOnThread &) = delete;

    // Starts the run and handles events until it has ended and everything it told was handed
    // on. What ended it with an error is kept in Failure().
    void Execute();
    const TRunReport &Report() const;
    std::exception_ptr Failure() const { return m_failure; }
    void Cancel() const { m_options.Cancel.Cancel(); }
    // The thread the session runs on while it runs; null before and after.
    QThread *Thread() const { return m_thread; }

private:
    struct TImpl;
    QObject *m_context;
    TRunOptions m_options;
    std::unique_ptr<TImpl> d;
    std::exception_ptr m_failure;
    QThread *m_thread = nullptr;
};
