/*
 * Turns a path into rows of the file list. A ".fb2" path gives one row from its name and a stat of
 * its size, and a ".zip" path gives one row per ".fb2" entry found through a TZipArchive. Archive
 * rows keep the entry's index and its folder in the archive, so ExtractListEntry can later pull
 * out that very entry and falls back to the name only when the index yields nothing.
 * FolderBookFiles lists a folder through QDir, and when asked it also makes a raw readdir pass to
 * collect names whose bytes do not survive a trip through text.
 */
#include "list/BookSources.h"

#include "files/Paths.h"
#include "globals/FieldText.h"
#include "zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The extension from the last "." after the last "/", lower-cased.
QString Extension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // "dot > slash" rejects a dot that belongs to a folder: "dir.v2/book" has slash 6 and dot 3,
    // so it gets no extension. A name with no dot has dot -1, which never exceeds slash.
    return dot > slash ? path.mid(dot).toLower() : QString();
}

}  // namespace

TListEntry LooseFileRow(const QString &fName)
{
    TListEntry row;
    const qsizetype slash = fName.lastIndexOf(QLatin1Char('/'));
    row.FileName = fName.mid(slash + 1);
    // The folder keeps its trailing "/". A bare "book.fb2" has slash -1, so the whole text is the
    // name and the folder comes from the current directory.
    row.FileDir =
        QDir::isAbsolutePath(fName) ? fName.left(slash + 1) : QFileInfo(fName).absolutePath() + QLatin1Char('/');
    row.FileSize = QueryFileSize(fName);
    row.InArchive = false;
    return row;
}

QList<TListEntry> ArchiveBookRows(const QString &fName, TZipArchive &zip)
{
    QList<TListEntry> rows;
    // The archive is closed when the function leaves, even if OpenArchive, FindFirst or FindNext
    // throws.
    struct TCloser {
        TZipArchive &zip;
        ~TCloser() { zip.CloseArchive(); }
    } closer{zip};
    zip.FileName = fName;
    zip.OpenArchive(TZipArchive::omRead);
    TZipArchiveItem item;
    // Folder entries are left out: a folder named "x.fb2" is no book.
    const int attributes = faAnyFile & ~faDirectory;
    for (bool found = zip.FindFirst(QStringLiteral("*.fb2"), item, attributes); found; found = zip.FindNext(item)) {
        TListEntry row;
        row.FileName = item.FileName;
        row.FileSize = item.UncompressedSize;
        row.InArchive = true;
        row.ArchivePath = fName;
        row.StoredPath = item.StoredPath;
        row.EntryIndex = item.EntryIndex;
        rows.append(row);
    }
    return rows;
}

QList<TListEntry> BookSourceRows(const QString &fName, TZipArchive &zip)
{
    QList<TListEntry> rows;
    const QString ext = Extension(fName);
    // The two tests cannot both match, so appending and assigning never meet; any other extension
    // leaves the list empty.
    if (ext == QLatin1String(".fb2"))
        rows.append(LooseFileRow(fName));
    if (ext == QLatin1String(".zip"))
        rows = ArchiveBookRows(fName, zip);
    return rows;
}

bool IsBookSource(const QString &path)
{
    const QString ext = Extension(path);
    return ext == QLatin1String(".fb2") || ext == QLatin1String(".zip");
}

QList<TListEntry> BookSourceRows(const QString &fName)
{
    TZipArchive zip;
    return BookSourceRows(fName, zip);
}

QString ExtractListEntry(TZipArchive &zip, const TListEntry &entry)
{
    const QString stored = entry.StoredPath + entry.FileName;
    // A negative index skips straight to the lookup by name.
    if (entry.EntryIndex >= 0) {
        const QString written = zip.ExtractEntry(entry.EntryIndex, stored);
        if (!written.isEmpty())
            return written;
    }
    // Listed before the archive changed (or made by hand): its name is all there is to go by.
    const QString base = WithTrailingSlash(zip.BaseDir);
    const QStringList written = zip.ExtractFiles(stored);
    // The lookup may write several files of that name; it counts as found only when one of them
    // lands at BaseDir plus the stored path.
    return written.contains(base + stored) ? base + stored : QString();
}

// Bytes that are not valid in the local encoding decode to text that encodes back to different
// bytes, so the comparison fails.
bool NameDecodes(const QByteArray &name) { return QFile::encodeName(QFile::decodeName(name)) == name; }

QString UndecodedNameReason(const TUndecodedName &name)
{
    return name.Folder ? QStringLiteral("имя папки не в кодировке UTF-8, её книги не прочитаны")
                       : QStringLiteral("имя файла не в кодировке UTF-8, книга не прочитана");
}

QString UndecodedNameText(const TUndecodedName &name)
{
    return name.Path + QStringLiteral(": ") + UndecodedNameReason(name);
}

QStringList FolderBookFiles(const QString &folder, TUndecodedNames *undecoded)
{
    const QString base = WithTrailingSlash(folder);
    if (undecoded) {
        // QDir drops such names without a word; the folder is read once more for them alone.
        if (DIR *dir = opendir(QFile::encodeName(base).constData())) {
            QStringList found;
            while (const dirent *e = readdir(dir)) {
                const QByteArray name(e->d_name);
                struct stat st {};
                // A name is kept only when QDir would miss it, it is ".fb2", and fstatat finds a
                // regular file. Flag 0 follows links, so a link to a regular file counts.
                if (NameDecodes(name) || Extension(QFile::decodeName(name)) != QLatin1String(".fb2")
                    || fstatat(dirfd(dir), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                    continue;
                found.append(FieldText(base) + NameBytesText(name));
            }
            closedir(dir);
            // Sorting makes the order of the reported names independent of readdir order.
            found.sort();
            for (const QString &path : found)
                undecoded->append({path, false});
        }
    }
    QDir dir(base);
    dir.setNameFilters({QStringLiteral("*.fb2")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);  // every attribute, but no folders
    dir.setSorting(QDir::Name);
    QStringList paths;
    for (const QString &name : dir.entryList())
        paths.append(base + name);
    return paths;
}

qint64 QueryFileSize(const QString &path)
{
    // One call per row: a list of thousands of books is gathered before a run starts.
    struct stat st;
    // stat follows links. Any failure, such as a missing file, gives 0 instead of an error.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : 0;
}
