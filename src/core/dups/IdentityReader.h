#pragma once
// Reads a book's identity in one pass over its bytes: every byte goes into the content hash, and
// the bytes up to the end of the description also into a parser that builds no tree and stops
// there. So an identity costs about as much as reading the book once.

#include "dups/BookIdentity.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TIdentityReader {
public:
    TIdentityReader();
    ~TIdentityReader();
    TIdentityReader(const TIdentityReader &) = delete;
    TIdentityReader &operator=(const TIdentityReader &) = delete;

    // The next bytes of the book.
    void Add(const char *data, qsizetype size);
    // The identity of the bytes added (State Read); `text` gets the id and version as written.
    TBookIdentity Finish(TIdentityText *text = nullptr);

    struct TState;  // reached from the parser's callbacks

private:
    std::unique_ptr<TState> d;
};

// The identity of a loose file; State Unreadable when it is no regular file or cannot be read.
TBookIdentity FileIdentity(const QString &path, TIdentityText *text = nullptr);
// The identity of a book in memory.
TBookIdentity BytesIdentity(const QByteArray &bytes, TIdentityText *text = nullptr);
