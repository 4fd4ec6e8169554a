/*
 * Copies the checked rows that have an entry, in list order. m_at maps each id to its place, so
 * NextRow is a lookup.
 */
#include "run/RowSnapshot.h"

TRowSnapshot::TRowSnapshot(const TRunRows &rows)
{
    for (RowId row = rows.FirstRow(); row != NoRow; row = rows.NextRow(row)) {
        const TListEntry *entry = rows.Entry(row);
        if (!entry || !rows.IsChecked(row))
            continue;
        m_at.insert(row, m_order.size());
        m_order.append(row);
        m_entries.insert(row, *entry);
    }
}

TRunRows::RowId TRowSnapshot::NextRow(RowId row) const
{
    // An unknown id gets -1 and gives NoRow, as the last row does: with order [5, 9], NextRow(5)
    // is 9 and NextRow(9) is NoRow.
    const qsizetype at = m_at.value(row, -1);
    return at < 0 || at + 1 >= m_order.size() ? NoRow : m_order.at(at + 1);
}

const TListEntry *TRowSnapshot::Entry(RowId row) const
{
    const auto it = m_entries.constFind(row);
    return it == m_entries.constEnd() ? nullptr : &*it;
}
