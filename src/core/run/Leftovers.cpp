/*
 * Clears a folder's leftovers at most once per run, in two passes tracked apart: stale scratch
 * files on the first call, and packed twins on the first call with packing.
 */
#include "run/Leftovers.h"

#include "files/ScratchFile.h"
#include "journal/RunJournal.h"
#include "zip/BookArchive.h"

#include <QDir>
#include <QFile>

int TRunLeftovers::Clear(const QString &folder, bool packing, const QString &scratchDir, TRunJournal *journal)
{
    int removed = 0;
    if (!m_cleared.contains(folder)) {
        m_cleared.insert(folder);
        removed += RemoveStaleScratchFiles(folder);
    }
    // A folder first met without packing is still scanned for twins when a later call packs.
    if (!packing || m_clearedPacked.contains(folder))
        return removed;
    m_clearedPacked.insert(folder);
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files);
    // Held as a set, so each name's archive is found without rescanning the listing.
    const QSet<QString> present(names.cbegin(), names.cend());
    for (const QString &name : names) {
        const QString zip = name + QStringLiteral(".zip");
        const QString file = dir.filePath(name);
        if (!present.contains(zip) || !ArchiveHoldsExactly(dir.filePath(zip), file, name, scratchDir))
            continue;
        if (journal)
            journal->KeepCopy(file);
        if (QFile::remove(file))
            ++removed;
    }
    return removed;
}
