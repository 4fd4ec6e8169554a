/*
 * Indexes the books of an output folder by content hash and by document key. Build lists the
 * folder's book files and keeps cached entries whose size and modification time have not changed.
 * It reads the rest in parallel through GatherIdentities, registers every identity with Add and
 * writes the merged cache back. Find then tells whether a new book is an exact copy, has a version
 * at least as new, or is newer than every version held. Later Add calls keep the index current as
 * books are placed.
 */
#include "dups/OutputIndex.h"

#include "dups/IdentityCache.h"
#include "dups/IdentityGather.h"
#include "files/Paths.h"
#include "globals/Errors.h"
#include "list/BookSources.h"
#include "list/FolderTree.h"
#include "zip/ZipArchive.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <thread>

namespace {

QByteArray Key(const auto &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

bool StatOf(const QString &path, qint64 &size, qint64 &modifiedNs)
{
    struct stat st {};
    // stat follows symbolic links; anything that is not a regular file is skipped.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = qint64(st.st_size);
    // Nanoseconds since the epoch: 1 s plus 500,000,000 ns gives 1,500,000,000.
    modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

}  // namespace

void TOutputIndex::Build(const QString &folder, const QString &cachePath, int jobs)
{
    // Cleared first, so an empty or missing folder leaves an empty index.
    m_books.clear();
    m_byContent.clear();
    m_byDocument.clear();
    m_read = 0;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const TIdentityCache old = cachePath.isEmpty() ? TIdentityCache() : ReadIdentityCache(cachePath);
    TIdentityCache now;
    // The rows still to read, and the file each belongs to.
    QList<TListEntry> rows;
    QStringList rowFile;
    TZipArchive zip;
    for (const QString &path : PathBookSources(folder, true)) {
        TCachedFile file;
        if (!StatOf(path, file.Size, file.ModifiedNs))
            continue;
        const auto known = old.constFind(path);
        // A cached file is reused only when its path, size and modification time all match.
        if (known != old.constEnd() && known->Size == file.Size && known->ModifiedNs == file.ModifiedNs) {
            now.insert(path, *known);
            continue;
        }
        try {
            // All entries are listed before any is appended, so an archive that throws adds no
            // rows.
            const QList<TListEntry> entries = BookSourceRows(path, zip);
            for (const TListEntry &e : entries) {
                rows.append(e);
                rowFile.append(path);
            }
            // Inserted with no books yet; they are appended after the gather below.
            now.insert(path, file);
        } catch (const EOrvane &) {
            // An archive that cannot be read holds no book the run could be a copy of.
        }
    }
    std::vector<TBookIdentity> read(size_t(rows.size()));
    GatherIdentities(
        rows, jobs > 0 ? jobs : int(std::thread::hardware_concurrency()),
        [&](int row, const TBookIdentity &identity, const TIdentityText &) { read[size_t(row)] = identity; });
    for (int i = 0; i < rows.size(); ++i)
        now[rowFile[i]].Books.append({IdentitySourceText(rows[i]), read[size_t(i)]});
    m_read = int(rows.size());

    for (auto it = now.cbegin(); it != now.cend(); ++it)
        for (const TCachedBook &book : it->Books)
            Add(book.Source, book.Identity);
    if (!cachePath.isEmpty()) {
        // Books of other folders stay in the cache for the runs that write there.
        const QString inFolder = WithTrailingSlash(folder);
        // Only entries outside this folder are copied back, so entries for files under it that no
        // longer exist are dropped.
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            if (!it.key().startsWith(inFolder))
                now.insert(it.key(), it.value());
        // The result is not checked; without a cache the next run simply reads the books again.
        WriteIdentityCache(cachePath, now);
    }
}

void TOutputIndex::Add(const QString &source, const TBookIdentity &identity)
{
    if (identity.State != TIdentityState::Read)
        return;
    const int at = int(m_books.size());
    m_books.push_back({source, identity});
    // A later book with the same content replaces the earlier one, so Find reports the copy added
    // last.
    m_byContent.insert(Key(identity.Content), at);
    if (identity.HasDocument)
        m_byDocument[Key(identity.Document)].append(at);
}

TOutputIndex::TPresence TOutputIndex::Find(const TBookIdentity &book) const
{
    TPresence presence;
    if (book.State != TIdentityState::Read)
        return presence;
    // An exact copy wins before any version comparison.
    if (const auto copy = m_byContent.constFind(Key(book.Content)); copy != m_byContent.constEnd()) {
        presence.Present = m_books[size_t(*copy)].Source;
        return presence;
    }
    if (!book.HasDocument)
        return presence;
    int newest = -1;
    for (const int i : m_byDocument.value(Key(book.Document))) {
        const TBookIdentity &there = m_books[size_t(i)].Identity;
        // Example: the folder holds A, rated older than the book, and B, rated at least as new. A
        // is collected and B becomes the newest. Older is then cleared, so only B is reported. If
        // both were older, Older would list both and Present would stay empty.
        if (CompareNewness(there, book) < 0)
            presence.Older.append(m_books[size_t(i)].Source);
        else if (newest < 0 || CompareNewness(there, m_books[size_t(newest)].Identity) > 0)
            newest = i;
    }
    if (newest >= 0) {
        presence.Present = m_books[size_t(newest)].Source;
        // Once any held version is at least as new as the book, the older ones are not reported.
        presence.Older.clear();
    }
    return presence;
}

QString AlreadyPresentText(const QString &present) { return QStringLiteral("уже есть: ") + present; }

QString OlderVersionsText(const QStringList &older)
{
    return QStringLiteral("старая версия осталась: ") + older.join(QStringLiteral(", "));
}
