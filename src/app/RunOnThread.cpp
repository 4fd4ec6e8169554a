/*
 * Runs a session on a worker thread while the caller's thread spins a local event loop. Each
 * listener callback is wrapped so that the worker posts it as a queued call to the context's
 * thread. Checkpoint blocks the worker until that thread has run everything posted before it.
 * Execute returns once the thread has ended and the last queued calls were delivered.
 */
#include "RunOnThread.h"

#include "run/RowSnapshot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

struct TRunOnThread::TImpl {
    // `rows` must be declared before `session`, since the session is built on this copy and
    // members are built in declaration order.
    TRowSnapshot rows;
    TRunSession session;

    TImpl(const TRunRows &r, TRunSetup setup, TRunCallbacks callbacks, const TRunOptions &options)
        : rows(r), session(rows, std::move(setup), std::move(callbacks), options)
    {}
};

namespace {

// Hands `call` to the context's thread, to be made there after what was handed before.
template <typename F> void post(QObject *context, F call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

}  // namespace

TRunOnThread::TRunOnThread(QObject *context, const TRunRows &rows, TRunSetup setup, TRunCallbacks listener,
                           TRunOptions options)
    : m_context(context), m_options(std::move(options))
{
    TRunCallbacks cb;
    // A callback the listener leaves empty stays empty in the session too.
    if (listener.RowInHand)
        cb.RowInHand = [context, f = listener.RowInHand](TRunRows::RowId row) { post(context, [f, row] { f(row); }); };
    if (listener.CurrentPath)
        cb.CurrentPath = [context, f = listener.CurrentPath](const QString &path) {
            post(context, [f, path] { f(path); });
        };
    if (listener.Progress)
        cb.Progress = [context, f = listener.Progress](int percent) { post(context, [f, percent] { f(percent); }); };
    if (listener.RowDone)
        cb.RowDone = [context, f = listener.RowDone](const TRowReport &r) { post(context, [f, r] { f(r); }); };
    // The caller's thread catches up: it has handled every call above before this returns.
    cb.Checkpoint = [context, f = listener.Checkpoint] {
        // This waits until the context's thread has run it and everything queued before it. It
        // must be made from the worker, since a blocking queued call on the context's own thread
        // would deadlock.
        QMetaObject::invokeMethod(
            context,
            [f] {
                if (f)
                    f();
            },
            Qt::BlockingQueuedConnection);
    };
    d = std::make_unique<TImpl>(rows, std::move(setup), std::move(cb), m_options);
}

TRunOnThread::~TRunOnThread() = default;

const TRunReport &TRunOnThread::Report() const { return d->session.Report(); }

void TRunOnThread::Execute()
{
    std::unique_ptr<QThread> worker(QThread::create([this] {
        try {
            d->session.Execute();
        } catch (...) {
            // An exception leaves the worker only through m_failure; Execute does not rethrow it.
            m_failure = std::current_exception();
        }
    }));
    worker->setObjectName(QStringLiteral("run"));
    QEventLoop loop;
    // Because the connection is queued, quit still reaches the loop if the worker finishes before
    // exec starts.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_thread = worker.get();
    worker->start();
    loop.exec();
    worker->wait();
    m_thread = nullptr;
    // Whatever the run told last is handed on before the caller reads the report.
    QCoreApplication::sendPostedEvents(m_context, QEvent::MetaCall);
}
