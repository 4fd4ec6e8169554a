/*
 * Saves and loads the identity cache as one binary file: a fixed header line, then a file count,
 * then for each file its path, size, modification time and books. Put lays out each book's
 * identity and Get reads it back in the same field order. Both sides pin the stream format, so
 * numbers and strings are encoded the same way from run to run. Any defect found while reading
 * gives an empty cache, never a partial one. Writing goes through a save file, so an earlier cache
 * is replaced only by a complete one.
 */
#include "dups/IdentityCache.h"

#include "files/OwnFile.h"
#include "files/Paths.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {

// Changes whenever what is written here changes: an older file is then just not used.
constexpr char kMagic[] = "orvane identities 1\n";
// What every version of the cache begins with.
constexpr char kKind[] = "orvane identities ";

void Put(QDataStream &out, const TBookIdentity &id)
{
    out << quint8(id.State) << id.HasDocument << id.Version.Count;
    for (const quint32 part : id.Version.Parts)
        out << part;
    out << id.Date << id.Size;
    // Both hashes are written at full length even when HasDocument is false, so every identity
    // takes the same number of bytes and Get can read it back without any lengths.
    out.writeRawData(reinterpret_cast<const char *>(id.Content.data()), int(id.Content.size()));
    out.writeRawData(reinterpret_cast<const char *>(id.Document.data()), int(id.Document.size()));
}

bool Get(QDataStream &in, TBookIdentity &id)
{
    quint8 state = 0;
    in >> state >> id.HasDocument >> id.Version.Count;
    for (quint32 &part : id.Version.Parts)
        in >> part;
    in >> id.Date >> id.Size;
    const bool raw =
        in.readRawData(reinterpret_cast<char *>(id.Content.data()), int(id.Content.size())) == int(id.Content.size())
        && in.readRawData(reinterpret_cast<char *>(id.Document.data()), int(id.Document.size()))
            == int(id.Document.size());
    // Any of these marks the file as damaged: a short raw read, a state byte above Unreadable's
    // value, or a version count beyond the fixed parts array.
    if (!raw || state > quint8(TIdentityState::Unreadable) || id.Version.Count > TBookVersion::kParts)
        return false;
    id.State = TIdentityState(state);
    return in.status() == QDataStream::Ok;
}

}  // namespace

TIdentityCache ReadIdentityCache(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qsizetype magic = qsizetype(sizeof kMagic) - 1;
    // Only the exact current header is accepted; any other header is treated as no cache.
    if (file.read(magic) != QByteArray(kMagic, magic))
        return {};
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    TIdentityCache cache;
    quint32 files = 0;
    in >> files;
    for (quint32 f = 0; f < files && in.status() == QDataStream::Ok; ++f) {
        QString filePath;
        TCachedFile entry;
        quint32 books = 0;
        in >> filePath >> entry.Size >> entry.ModifiedNs >> books;
        // More than 2^24 books in one file is taken as damage, before the loop tries to read that
        // many.
        if (in.status() != QDataStream::Ok || books > (1u << 24))
            return {};
        for (quint32 b = 0; b < books; ++b) {
            TCachedBook book;
            in >> book.Source;
            if (!Get(in, book.Identity))
                return {};
            entry.Books.append(book);
        }
        cache.insert(filePath, entry);
    }
    if (in.status() != QDataStream::Ok)
        return {};
    return cache;
}

bool WriteIdentityCache(const QString &path, const TIdentityCache &cache)
{
    // Whatever else is found at the cache's name is left alone; the books are read again.
    const auto isCache = [](const QByteArray &head) { return head.startsWith(kKind); };
    // The predicate accepts any header that begins with the kind text, so a cache of another
    // layout may be overwritten. A file of another kind at that path makes the write fail.
    if (!WhyNotReplaceable(path, isCache, QStringLiteral("not a cache")).isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(kMagic, qsizetype(sizeof kMagic) - 1);
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(cache.size());
    for (auto it = cache.cbegin(); it != cache.cend(); ++it) {
        out << it.key() << it->Size << it->ModifiedNs << quint32(it->Books.size());
        for (const TCachedBook &book : it->Books) {
            out << book.Source;
            Put(out, book.Identity);
        }
    }
    // After a stream error the save file is not committed, so the earlier cache stays in place.
    return out.status() == QDataStream::Ok && file.commit();
}

QString IdentityCachePath(const QString &dataDir)
{
    // Build reads an empty path as no cache.
    if (dataDir.isEmpty())
        return {};
    return WithTrailingSlash(dataDir) + QStringLiteral("identities.cache");
}
