/*
 * Looks up full genre names by code, ignoring case, in a table file's GENRES section; each path is
 * parsed once under a mutex and cached for the process, the first line of a repeated code winning.
 */
#include "config/Genres.h"

#include "config/Folders.h"
#include "config/IniFile.h"

#include <QHash>
#include <QMutex>

namespace {
using TGenreTable = QHash<QString, QString>;  // case-folded code -> name

TGenreTable Table(const QString &genresFile)
{
    static QMutex mutex;
    static QHash<QString, TGenreTable> tables;
    QMutexLocker lock(&mutex);
    auto it = tables.find(genresFile);
    if (it == tables.end()) {
        TGenreTable table;
        for (const auto &[code, name] : TIniFile(genresFile).ReadSection(QStringLiteral("GENRES")))
            if (!table.contains(code.toCaseFolded()))  // the first line of a code counts
                table.insert(code.toCaseFolded(), name);
        // A missing or unreadable file caches an empty table, so that path is never read again.
        it = tables.insert(genresFile, table);
    }
    return *it;
}
}  // namespace

QString FullGenreName(const QString &code, const QString &genresFile)
{
    if (code.isEmpty())
        return {};
    return Table(genresFile).value(code.toCaseFolded());
}

QString FullGenreName(const QString &code) { return FullGenreName(code, UtilsDir + QStringLiteral("genres.list")); }
