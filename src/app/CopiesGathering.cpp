/*
 * Finds copies among the rows of the file list in the background. Each added row is queued under
 * the mutex; one thread takes up to 256 rows at a time and reads their identities on as many
 * threads as the machine has, putting each into a ready list. A timer on the window's thread
 * drains that list into the duplicates twice a second, regroups the list and updates the status
 * label. A reset bumps the generation and sets the cancel flag, so results of a batch already
 * under way are dropped. The destructor sets quit and cancel and joins the thread before detaching
 * the model.
 */
#include "CopiesGathering.h"

#include "FileListModel.h"
#include "dups/IdentityGather.h"

#include <QLabel>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace {
// Rows handed to the readers at once: small enough that emptying the list stops them soon.
constexpr size_t kBatch = 256;
}  // namespace

// The label is made without a parent; addPermanentWidget gives it the status bar as one.
TCopiesGathering::TCopiesGathering(TFileListModel *model, QStatusBar *statusBar, QObject *parent)
    : QObject(parent), m_model(model), m_label(new QLabel), m_timer(new QTimer(this))
{
    m_label->setObjectName(QStringLiteral("lblCopies"));
    m_label->hide();
    statusBar->addPermanentWidget(m_label);
    model->SetDuplicates(&m_duplicates);
    // Identities arrive all the time; the list is regrouped twice a second.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &TCopiesGathering::Drain);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { RowsAdded(first, last); });
    connect(model, &QAbstractItemModel::modelReset, this, &TCopiesGathering::Reset);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TCopiesGathering::Regroup);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TCopiesGathering::Regroup);
    // The thread starts last, once every member it reads exists.
    m_thread = std::thread([this] { Work(); });
}

TCopiesGathering::~TCopiesGathering()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        // Cancel cuts the batch under way short, so join does not wait for the whole batch.
        m_cancel = true;
    }
    m_wake.notify_all();
    m_thread.join();
    // Null when the model was destroyed first; then there is nothing to detach.
    if (TFileListModel *model = m_model.data())
        model->SetDuplicates(nullptr);
}

void TCopiesGathering::RowsAdded(int first, int last)
{
    const TFileListModel *model = m_model.data();
    if (!model)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Id and entry are copied now, while the row numbers in the signal are still valid.
        for (int i = first; i <= last; ++i)
            m_queue.emplace_back(model->RowId(i), model->Entry(i));
    }
    m_wake.notify_all();
    m_total += last - first + 1;
    m_label->setText(QStringLiteral("Поиск копий: %1 из %2").arg(m_done).arg(m_total));
    m_label->show();
    m_timer->start();
}

void TCopiesGathering::Reset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_ready.clear();
        ++m_generation;
        // Work clears cancel again when it takes its next batch, which comes only from rows queued
        // after this reset.
        m_cancel = true;
    }
    m_total = m_done = 0;
    m_timer->stop();
    m_label->hide();
    TFileListModel *model = m_model.data();
    if (!model)
        return;
    if (model->rowCount() == 0) {
        m_duplicates.Clear();
        model->CopiesChanged();
        return;
    }
    // Many rows removed at once reset the list: the rows left keep what was read of them.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Rows whose identity is already known are skipped, so the total counts only the rows
        // still to read.
        for (int i = 0; i < model->rowCount(); ++i)
            if (!m_duplicates.Known(model->RowId(i)))
                m_queue.emplace_back(model->RowId(i), model->Entry(i));
        m_total = int(m_queue.size());
    }
    m_wake.notify_all();
    Regroup();
    if (m_total > 0) {
        m_label->setText(QStringLiteral("Поиск копий: 0 из %1").arg(m_total));
        m_label->show();
        m_timer->start();
    }
}

void TCopiesGathering::Drain()
{
    std::vector<std::pair<TListDuplicates::RowId, TBookIdentity>> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping under the lock keeps it held briefly; the identities are applied after it is
        // released.
        ready.swap(m_ready);
    }
    for (const auto &[row, identity] : ready)
        m_duplicates.SetIdentity(row, identity);
    m_done += int(ready.size());
    if (!ready.empty())
        Regroup();
    // When every queued row has arrived, the counters start again from zero for the next addition.
    if (m_done >= m_total) {
        m_timer->stop();
        m_label->hide();
        m_total = m_done = 0;
    } else {
        m_label->setText(QStringLiteral("Поиск копий: %1 из %2").arg(m_done).arg(m_total));
    }
}

void TCopiesGathering::Regroup()
{
    if (TFileListModel *model = m_model.data()) {
        m_duplicates.Regroup(model->List());
        model->CopiesChanged();
    }
}

void TCopiesGathering::KeepNewestOnly()
{
    // Identities already read are applied first, so the choice of the newest sees all of them.
    Drain();
    if (TFileListModel *model = m_model.data())
        model->Uncheck(m_duplicates.TickedButNewest(model->List()));
}

void TCopiesGathering::Work()
{
    const int threads = qMax(1, QThread::idealThreadCount());
    for (;;) {
        std::vector<std::pair<TListDuplicates::RowId, TListEntry>> batch;
        quint64 generation = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate covers a notify that came before the wait, and wakeups with nothing
            // queued.
            m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            if (m_quit)
                return;
            while (!m_queue.empty() && batch.size() < kBatch) {
                batch.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
            // The generation is read under the same lock as the batch, so a later reset shows as a
            // mismatch.
            generation = m_generation;
            m_cancel = false;
        }
        QList<TListEntry> rows;
        rows.reserve(qsizetype(batch.size()));
        for (const auto &[id, entry] : batch)
            rows.append(entry);
        // The callback runs on the gathering threads; i indexes rows, which keeps the order of
        // batch.
        GatherIdentities(
            rows, threads,
            [&](int i, const TBookIdentity &identity, const TIdentityText &) {
                std::lock_guard<std::mutex> lock(m_mutex);
                // A result whose generation is no longer current belongs to a list that was reset,
                // and is dropped.
                if (generation == m_generation)
                    m_ready.emplace_back(batch[size_t(i)].first, identity);
            },
            &m_cancel);
    }
}
