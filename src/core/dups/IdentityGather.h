#pragma once
// Reading the identities of many rows at once, on worker threads.

#include "dups/BookIdentity.h"
#include "rows/ListEntry.h"

#include <QList>

#include <atomic>
#include <functional>

// Called on a worker thread as each row is read: its position in `rows`, its identity and texts.
using TIdentityDone = std::function<void(int row, const TBookIdentity &identity, const TIdentityText &text)>;

// Reads the identity of every row on `jobs` threads (at least one). The rows of one archive that
// follow each other go to one worker, which reads its directory once. `cancel`, when set, stops
// the work between rows; rows not read then get no call.
void GatherIdentities(const QList<TListEntry> &rows, int jobs, const TIdentityDone &done,
                      const std::atomic_bool *cancel = nullptr);

// A row as the duplicates listing names it: the loose file, or the archive, "#" and the entry's
// path inside it.
QString IdentitySourceText(const TListEntry &entry);
