#pragma once
// The file list as the view shows it: a thin Qt model over the core's TBookList, which holds the
// rows, their check states and ids. Every change goes through here so the view hears of it.

#include "list/BookList.h"

#include <QAbstractTableModel>
#include <QIcon>

class TListDuplicates;

class TFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TFileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // While a run goes the user's changes are refused: the ticks, the order, the rows. What the
    // run itself notes (outcomes, the report) still goes in.
    void SetLocked(bool locked);
    bool Locked() const { return m_locked; }

    // Appends rows at the end, unchecked, in one insertion.
    void AppendEntries(const QList<TListEntry> &entries);
    // Removes every row with its record.
    void Clear();
    // Sets every row's check state without any per-row notification.
    void SetAllChecks(Qt::CheckState state);
    // Space: the lead row's box flips and the other rows take its new state.
    void ToggleChecks(const std::vector<int> &rows, int lead);
    // Removes the rows at these positions, each run of neighbours in one removal.
    void RemoveRows(const std::vector<int> &rows);
    // As soon as the run has done a row: it shows its outcome, is unticked and follows its book,
    // so that a look at it during the run finds the book where it now is.
    void TakeRowReport(const TRowReport &report);
    // After a run: the rows it did show their outcome, are unticked and follow their books.
    void TakeRunReport(const TRunReport &report);
    // After an undo: the rows follow the books it put back.
    void FollowUndo(const QList<QPair<QString, QString>> &movedBack);
    // Stable sort by the column with this tag (ascending or descending).
    void SortByColumn(int tag, Qt::SortOrder order);

    // The rows, for the run and for reading.
    const TBookList &List() const { return m_list; }
    const TListEntry &Entry(int row) const { return m_list.At(row).Entry; }
    Qt::CheckState CheckState(int row) const { return m_list.At(row).Check; }
    int CheckedCount() const { return m_list.CheckedCount(); }
    quint64 RowId(int row) const { return m_list.At(row).Id; }
    int RowOfId(quint64 id) const { return m_list.IndexOf(id); }

    void SetFileIcon(const QIcon &icon) { m_fileIcon = icon; }
    // The column "Копии" and its tooltips read the list's duplicates here (none: empty column).
    void SetDuplicates(const TListDuplicates *duplicates) { m_duplicates = duplicates; }
    // The duplicates were grouped anew.
    void CopiesChanged();
    // Unticks the rows at these positions.
    void Uncheck(const std::vector<int> &rows);

private:
    // The check column's header shows whether none, some or all rows are ticked.
    void ChecksMayHaveChanged();

    TBookList m_list;
    Qt::CheckState m_headerState = Qt::Unchecked;
    bool m_locked = false;
    QIcon m_fileIcon;
    const TListDuplicates *m_duplicates = nullptr;
};
