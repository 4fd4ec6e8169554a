#pragma once
// The duplicates of the file list: the identities of its rows, kept by row id as they are read,
// and the groups of the rows in the list's order now.

#include "dups/DupGroups.h"
#include "list/BookList.h"

#include <QHash>
#include <QString>

#include <vector>

class TListDuplicates {
public:
    using RowId = TBookList::RowId;

    void SetIdentity(RowId row, const TBookIdentity &identity) { m_identities.insert(row, identity); }
    bool Known(RowId row) const { return m_identities.contains(row); }
    void Clear();

    // Groups the rows as `list` holds them now (rows not read yet are alone).
    void Regroup(const TBookList &list);
    TDupPlace Place(RowId row) const { return m_places.value(row); }

    // The column's text: how many rows hold the row's book; empty when it alone does.
    QString CountText(RowId row) const;
    // The others that hold the row's book, and which one is the newest.
    QString Tip(const TBookList &list, RowId row) const;
    // The positions of the ticked rows that are not the newest of their groups.
    std::vector<int> TickedButNewest(const TBookList &list) const;

private:
    QHash<RowId, TBookIdentity> m_identities;
    QHash<RowId, TDupPlace> m_places;  // rows in groups only; Newest is a position in the list
    QHash<int, QList<RowId>> m_members;  // by group, in list order
};
