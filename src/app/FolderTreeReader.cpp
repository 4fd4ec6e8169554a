/*
 * Runs a folder-tree job on a worker thread while a window-modal progress dialog keeps the window
 * responsive and offers a cancel. Progress goes through a shared block: the job's report callback
 * stores the latest snapshot under a mutex and returns the cancel flag's opposite as its answer,
 * and a 100 ms timer in the window copies the snapshot into the dialog. Read returns only after
 * the worker has ended, rethrowing any exception the job threw.
 */
#include "FolderTreeReader.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMutex>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

namespace {

// What the worker tells and what the window asks of it.
struct TShared {
    QMutex Lock;
    TFolderTreeProgress Progress;
    // Set by the dialog's cancel; the job learns of it as a false answer from its report callback.
    std::atomic<bool> Cancel{false};
};

const int kLabelWidth = 420;

void ShowProgress(QProgressDialog &dlg, const TFolderTreeProgress &p)
{
    QString status;
    if (p.Listing) {
        // While folders are still being listed the total is unknown, so range 0..0 shows a busy
        // bar.
        dlg.setRange(0, 0);
        status = QStringLiteral("Просмотрено папок: %1, найдено книг и архивов: %2").arg(p.Folders).arg(p.Found);
    } else {
        // At least 1, so reading with Found 0 shows an empty bar rather than a busy one.
        dlg.setRange(0, qMax(1, p.Found));
        dlg.setValue(p.Read);
        status = QStringLiteral("Прочитано: %1 из %2").arg(p.Read).arg(p.Found);
    }
    // Long paths are cut in the middle to the label's fixed width.
    const QString path = dlg.fontMetrics().elidedText(p.Current, Qt::ElideMiddle, kLabelWidth);
    dlg.setLabelText(status + QLatin1Char('\n') + path);
}

}  // namespace

TFolderTreeReader::TFolderTreeReader(QWidget *parent, TJob job) : m_parent(parent), m_job(std::move(job))
{
    // With no job given, ReadFolderTree is used.
    if (!m_job)
        m_job = [](const QString &folder, const TFolderTreeReport &report) { return ReadFolderTree(folder, report); };
}

TFolderTreeRows TFolderTreeReader::Read(const QString &folder)
{
    // Shared ownership keeps the block alive for the worker's callback and the dialog's lambdas
    // alike.
    const auto shared = std::make_shared<TShared>();
    TFolderTreeRows result;
    std::exception_ptr error;
    // The worker writes `result` and `error` only; both are read after it has been waited for.
    QThread *worker = QThread::create([&result, &error, shared, job = m_job, folder] {
        try {
            result = job(folder, [shared](const TFolderTreeProgress &p) {
                QMutexLocker lock(&shared->Lock);
                shared->Progress = p;
                return !shared->Cancel.load();
            });
        } catch (...) {
            error = std::current_exception();
        }
    });
    // Deletes the thread object when Read returns, after it has been waited for.
    const std::unique_ptr<QThread> owner(worker);

    QProgressDialog dlg(m_parent);
    dlg.setObjectName(QStringLiteral("dlgFolderTree"));
    dlg.setWindowTitle(QStringLiteral("Открыть папку с подпапками"));
    dlg.setCancelButtonText(QStringLiteral("Отмена"));
    dlg.setWindowModality(Qt::WindowModal);
    dlg.setAutoClose(false);
    dlg.setAutoReset(false);
    dlg.setMinimumDuration(m_showDelay);
    dlg.setMinimumWidth(kLabelWidth + 60);
    dlg.setRange(0, 0);
    dlg.setLabelText(QStringLiteral("Просмотр папок…\n") + folder);
    if (auto *label = dlg.findChild<QLabel *>())
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The finished signal comes from the worker's thread, so its quit is queued to this one and
    // still stops the loop if the worker ended before exec started.
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dlg, &QProgressDialog::canceled, &dlg, [shared] { shared->Cancel = true; });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dlg, [&] {
        TFolderTreeProgress p;
        {
            QMutexLocker lock(&shared->Lock);
            p = shared->Progress;
        }
        // After a cancel the dialog keeps its last text.
        if (!shared->Cancel)
            ShowProgress(dlg, p);
    });
    QTimer show;
    show.setSingleShot(true);
    // The dialog appears only after the delay, and not at all once cancelled, so a short job ends
    // without it.
    QObject::connect(&show, &QTimer::timeout, &dlg, [&] {
        if (!shared->Cancel)
            dlg.show();
    });

    QApplication::setOverrideCursor(Qt::BusyCursor);
    worker->start();
    tick.start(100);
    show.start(m_showDelay);
    loop.exec();
    // wait makes sure the thread has fully returned before result and error are read.
    worker->wait();
    QApplication::restoreOverrideCursor();

    // An exception from the job wins over a cancel.
    if (error)
        std::rethrow_exception(error);
    // A cancel discards whatever the job returned: the result then has its first two members empty
    // and its third true.
    if (shared->Cancel)
        result = TFolderTreeRows{{}, {}, true};
    return result;
}

QString TFolderTreeReader::FailuresText(const QStringList &failures)
{
    // At most 10 paths are listed: 12 failures give the count, 10 path lines and a last line of
    // "…".
    const int shown = 10;
    QString text = QStringLiteral("Не удалось прочитать: %1.").arg(failures.size());
    for (int i = 0; i < failures.size() && i < shown; ++i)
        text += QLatin1Char('\n') + failures[i];
    if (failures.size() > shown)
        text += QStringLiteral("\n…");
    return text;
}
