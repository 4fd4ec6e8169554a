#pragma once
// The checked rows of a list as they are when a run starts, for a run on another thread than
// the one that owns the list: the run reads this copy, never the list, which that thread goes on
// changing (each row's outcome as it comes).

#include "rows/RunRows.h"

#include <QHash>
#include <QList>

class TRowSnapshot : public TRunRows {
public:
    explicit TRowSnapshot(const TRunRows &rows);

    RowId FirstRow() const override { return m_order.isEmpty() ? NoRow : m_order.first(); }
    RowId NextRow(RowId row) const override;
    bool IsChecked(RowId row) const override { return m_entries.contains(row); }
    const TListEntry *Entry(RowId row) const override;
    int CheckedCount() const override { return int(m_order.size()); }

private:
    QList<RowId> m_order;
    QHash<RowId, TListEntry> m_entries;
    QHash<RowId, qsizetype> m_at;  // each row's place in m_order
};
