/*
 * Maps a row of the file list to a file on disk: a loose file by its working path, an archive
 * entry by extracting it below the scratch folder through TZipArchive. That file is then either
 * described by BookInfo or read for its metadata record.
 */
#include "info/EntryInfo.h"

#include "book/ExtractBookInfo.h"
#include "files/RunPaths.h"
#include "list/BookSources.h"
#include "zip/ZipArchive.h"
#include "zip/ZipErrors.h"

QString InfoStatusText(const TListEntry &entry)
{
    // For example "books.zip#a.fb2" for an archive entry, or the folder and the name for a loose
    // file.
    return entry.InArchive ? entry.ArchivePath + QLatin1Char('#') + entry.FileName : entry.FileDir + entry.FileName;
}

QString EntryFile(const TListEntry &entry, const QString &tempDir)
{
    if (!entry.InArchive)
        return WorkingPath(entry, tempDir);
    TZipArchive zip;
    zip.FileName = entry.ArchivePath;
    zip.OpenArchive(TZipArchive::omRead);
    zip.BaseDir = tempDir;
    const QString extracted = ExtractListEntry(zip, entry);
    zip.CloseArchive();
    // A copy left by an earlier extraction of the same name must not pass for this entry.
    if (extracted.isEmpty())
        throw ZipEntryError(zeFileNotFound, entry.StoredPath + entry.FileName, entry.ArchivePath);
    return extracted;
}

void DescribeEntry(const TListEntry &entry, TEntryInfo &info, const QString &tempDir, const QString &utilsDir)
{
    info = TEntryInfo();
    const QString path = EntryFile(entry, tempDir);
    // Recorded before BookInfo runs, so if BookInfo throws, the caller still learns which
    // extracted file to remove.
    if (entry.InArchive)
        info.Extracted = path;
    BookInfo(path, info.Link, info.Book, tempDir, utilsDir);
}

TBookData EntryBookRecord(const TListEntry &entry, const QString &tempDir)
{
    TBookData record;
    record.Clear();
    ExtractBookInfo(OpenBookDescription(EntryFile(entry, tempDir)), record);
    return record;
}
