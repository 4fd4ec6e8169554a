#pragma once
// The identities of the books of a folder tree, kept between runs in a small file, so that a
// second run over a library of 100,000 books does not read them again. A file (a loose book or an
// archive) is known by its path, size and modification time: any change and it is read anew.

#include "dups/BookIdentity.h"

#include <QHash>
#include <QList>
#include <QString>

struct TCachedBook {
    QString Source;  // the loose file, or the archive, "#" and the entry's path
    TBookIdentity Identity;
};

struct TCachedFile {
    qint64 Size = 0;
    qint64 ModifiedNs = 0;
    QList<TCachedBook> Books;  // a loose file: itself; an archive: its books
};

// By the file's path.
using TIdentityCache = QHash<QString, TCachedFile>;

// The cache in `path`; empty when there is none or it cannot be read (it is only a cache).
TIdentityCache ReadIdentityCache(const QString &path);
// Writes the cache to `path`, replacing an earlier cache only once the new one is complete, and
// nothing else found there. False when it could not be written (the next run reads the books
// again).
bool WriteIdentityCache(const QString &path, const TIdentityCache &cache);

// The cache file's place in a data folder; empty when the folder is not set.
QString IdentityCachePath(const QString &dataDir);
