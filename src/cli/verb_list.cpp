// orvane-cli list: the rows of the file list that paths give, as the program would add them.

#include "Verb.h"

#include "globals/FieldText.h"
#include "list/BookInputs.h"

namespace {

const QCommandLineOption
    kRecursive({QStringLiteral("r"), QStringLiteral("recursive")},
               QStringLiteral("A folder gives the .fb2 files and .zip archives of all its subfolders too."));

// Prints one tab-separated line per book as ForEachBookInput yields it, so the exit status is
// ForEachBookInput's alone.
int RunList(CliInvocation &inv)
{
    return ForEachBookInput(
        inv,
        [&](const TBookInput &book) {
            const TListEntry &row = book.Entry;
            // The third column is the archive path for a book inside an archive, otherwise its
            // folder.
            inv.out << FieldText(row.FileName) << '\t' << row.FileSize << '\t'
                    << FieldText(row.InArchive ? row.ArchivePath : row.FileDir) << '\n';
        },
        inv.parser.isSet(kRecursive));
}

const CliVerbRegistration registration({
    QStringLiteral("list"),
    QStringLiteral("List the books that paths give: NAME<TAB>SIZE<TAB>ARCHIVE or FOLDER per line"),
    QStringLiteral("PATH..."),
    1,
    [](QCommandLineParser &p) {
        p.addOption(kRecursive);
        p.addOption(NullOption());
    },
    RunList,
    PathsHelp(),
});

}  // namespace
