// orvane-cli convert --to txt|html|rtf|epub --out DIR PATH...: converts each book as a run does.

#include "Verb.h"

#include "book/ExtractBookInfo.h"
#include "config/Folders.h"
#include "convert/BookConversion.h"
#include "files/Paths.h"
#include "globals/Errors.h"
#include "info/InputBook.h"
#include "zip/ZipArchive.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QCommandLineOption kTo(QStringLiteral("to"), QStringLiteral("Format: txt, html, rtf or epub."),
                             QStringLiteral("FORMAT"));
const QCommandLineOption kOut(QStringLiteral("out"), QStringLiteral("Folder of the converted files."),
                              QStringLiteral("DIR"));

int RunConvert(CliInvocation &inv)
{
    // The position in this list is the format number handed to PrepareConversion: txt 0, html 1,
    // rtf 2, epub 3. A missing or unknown --to gives -1.
    const int type =
        QStringList{QStringLiteral("txt"), QStringLiteral("html"), QStringLiteral("rtf"), QStringLiteral("epub")}
            .indexOf(inv.parser.value(kTo));
    if (type < 0 || !inv.parser.isSet(kOut)) {
        inv.err << "orvane-cli convert: --to txt|html|rtf|epub and --out DIR are required\n";
        return ExitUsage;
    }
    // Native separators become '/' and a trailing slash is ensured, so folder + name below forms
    // the output path.
    const QString folder = WithTrailingSlash(QDir::fromNativeSeparators(inv.parser.value(kOut)));
    // mkpath also succeeds when the folder exists already; a failure stops the verb before any
    // book is opened.
    if (!QDir().mkpath(folder)) {
        inv.err << "orvane-cli convert: cannot create the folder " << folder << "\n";
        return ExitFatal;
    }
    // Prepared once for the chosen format and reused for every book.
    TBookConversion conversion;
    conversion.PrepareConversion(type, UtilsDir);
    int status = ExitOk;
    // One archive object is handed to every OpenInputBook call.
    TZipArchive zip;
    // As in a run, a failed conversion ends the whole job.
    struct TConversionFailed {};
    // TConversionFailed is thrown inside the callback and passes out through ForEachBookInput, so
    // no book after the failed one is visited.
    try {
        const int paths = ForEachBookInput(inv, [&](const TBookInput &book) {
            IXMLFictionBook document;
            // A book that cannot be opened or read is only warned of; the job goes on and ends
            // with ExitSomeFailed.
            try {
                document = OpenInputBook(book, zip);
                // Read as a run reads it: the elements it misses are created and show in the output.
                (void)BookRecord(document);
            } catch (const EOrvane &e) {
                inv.Warn(book.Name + QStringLiteral(": ") + e.Message());
                status = ExitSomeFailed;
                return;
            }
            try {
                const QString name = conversion.ConvertBook(document, folder, book.Entry.FileName);
                inv.out << "OK " << book.Name << " -> " << folder + name << "\n";
            } catch (const EOrvane &e) {
                inv.Warn(book.Name + QStringLiteral(": ") + e.Message());
                throw TConversionFailed{};
            }
        });
        // A path-level status from ForEachBookInput takes precedence over the per-book read
        // status.
        return paths != ExitOk ? paths : status;
    } catch (const TConversionFailed &) {
        return ExitFatal;
    }
}

// Registered during static initialisation; at least one path is required.
const CliVerbRegistration registration({
    QStringLiteral("convert"),
    QStringLiteral("Convert books to txt, html or rtf by the style sheets of utils/, or to epub."),
    QStringLiteral("PATH..."),
    1,
    [](QCommandLineParser &parser) {
        parser.addOption(kTo);
        parser.addOption(kOut);
        parser.addOption(NullOption());
    },
    RunConvert,
    PathsHelp(),
});

}  // namespace
