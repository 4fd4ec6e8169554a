/*
 * Gives the verbs that keep run journals a shared --journal-dir option, and resolves their folder:
 * the option's value when it is non-empty, otherwise JournalFolder().
 */
#include "Verb.h"

#include "journal/JournalFiles.h"

const QCommandLineOption &JournalDirOption()
{
    static const QCommandLineOption option(
        QStringLiteral("journal-dir"),
        QStringLiteral("Folder of the run journals (default: journal/ in the per-user state folder)."),
        QStringLiteral("DIR"));
    return option;
}

QString CliJournalFolder(const CliInvocation &inv)
{
    const QString dir = inv.parser.value(JournalDirOption());
    return dir.isEmpty() ? JournalFolder() : dir;
}
