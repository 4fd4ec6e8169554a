// orvane-cli dups: the books that paths give more than once, as copies or versions.

#include "Verb.h"

#include "dups/DupGroups.h"
#include "dups/IdentityGather.h"
#include "globals/FieldText.h"
#include "list/BookInputs.h"

#include <thread>
#include <vector>

namespace {

const QCommandLineOption
    kRecursive({QStringLiteral("r"), QStringLiteral("recursive")},
               QStringLiteral("A folder gives the .fb2 files and .zip archives of all its subfolders too."));

int RunDups(CliInvocation &inv)
{
    QList<TListEntry> rows;
    // Rows are collected first, in input order, so a row's index is also its slot in identities
    // and texts.
    int status = ForEachBookInput(
        inv, [&](const TBookInput &book) { rows.append(book.Entry); }, inv.parser.isSet(kRecursive));

    std::vector<TBookIdentity> identities(size_t(rows.size()));
    std::vector<TIdentityText> texts(size_t(rows.size()));
    // The vectors are sized before gathering so the callback only writes the slot of the row it is
    // given.
    GatherIdentities(rows, int(std::thread::hardware_concurrency()),
                     [&](int row, const TBookIdentity &identity, const TIdentityText &text) {
                         identities[size_t(row)] = identity;
                         texts[size_t(row)] = text;
                     });
    for (int i = 0; i < rows.size(); ++i) {
        // An unreadable book is reported but keeps its slot in identities, which is passed as a
        // whole to GroupDuplicates.
        if (identities[size_t(i)].State != TIdentityState::Read) {
            inv.err << IdentitySourceText(rows[i]) << ": the book cannot be read\n";
            status = ExitSomeFailed;
        }
    }

    // Each group together, in the order of its first row; the newest first.
    const std::vector<TDupPlace> places = GroupDuplicates(identities);
    // Group numbers start at 1 and 0 means no group, so groups[k] holds the rows of group k+1 in
    // row order. For example, places with groups 0, 2, 1, 2 give groups {{2}, {1, 3}}.
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < int(places.size()); ++i) {
        const TDupPlace &p = places[size_t(i)];
        if (p.Group == 0)
            continue;
        if (size_t(p.Group) > groups.size())
            groups.resize(size_t(p.Group));
        groups[size_t(p.Group - 1)].push_back(i);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        // The newest row is read from the place of the group's first member, printed first, and
        // followed by the other members in row order.
        const int newest = places[size_t(groups[g].front())].Newest;
        std::vector<int> order{newest};
        for (const int i : groups[g])
            if (i != newest)
                order.push_back(i);
        // g + 1 restores the 1-based group number; each text column passes through FieldText.
        for (const int i : order)
            inv.out << (g + 1) << '\t' << DupRoleWord(places[size_t(i)].Role) << '\t'
                    << FieldText(IdentitySourceText(rows[i])) << '\t' << FieldText(texts[size_t(i)].Id) << '\t'
                    << FieldText(texts[size_t(i)].Version) << '\n';
    }
    return status;
}

const CliVerbRegistration registration({
    QStringLiteral("dups"),
    QStringLiteral("List the books that paths give more than once: GROUP<TAB>newest|copy|older<TAB>PATH<TAB>ID<TAB>"
                   "VERSION per line"),
    QStringLiteral("PATH..."),
    1,
    [](QCommandLineParser &p) {
        p.addOption(kRecursive);
        p.addOption(NullOption());
    },
    RunDups,
    PathsHelp(),
});

}  // namespace
