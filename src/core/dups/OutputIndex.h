#pragma once
// The books already in the output folder, by their identities: built once per run from the
// folder's loose books and archives (and the cache of an earlier run), and added to as the run
// places books, so that a later row finds what an earlier one placed.

#include "dups/BookIdentity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TOutputIndex {
public:
    // Reads the ".fb2" files and ".zip" archives of `folder` and of all its subfolders, on `jobs`
    // threads. Files that `cachePath` knows by path, size and modification time are not read
    // again; the cache is then written anew (empty path: no cache). A missing folder holds nothing.
    void Build(const QString &folder, const QString &cachePath, int jobs = 0);

    // What the folder holds of a book.
    struct TPresence {
        QString Present;  // an exact copy, or the newest version at least as new; empty when none
        QStringList Older;  // older versions, when the book is newer than all it holds
    };
    TPresence Find(const TBookIdentity &book) const;

    // A book placed at `source` (a file, or "archive#entry").
    void Add(const QString &source, const TBookIdentity &identity);

    // Books read from their files by the last Build (not taken from the cache).
    int ReadCount() const { return m_read; }
    int Count() const { return int(m_books.size()); }

private:
    struct TBook {
        QString Source;
        TBookIdentity Identity;
    };
    std::vector<TBook> m_books;
    QHash<QByteArray, int> m_byContent;
    QHash<QByteArray, QList<int>> m_byDocument;
    int m_read = 0;
};

// The report's text of a book left where it was: "уже есть: " and the book there.
QString AlreadyPresentText(const QString &present);
// The report's text of a book placed beside older versions of it.
QString OlderVersionsText(const QStringList &older);
