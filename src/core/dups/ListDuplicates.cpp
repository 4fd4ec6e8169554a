/*
 * Keeps identities by row id, which survives reordering. Regroup maps the list's current order to
 * positions for GroupDuplicates, then stores each grouped row's place by id and the members of
 * each group. The count column, the tooltip and the ticked-but-not-newest query all read these
 * stored places.
 */
#include "dups/ListDuplicates.h"

#include "dups/IdentityGather.h"

#include <QStringList>

void TListDuplicates::Clear()
{
    m_identities.clear();
    m_places.clear();
    m_members.clear();
}

void TListDuplicates::Regroup(const TBookList &list)
{
    m_places.clear();
    m_members.clear();
    std::vector<TBookIdentity> identities(size_t(list.Count()));
    // A row whose identity is not stored gets a default-constructed one.
    for (int i = 0; i < list.Count(); ++i)
        identities[size_t(i)] = m_identities.value(list.At(i).Id);
    const std::vector<TDupPlace> places = GroupDuplicates(identities);
    for (int i = 0; i < int(places.size()); ++i) {
        if (places[size_t(i)].Group == 0)
            continue;
        const RowId id = list.At(i).Id;
        m_places.insert(id, places[size_t(i)]);
        // Rows are visited in list order, so each group's member list is in list order too.
        m_members[places[size_t(i)].Group].append(id);
    }
}

QString TListDuplicates::CountText(RowId row) const
{
    const TDupPlace p = Place(row);
    return p.Group ? QString::number(p.Count) : QString();
}

QString TListDuplicates::Tip(const TBookList &list, RowId row) const
{
    const TDupPlace p = Place(row);
    // Newest is a list position from the last Regroup, so it is checked against the list's current
    // size.
    if (!p.Group || p.Newest < 0 || p.Newest >= list.Count())
        return {};
    // A book held a thousand times must not make a tooltip of a screen's height.
    constexpr int kShown = 10;
    const RowId newest = list.At(p.Newest).Id;
    QStringList lines{QStringLiteral("Копий в списке: %1").arg(p.Count),
                      QStringLiteral("Новейшая: ")
                          + (newest == row ? QStringLiteral("эта") : IdentitySourceText(list.At(p.Newest).Entry)),
                      QStringLiteral("Другие:")};
    int others = 0;
    for (const RowId other : m_members.value(p.Group)) {
        const int at = list.IndexOf(other);
        // The row itself and members no longer in the list are skipped.
        if (other == row || at < 0)
            continue;
        if (++others <= kShown)
            lines << IdentitySourceText(list.At(at).Entry);
    }
    // Example: 25 others show ten source lines, then a line counting the remaining 15.
    if (others > kShown)
        lines << QStringLiteral("... ещё %1").arg(others - kShown);
    return lines.join(QLatin1Char('\n'));
}

std::vector<int> TListDuplicates::TickedButNewest(const TBookList &list) const
{
    std::vector<int> rows;
    for (int i = 0; i < list.Count(); ++i) {
        const TListRow &r = list.At(i);
        // Partly checked rows count as ticked; only Unchecked rows are left out.
        if (r.Check == Qt::Unchecked)
            continue;
        const TDupPlace p = Place(r.Id);
        if (p.Group && p.Role != TDupRole::Newest)
            rows.push_back(i);
    }
    return rows;
}
