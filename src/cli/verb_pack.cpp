// orvane-cli pack: packs each file into FILE.zip as a run's packing step does.

#include "Verb.h"

#include "globals/Errors.h"
#include "zip/BookArchive.h"

namespace {

int RunPack(CliInvocation &inv)
{
    int status = ExitOk;
    TZipArchive zip;
    // Each file is packed on its own; a failure is warned of, and the remaining files are still
    // packed.
    for (const QString &file : inv.args) {
        try {
            BookArchive(zip, file, file);
            // The printed name is the archive's FileName as BookArchive left it for this file.
            inv.out << zip.FileName << '\n';
        } catch (const EOrvane &e) {
            inv.Warn(e.Message());
            status = ExitSomeFailed;
        }
    }
    return status;
}

const CliVerbRegistration registration({
    QStringLiteral("pack"),
    QStringLiteral("Pack each FILE into FILE.zip (the file itself is kept)"),
    QStringLiteral("FILE..."),
    1,
    {},
    RunPack,
    QStringLiteral("Files to pack; each becomes FILE.zip beside it, an earlier one replaced only when the new one is "
                   "complete."),
});

}  // namespace
