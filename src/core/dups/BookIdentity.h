#pragma once
// What makes two rows the same book: the same bytes, or versions of one document (the same
// document id, first author's last name and title). Kept as a record of fixed size, so that a
// list of 100,000 rows holds its identities in a few megabytes.

#include "globals/Sha256.h"

#include <QString>
#include <QtGlobal>

#include <array>

// A document's "version" as numbers: "1.10" is {1, 10} and comes after "1.9" = {1, 9}.
struct TBookVersion {
    static constexpr int kParts = 4;
    std::array<quint32, kParts> Parts{};
    quint8 Count = 0;  // 0: the book names no version

    bool operator==(const TBookVersion &) const = default;
};

// Parts split at "." or ","; each part counts by its leading digits (none: 0). No digit at all:
// no version.
TBookVersion ParseBookVersion(const QString &text);
// >0 when a is the later version. A missing part counts as 0 ("1" = "1.0"); a book that names
// no version comes before every book that names one.
int CompareBookVersions(const TBookVersion &a, const TBookVersion &b);

enum class TIdentityState : quint8 {
    Unknown,  // not read yet
    Read,  // the bytes were read to the end: Content holds their hash
    Unreadable,  // the file or the archive entry could not be read
};

using TDocumentKey = std::array<unsigned char, 16>;

struct TBookIdentity {
    TIdentityState State = TIdentityState::Unknown;
    bool HasDocument = false;  // the description named a document id: Document is its key
    TBookVersion Version;
    qint32 Date = 0;  // document-info's date as a Julian day; 0 when it names none
    qint64 Size = 0;  // bytes of the book itself (an archive entry: unpacked)
    TSha256::Digest Content{};
    TDocumentKey Document{};

    bool operator==(const TBookIdentity &) const = default;
};

// The texts behind a record, for a caller that prints them.
struct TIdentityText {
    QString Id;
    QString Version;
};

// A name as identities compare it: blanks trimmed and run together, case folded, "ё" as "е".
QString FoldForIdentity(const QString &text);
// The key of a document: its id, its first author's last name and its title, each folded.
TDocumentKey DocumentKey(const QString &id, const QString &lastName, const QString &title);

// Both read, with the same bytes.
bool SameContent(const TBookIdentity &a, const TBookIdentity &b);
// >0 when a is the newer of two versions of one document: by version, then date, then size.
int CompareNewness(const TBookIdentity &a, const TBookIdentity &b);
