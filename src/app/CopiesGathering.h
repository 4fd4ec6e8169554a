#pragma once
// Finds the copies among the rows of the file list: reads each new row's identity on worker
// threads (the window never waits for it), shows the progress in the status bar, and regroups
// the rows as identities arrive, as rows go and as the list is sorted.

#include "dups/ListDuplicates.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class QLabel;
class QStatusBar;
class QTimer;
class TFileListModel;

class TCopiesGathering : public QObject {
    Q_OBJECT
public:
    TCopiesGathering(TFileListModel *model, QStatusBar *statusBar, QObject *parent = nullptr);
    ~TCopiesGathering() override;

    const TListDuplicates &Duplicates() const { return m_duplicates; }
    // Rows whose identity is still being read.
    int Pending() const { return m_total - m_done; }
    // "Оставить только новейшие копии": unticks every ticked row that is not the newest of its
    // group (of exact copies, the first in list order keeps its tick). Deletes nothing.
    void KeepNewestOnly();

private:
    void RowsAdded(int first, int last);
    void Reset();
    void Drain();
    void Regroup();
    void Work();

    QPointer<TFileListModel> m_model;  // the window may delete the list first
    QLabel *m_label;
    QTimer *m_timer;
    TListDuplicates m_duplicates;
    int m_total = 0, m_done = 0;  // rows queued and read since the list was last idle

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<TListDuplicates::RowId, TListEntry>> m_queue;
    std::vector<std::pair<TListDuplicates::RowId, TBookIdentity>> m_ready;
    quint64 m_generation = 0;  // changes when the list is emptied: work for it is dropped
    bool m_quit = false;
    std::atomic_bool m_cancel{false};
    std::thread m_thread;
};
