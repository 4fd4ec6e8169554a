/*
 * Undoes the most recent undoable run found in the journal folder. It first asks the user, naming
 * the run's start time. It then runs UndoJournal on a separate thread while a modal progress
 * dialog and a local event loop keep the window responsive; the dialog's cancel button and the
 * undo's Cancelled callback both use one token. The outcome is shown in a box whose details list
 * the problems, and an undo error is thrown again on the calling thread.
 */
#include "undo/UndoLastRun.h"

#include "ElidedLabel.h"
#include "frm_Progress.h"
#include "globals/CancelToken.h"
#include "globals/Errors.h"
#include "journal/JournalFiles.h"
#include "journal/UndoRun.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>

#include <memory>

namespace {

QString resultText(const TUndoResult &r)
{
    // A stopped undo still reports the counts it had reached.
    QString text =
        r.Cancelled ? QStringLiteral("Отмена обработки остановлена.") : QStringLiteral("Обработка отменена.");
    // Books, as the user counts them; the folders and converted files the run made come apart.
    text += QStringLiteral(" Книг возвращено на прежнее место: %1.").arg(r.Books);
    if (r.Converted > 0)
        text += QStringLiteral(" Убрано файлов конвертации: %1.").arg(r.Converted);
    if (r.FoldersRemoved > 0)
        text += QStringLiteral(" Удалено пустых папок: %1.").arg(r.FoldersRemoved);
    if (r.FoldersMade > 0)
        text += QStringLiteral(" Снова создано папок: %1.").arg(r.FoldersMade);
    if (!r.Problems.isEmpty())
        text += QStringLiteral(" Оставлено как есть: %1 (подробности ниже).").arg(r.Problems.size());
    return text;
}

}  // namespace

TUndoResult UndoLastRun(QWidget *owner)
{
    const QString journal = LastUndoable(JournalFolder());
    if (journal.isEmpty()) {
        QMessageBox::information(owner, QStringLiteral("Orvane"),
                                 QStringLiteral("Нет обработки, которую можно отменить."));
        // Both early returns give an empty result: there is nothing to undo, or the user said no.
        return {};
    }
    const TJournalInfo j = ReadJournalInfo(journal);
    const QString when = j.Started.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (QMessageBox::question(owner, QStringLiteral("Orvane"),
                              QStringLiteral("Отменить обработку от %1? Книги вернутся на прежние места; "
                                             "файлы, изменённые после обработки, останутся как есть.")
                                  .arg(when))
        != QMessageBox::Yes)
        return {};

    TfrmProgress progress(owner);
    progress.setWindowModality(Qt::ApplicationModal);  // no run may start while the files go back
    progress.lblCaption->SetFullText(journal);
    const TCancelToken stop;
    QObject::connect(&progress, &TfrmProgress::CancelClicked, &progress, [stop] { stop.Cancel(); });

    TUndoCallbacks cb;
    cb.Cancelled = [stop] { return stop.Cancelled(); };
    QProgressBar *bar = progress.Progress;
    cb.Progress = [bar](int done, int total) {
        // The product is taken in 64 bits so that done * 100 cannot overflow: 3 of 8 gives 37, and
        // a total of 0 reads as done.
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
        // The callback runs on the worker thread, so the bar is set through a queued call on the
        // bar's own thread.
        QMetaObject::invokeMethod(
            bar, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
    };
    TUndoResult result;
    QString error;
    // The lambda captures by reference; wait() below keeps result, error and cb alive until it
    // ends. Only EOrvane is caught here.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            result = UndoJournal(journal, cb);
        } catch (const EOrvane &e) {
            error = e.Message();
        }
    }));
    QEventLoop loop;
    // Connected before start, so even a quick finish still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    progress.show();
    worker->start();
    loop.exec();
    // Makes sure the thread has fully stopped before unique_ptr deletes it.
    worker->wait();
    progress.hide();

    if (!error.isEmpty())
        throw EOrvane(error);
    QMessageBox box(result.Problems.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                    QStringLiteral("Orvane"), resultText(result), QMessageBox::Ok, owner);
    if (!result.Problems.isEmpty())
        box.setDetailedText(result.Problems.join(QLatin1Char('\n')));
    box.exec();
    return result;
}
