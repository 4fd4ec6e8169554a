#include "dups/DupGroups.h"

#include <QByteArray>
#include <QHash>

namespace {

// Same bytes give the same description, so a book with a document id needs no key of its bytes:
// its copies share its document key anyway.
QByteArray GroupKey(const TBookIdentity &id)
{
    if (id.State != TIdentityState::Read)
        return {};
    if (id.HasDocument)
        return QByteArray(1, 'D')
            + QByteArray(reinterpret_cast<const char *>(id.Document.data()), int(id.Document.size()));
    return QByteArray(1, 'C') + QByteArray(reinterpret_cast<const char *>(id.Content.data()), int(id.Content.size()));
}

}  // namespace

std::vector<TDupPlace> GroupDuplicates(const std::vector<TBookIdentity> &rows)
{
    std::vector<TDupPlace> places(rows.size());
    QHash<QByteArray, int> firstOf;  // key -> first row with it
    std::vector<int> next(rows.size(), -1);  // the next row of the same key
    std::vector<int> last(rows.size(), -1);  // of a first row: the last row of its key so far
    firstOf.reserve(qsizetype(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const QByteArray key = GroupKey(rows[size_t(i)]);
        if (key.isEmpty())
            continue;
        const auto found = firstOf.constFind(key);
        if (found == firstOf.constEnd()) {
            firstOf.insert(key, i);
            last[size_t(i)] = i;
            continue;
        }
        const int first = found.value();
        next[size_t(last[size_t(first)])] = i;
        last[size_t(first)] = i;
    }
    int groups = 0;
    for (int first = 0; first < int(rows.size()); ++first) {
        if (last[size_t(first)] == first || last[size_t(first)] < 0)
            continue;  // alone, or not the first of its key
        int newest = first;
        int count = 0;
        for (int i = first; i >= 0; i = next[size_t(i)]) {
            ++count;
            if (CompareNewness(rows[size_t(i)], rows[size_t(newest)]) > 0)
                newest = i;
        }
        ++groups;
        for (int i = first; i >= 0; i = next[size_t(i)]) {
            TDupPlace &p = places[size_t(i)];
            p.Group = groups;
            p.Newest = newest;
            p.Count = count;
            p.Role = i == newest                                     ? TDupRole::Newest
                : SameContent(rows[size_t(i)], rows[size_t(newest)]) ? TDupRole::Copy
                                                                     : TDupRole::Older;
        }
    }
    return places;
}

QString DupRoleWord(TDupRole role)
{
    switch (role) {
    case TDupRole::Newest: return QStringLiteral("newest");
    case TDupRole::Copy: return QStringLiteral("copy");
    case TDupRole::Older: return QStringLiteral("older");
    case TDupRole::Single: break;
    }
    return {};
}
