// orvane-cli extract: extracts entries of an archive as a run does before it validates a book.

#include "Verb.h"

#include "globals/Errors.h"
#include "zip/ZipArchive.h"

namespace {

const QCommandLineOption toOption({QStringLiteral("d"), QStringLiteral("to")},
                                  QStringLiteral("Folder to extract into (default: the current folder)."),
                                  QStringLiteral("DIR"), QStringLiteral("."));

// Opens the archive named first, extracts each NAME pattern into --to (default "."), and prints
// every path that ExtractFiles returns.
int RunExtract(CliInvocation &inv)
{
    TZipArchive zip;
    zip.FileName = inv.args.first();
    zip.BaseDir = inv.parser.value(toOption);
    QStringList names = inv.args.mid(1);
    // Without names, the single pattern "*" extracts every entry.
    if (names.isEmpty())
        names.append(QStringLiteral("*"));
    try {
        zip.OpenArchive(TZipArchive::omRead);
        // Patterns are extracted one after another, and each returned path is printed as it comes
        // back.
        for (const QString &name : names)
            for (const QString &written : zip.ExtractFiles(name))
                inv.out << written << '\n';
        zip.CloseArchive();
    } catch (const EOrvane &e) {
        inv.Warn(e.Message());
        return ExitSomeFailed;
    }
    return ExitOk;
}

const CliVerbRegistration registration({
    QStringLiteral("extract"),
    QStringLiteral("Extract the entries named NAME (\"*\" and \"?\" allowed; default all) of ARCHIVE"),
    QStringLiteral("ARCHIVE [NAME...]"),
    1,
    [](QCommandLineParser &p) { p.addOption(toOption); },
    RunExtract,
    QStringLiteral("The archive, then the entries to extract (\"*\" and \"?\" allowed; a bare name matches in every "
                   "folder; default all)."),
});

}  // namespace
