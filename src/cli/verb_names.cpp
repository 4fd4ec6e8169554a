// orvane-cli names PATH...: the new file name and the target folder of each book, the
// preview of a run's rename and sort steps under the given settings.

#include "Verb.h"

#include "book/ExtractBookInfo.h"
#include "config/AppSettings.h"
#include "globals/Errors.h"
#include "globals/FieldText.h"
#include "info/InputBook.h"
#include "names/TargetNames.h"
#include "zip/ZipArchive.h"

namespace {

int RunNames(CliInvocation &inv)
{
    LoadCliSettings(inv);
    int status = ExitOk;
    TZipArchive zip;
    const int paths = ForEachBookInput(inv, [&](const TBookInput &book) {
        try {
            // One extraction serves both names: the record is the same each time.
            const TBookData record = BookRecord(OpenInputBook(book, zip, true));
            inv.out << FieldText(book.Name) << '\t' << FieldText(BookRename(record, AppSettings)) << '\t'
                    << FieldText(BookSort(record, AppSettings), false) << '\n';
        } catch (const EOrvane &e) {
            inv.Warn(book.Name + QStringLiteral(": ") + e.Message());
            status = ExitSomeFailed;
        }
    });
    return paths != ExitOk ? paths : status;
}

const CliVerbRegistration registration(CliVerb{
    QStringLiteral("names"),
    QStringLiteral("Print each book's path, new file name and target folder, tab-separated."),
    QStringLiteral("PATH..."),
    1,
    [](QCommandLineParser &p) { p.addOption(NullOption()); },
    RunNames,
    PathsHelp(),
});

}  // namespace
