#pragma once
// Reading journals back, and the list of the runs that can still be undone.

#include "journal/JournalStep.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

// StateDir + "journal/": the per-user state folder of the program (beside a portable copy).
QString JournalFolder();

struct TJournalFile {
    QString Path;
    bool IsUndo = false;
    QString Undoes;  // an undo: the file name of the journal it takes back
    QDateTime Started;
    QList<TJournalStep> Steps;  // in the order they were written
    QList<int> BadLines;  // line numbers (from 1) that are no step: edited by hand or damaged
    QString End;  // "done", "cancelled", "failed"; empty when the run was killed

    // The steps that undo takes back: all but the scratch extractions, which touched no book.
    int Operations() const;
};

// Reads a journal. Raises "Файл "%1" не является журналом обработки" for a file without the
// journal's first line, and the system's reason when it cannot be read. A last line without
// its LF is dropped: it was being written when the process died.
TJournalFile ReadJournal(const QString &path);

struct TJournalInfo {
    QString Path;
    bool IsUndo = false;
    QString Undoes;
    QDateTime Started;
    int Steps = 0;  // file operations, scratch extractions not counted
    QString End;
    bool Undone = false;  // taken back by a complete undo that was not itself taken back
};

// A journal's head, end and number of operations without keeping its steps: from its first and
// last lines when it ended (the end line counts them), else from one pass over it. Raises as
// ReadJournal does.
TJournalInfo ReadJournalInfo(const QString &path);

// A journal's steps from the last to the first, read a piece at a time from its end: a journal of
// any length is taken back in little memory. One pass from the start first finds its head, its
// lines that are no step and its number of operations.
class TJournalBackward {
public:
    // Raises as ReadJournal does.
    explicit TJournalBackward(const QString &path);
    const TJournalInfo &Info() const { return m_info; }
    const QList<int> &BadLines() const { return m_badLines; }
    // The step before the one given last (the last step at first); false when there is none.
    bool Previous(TJournalStep &step);

private:
    bool previousLine(QByteArray &line);

    QFile m_file;
    TJournalInfo m_info;
    QList<int> m_badLines;
    QByteArray m_buffer;  // the unread part of the piece read last
    qint64 m_at = 0;  // where that piece began
    int m_line = 0;  // the number of the line given next
    bool m_started = false, m_done = false;
};

// Every journal of `folder`, newest first. Unreadable files are left out.
QList<TJournalInfo> ListJournals(const QString &folder);

// Removes the journals of `folder` (with their kept files) but the newest `keep`.
void PruneJournals(const QString &folder, int keep);
// The journal "Отменить последнюю обработку" takes back: the newest run that is not undone
// (an undo that stopped half-way leaves its run not undone, so it is finished first). Empty
// when there is none.
QString LastUndoable(const QString &folder);
