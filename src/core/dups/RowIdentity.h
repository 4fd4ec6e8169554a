#pragma once
// The identity of a row of the file list: a loose file read as it is, an archive entry read from
// its archive into memory (never written out), so that a re-zipped copy has its loose twin's hash.

#include "dups/BookIdentity.h"
#include "rows/ListEntry.h"

#include <memory>

class TRowIdentityReader {
public:
    TRowIdentityReader();
    ~TRowIdentityReader();
    TRowIdentityReader(const TRowIdentityReader &) = delete;
    TRowIdentityReader &operator=(const TRowIdentityReader &) = delete;

    // State Unreadable when the file, the archive or the entry cannot be read. Rows of one archive
    // usually follow each other: its directory is read once for all of them.
    TBookIdentity Read(const TListEntry &entry, TIdentityText *text = nullptr);

private:
    struct TState;
    std::unique_ptr<TState> d;
};
