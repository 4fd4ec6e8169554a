/*
 * Builds per-process scratch folder names from the process id, deletes those whose process is
 * gone, and forms a row's working, sorted and bad-file paths by plain concatenation. Folder
 * arguments must already end in "/", since nothing here adds one.
 */
#include "files/RunPaths.h"

#include "files/DeleteFolderTree.h"
#include "files/ScratchFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>

QString RunExtractDir(const QString &tempDir)
{
    return tempDir + QStringLiteral("run-%1/").arg(QCoreApplication::applicationPid());
}

QString UndoScratchDir(const QString &tempDir)
{
    return tempDir + QStringLiteral("undo-%1/").arg(QCoreApplication::applicationPid());
}

void RemoveStaleRunExtractDirs(const QString &tempDir)
{
    if (tempDir.isEmpty())
        return;  // not the current folder
    // Only the two names this code forms are matched, with an id of at most ten digits. A folder
    // whose process still answers, even with EPERM, is kept.
    static const QRegularExpression name(QStringLiteral("^(?:run|undo)-([0-9]{1,10})$"));
    const QDir dir(tempDir);
    // With NoSymLinks, a link named like a run folder is passed over, so its target is never
    // deleted.
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = name.match(sub);
        if (m.hasMatch() && !ProcessAlive(m.captured(1).toLongLong()))
            DeleteFolderTree(dir.filePath(sub));
    }
}

QString WorkingPath(const TListEntry &entry, const QString &extractDir)
{
    if (entry.ArchivePath.isEmpty())
        return entry.FileDir + entry.FileName;
    return extractDir + entry.StoredPath + entry.FileName;
}

QString SortedFolder(const QString &endDir, const QString &sortResult)
{
    QString rel = sortResult;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder = endDir;
    // Example: "Author\..\Title" gives the levels Author, .. and Title; ".." is dropped, so the
    // result is endDir + "Author/Title/".
    for (const QString &level : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (level != QLatin1String(".") && level != QLatin1String(".."))
            folder += level + QLatin1Char('/');
    return folder;
}

QString BadFilePath(const QString &badDir, const TListEntry &entry) { return badDir + entry.FileName; }
