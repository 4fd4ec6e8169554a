// orvane-cli info PATH...: the metadata record of each book, as the run would fill it.

#include "Verb.h"

#include "book/ExtractBookInfo.h"
#include "globals/Errors.h"
#include "info/InputBook.h"
#include "zip/ZipArchive.h"

namespace {

int RunInfo(CliInvocation &inv)
{
    int status = ExitOk;
    // first puts a blank line between records but none before the first one.
    bool first = true;
    TZipArchive zip;
    const int paths = ForEachBookInput(inv, [&](const TBookInput &book) {
        TBookData rec;
        try {
            // Opening and reading share one try, so a failure in either is warned of and only that
            // book is skipped.
            rec = BookRecord(OpenInputBook(book, zip, true));
        } catch (const EOrvane &e) {
            inv.Warn(book.Name + QStringLiteral(": ") + e.Message());
            status = ExitSomeFailed;
            return;
        }
        if (!first)
            inv.out << "\n";
        first = false;
        inv.out << book.Name << "\n";
        // Pointers into rec avoid copying the texts. The table fixes the print order, one "Name:
        // value" line per field, so an empty field prints as "Name: ".
        const std::pair<const char *, const QString *> fields[] = {{"LastName", &rec.LastName},
                                                                   {"FirstName", &rec.FirstName},
                                                                   {"MiddleName", &rec.MiddleName},
                                                                   {"Title", &rec.Title},
                                                                   {"Sequence", &rec.Sequence},
                                                                   {"SeqNum", &rec.SeqNum},
                                                                   {"Lang", &rec.Lang},
                                                                   {"Publisher", &rec.Publisher},
                                                                   {"Genre", &rec.Genre},
                                                                   {"City", &rec.City},
                                                                   {"Year", &rec.Year}};
        for (const auto &[name, value] : fields)
            inv.out << name << ": " << *value << "\n";
        // Each record reaches standard output as soon as it is complete, before the next book is
        // read.
        inv.out.flush();
    });
    // A path-level status from ForEachBookInput takes precedence over the per-book read status.
    return paths != ExitOk ? paths : status;
}

const CliVerbRegistration registration(CliVerb{
    QStringLiteral("info"),
    QStringLiteral("Print the metadata record of each book (the error that reading it raised on standard error)."),
    QStringLiteral("PATH..."),
    1,
    [](QCommandLineParser &p) { p.addOption(NullOption()); },
    RunInfo,
    PathsHelp(),
});

}  // namespace
