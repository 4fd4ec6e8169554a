/*
 * Gathers each path's rows into a batch and hands it to the model about every 50 ms, letting
 * events run in between, so the window repaints and reports progress while a long list is read.
 */
#include "ListFiller.h"

#include "FileListModel.h"
#include "list/BookSources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>

void FillList(TFileListModel *model, const QStringList &paths, const std::function<void(int, int)> &progress)
{
    QList<TListEntry> batch;
    int done = 0;
    // Whatever was read goes in, also when a later path fails.
    const auto flush = [&] {
        model->AppendEntries(batch);
        batch.clear();
        if (progress)
            progress(done, int(paths.size()));
    };
    // The guard flushes what is left when the function exits, normally or by an exception from
    // BookSourceRows, and reports the final count.
    const auto last = qScopeGuard(flush);
    QElapsedTimer clock;
    clock.start();
    for (const QString &path : paths) {
        batch += BookSourceRows(path);
        ++done;
        if (clock.elapsed() >= 50) {
            flush();
            QCoreApplication::processEvents();
            clock.restart();
        }
    }
}
