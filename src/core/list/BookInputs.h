#pragma once
// The books a path on the command line stands for. The file list passes over what is no book;
// a path the user names must be one: a path that does not exist, or a file that is neither an
// FB2 book nor a ZIP archive, is an error, never a book.

#include "list/ListedSources.h"
#include "rows/ListEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TZipArchive;

struct TBookInput {
    QString Name;  // the path as given (a folder's book: the folder as given and its name);
                   // an archive entry: the archive, "#", the entry's folder in it and its name
    TListEntry Entry;
};

// A folder gives its ".fb2" files (with `tree` also its ".zip" archives and those of all its
// subfolders); an archive its FB2 entries; a file the book it holds. The extension decides
// (".fb2"; ".zip", ".fbz"; in any case); a file with another one is an archive when it begins
// as one and a book when it begins as XML. Raises EOrvane for a path that does not exist and for
// a file that is neither. An archive that cannot be read (the path itself, or one in the folder)
// keeps no other book back: it goes to `failures`, placed among the books returned.
QList<TBookInput> PathBookInputs(const QString &path, TZipArchive &zip, bool tree, QList<TSourceFailure> &failures);

// The paths of a list read from a pipe (find, xargs): separated by NUL bytes when `nul` is set
// or the data holds one, by line breaks otherwise. Empty items are dropped.
QStringList SplitPathList(const QByteArray &data, bool nul);
