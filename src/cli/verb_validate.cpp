// orvane-cli validate PATH...: checks each book against the FictionBook schema.

#include "Verb.h"

#include "config/Folders.h"
#include "globals/Errors.h"
#include "info/InputBook.h"
#include "validate/ValidateBook.h"
#include "zip/ZipArchive.h"

namespace {

// Validates every book input against the schema in UtilsDir. A single TZipArchive is shared by all
// the books. Valid books print "OK name" to the output stream. Invalid ones are warned about and
// set ExitSomeFailed, while the loop goes on to the next book.
int RunValidate(CliInvocation &inv)
{
    int status = ExitOk;
    TZipArchive zip;
    try {
        const int paths = ForEachBookInput(inv, [&](const TBookInput &book) {
            QString errorText;
            if (ValidateInputBook(book, zip, errorText, UtilsDir)) {
                inv.out << "OK " << book.Name << "\n";
            } else {
                inv.Warn(book.Name + QStringLiteral(": ") + ValidationErrorLine(errorText));
                status = ExitSomeFailed;
            }
        });
        // A nonzero code from ForEachBookInput, for paths it could not use, takes precedence over
        // the books' own result.
        return paths != ExitOk ? paths : status;
    } catch (const EOrvane &e) {
        // No usable schema: no book can be checked.
        inv.Warn(e.Message());
        return ExitFatal;
    }
}

const CliVerbRegistration registration({
    QStringLiteral("validate"),
    QStringLiteral("Check books against the FictionBook schema (exit 1 when one is invalid)."),
    QStringLiteral("PATH..."),
    1,
    [](QCommandLineParser &p) { p.addOption(NullOption()); },
    RunValidate,
    PathsHelp(),
});

}  // namespace
