/*
 * Packs one book, from a file or from memory, into a new archive whose only entry it is, and
 * checks whether an existing archive holds exactly one given book. Pack prepares the TZipArchive
 * component the caller passes in (closed, named, with BaseDir and level set) and hands the work to
 * PackFile, which writes through one TZipWriter and finishes it under the chosen naming rule. The
 * checks open the archive for reading, use OnlyEntry to require a single top-level entry of the
 * right name and size, and then compare its bytes either in memory or through an extraction into a
 * scratch folder.
 */
#include "zip/BookArchive.h"

#include "files/Paths.h"
#include "files/RegularFile.h"
#include "zip/ZipErrors.h"
#include "zip/ZipExtract.h"
#include "zip/ZipWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Every packing of one book ends here: the book's file into a new archive as its one entry.
int PackFile(const QString &zipPath, const QString &file, const QString &entryName, int level, TTakeName how,
             bool flush, const TDeflatedData *deflated)
{
    // The result of Finish is passed on as it is: 0, or the errno of taking the name under the
    // given TTakeName.
    TZipWriter writer(zipPath);
    writer.AddFile(file, entryName, level, deflated);
    return writer.Finish(how, flush);
}

int Pack(TZipArchive &zip, const QString &nName, const QString &oName, int level, TTakeName how)
{
    // The component ends as if it had made the archive itself: closed, named after it.
    const QFileInfo source(oName);
    // Closing first completes, with Replace, any archive the component was still creating, and may
    // raise if that fails; afterwards the component is left closed.
    zip.CloseArchive();
    // For example nName "books/a" gives the archive "books/a.zip".
    zip.FileName = nName + QStringLiteral(".zip");
    zip.BaseDir = source.absolutePath();
    zip.CompressionLevel = level;
    // An archive is never packed into itself.
    if (source.absoluteFilePath() == QFileInfo(zip.FileName).absoluteFilePath())
        throw ZipFileError(zeCannotOpenFile, oName);
    // The entry is stored under the bare file name and the archive is always flushed.
    return PackFile(zip.FileName, source.absoluteFilePath(), source.fileName(), level, how, true, nullptr);
}

}  // namespace

void BookArchive(TZipArchive &zip, const QString &nName, const QString &oName, int level)
{
    // With Replace, a nonzero result means the finished archive could not take its name; it is
    // raised as an error here instead of being returned.
    if (Pack(zip, nName, oName, level, TTakeName::Replace) != 0)
        throw ZipFileError(zeCannotCreateFile, zip.FileName);
}

int BookArchiveNoReplace(TZipArchive &zip, const QString &nName, const QString &oName, int level)
{
    // With NoReplace, EEXIST and the other errnos of taking the name go back to the caller.
    return Pack(zip, nName, oName, level, TTakeName::NoReplace);
}

namespace {

// The one entry of the open `archive` when it holds exactly one, at its top, named `entryName`
// (and, unless `size` is -1, of that size).
bool OnlyEntry(TZipArchive &archive, const QString &entryName, qint64 size, TZipArchiveItem &only)
{
    // The mask "*" with the default faAnyFile admits entries of every attribute, so hidden or
    // folder entries also count against "only one".
    TZipArchiveItem item;
    if (!archive.FindFirst(QStringLiteral("*"), item))
        return false;
    // The handle stays in `item`, so the FindNext below resumes after this first entry; an empty
    // archive already returned false.
    only = item;
    // A second matching entry, a folder part or a wrong name fails the test; a `size` of -1 skips
    // the size comparison.
    return !archive.FindNext(item) && only.StoredPath.isEmpty() && only.FileName == entryName
        && (size < 0 || only.UncompressedSize == size);
}

}  // namespace

QString ExtractOnlyEntry(const QString &zip, const QString &entryName, const QString &dir, qint64 size)
{
    TZipArchive archive;
    archive.FileName = zip;
    // Extraction writes below `dir` through the component's BaseDir.
    archive.BaseDir = WithTrailingSlash(dir);
    // A missing or unreadable archive raises here.
    archive.OpenArchive(TZipArchive::omRead);
    TZipArchiveItem only;
    if (!OnlyEntry(archive, entryName, size, only))
        return QString();
    // ExtractEntry compares the rebuilt folder plus name with the directory's path and returns an
    // empty string if they differ.
    return archive.ExtractEntry(only.EntryIndex, only.StoredPath + only.FileName);
}

bool ArchiveHoldsBytes(const QString &zip, const QByteArray &bytes, const QString &entryName)
{
    // Every std::exception, whether from opening, checking, the budget or inflating, ends as
    // false: an archive that cannot be read proves nothing.
    try {
        TZipArchive archive;
        archive.FileName = zip;
        archive.OpenArchive(TZipArchive::omRead);
        TZipArchiveItem only;
        QByteArray held;
        // The size is checked before ReadEntry runs, so an entry of another length is never
        // inflated.
        return OnlyEntry(archive, entryName, bytes.size(), only)
            && archive.ReadEntry(only.EntryIndex, only.StoredPath + only.FileName, held) && held == bytes;
    } catch (const std::exception &) {
        return false;
    }
}

bool ArchiveHoldsExactly(const QString &zip, const QString &file, const QString &entryName, const QString &scratchDir)
{
    const QFileInfo book(file);
    // Only a regular file that is not a symbolic link can be compared.
    if (!book.isFile() || book.isSymLink())
        return false;
    if (!QDir().mkpath(scratchDir))
        return false;
    // The QTemporaryDir and everything extracted into it are removed when `scratch` goes out of
    // scope.
    QTemporaryDir scratch(QDir(scratchDir).filePath(QStringLiteral("check-XXXXXX")));
    if (!scratch.isValid())
        return false;
    try {
        // Passing the book's size means an entry of any other size is not extracted, and `copy`
        // stays empty.
        const QString copy = ExtractOnlyEntry(zip, entryName, scratch.path(), book.size());
        return !copy.isEmpty() && SameFileBytes(copy, file);
    } catch (const std::exception &) {
        return false;
    }
}

int PackBookAs(const QString &zipPath, const QString &file, const QString &entryName, int level, bool flush,
               const TDeflatedData *deflated)
{
    return PackFile(zipPath, file, entryName, level, TTakeName::NoReplace, flush, deflated);
}

int PackBookBytesAs(const QString &zipPath, const QByteArray &bytes, const TZipEntry &entry, const QString &entryName,
                    int level, bool flush, const TDeflatedData *deflated)
{
    TZipWriter writer(zipPath);
    // A negative time means the entry names none; the current time stands in for it below.
    const qint64 modified = EntryModifiedTime(entry);
    writer.AddBytes(bytes, entryName, level, modified >= 0 ? modified : QDateTime::currentSecsSinceEpoch(),
                    EntryReadOnly(entry), deflated);
    return writer.Finish(TTakeName::NoReplace, flush);
}
