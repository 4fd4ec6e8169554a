/*
 * Reads the identity of one row of the file list. A loose file is read by its path. An archive
 * entry is read into memory from a zip that stays open between calls, so consecutive rows of one
 * archive share a single open. Any library error comes back as an Unreadable identity.
 */
#include "dups/RowIdentity.h"

#include "dups/IdentityReader.h"
#include "globals/Errors.h"
#include "zip/ZipArchive.h"

struct TRowIdentityReader::TState {
    TZipArchive zip;
    QString openArchive;
    bool openFailed = false;
};

TRowIdentityReader::TRowIdentityReader() : d(std::make_unique<TState>()) {}
TRowIdentityReader::~TRowIdentityReader() = default;

TBookIdentity TRowIdentityReader::Read(const TListEntry &entry, TIdentityText *text)
{
    if (!entry.InArchive)
        return FileIdentity(entry.FileDir + entry.FileName, text);
    TBookIdentity unreadable;
    unreadable.State = TIdentityState::Unreadable;
    try {
        if (d->openArchive != entry.ArchivePath) {
            d->openArchive = entry.ArchivePath;
            // Set before the open so that a throwing open leaves it true; later rows of the same
            // archive then return Unreadable at once, without trying again.
            d->openFailed = true;
            d->zip.FileName = entry.ArchivePath;
            d->zip.OpenArchive(TZipArchive::omRead);
            d->openFailed = false;
        }
        if (d->openFailed)
            return unreadable;
        QByteArray bytes;
        if (!d->zip.ReadEntry(entry.EntryIndex, entry.StoredPath + entry.FileName, bytes))
            return unreadable;
        return BytesIdentity(bytes, text);
    } catch (const EOrvane &) {
        return unreadable;  // a damaged archive or entry: the row is no one's copy
    }
}
