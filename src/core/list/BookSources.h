#pragma once
// Where the rows of the file list come from: a path as AddBook gets it, or a folder as
// OpenDirectory opens it. The GUI and the command line both fill their lists from here.

#include "rows/ListEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

class TZipArchive;

// The rows of one path: a ".fb2" file gives one row by its name and size (the file is not read;
// a missing one gets size 0); a ".zip" archive gives one row per ".fb2" entry in the order of its
// directory (letters A to Z in any case, entries in every folder, each row with its folder in
// the archive; folder entries are no books);
// any other path gives none. The extension test ignores case. The archive is read through `zip`,
// which is closed again on every path; an archive that cannot be read raises its error.
QList<TListEntry> BookSourceRows(const QString &fName, TZipArchive &zip);

// The row of a loose file: its name, its folder made absolute, its size (0 when there is no file).
TListEntry LooseFileRow(const QString &fName);
// The rows of an archive's ".fb2" entries, as BookSourceRows gives them for a ".zip".
QList<TListEntry> ArchiveBookRows(const QString &fName, TZipArchive &zip);

// True when the path's extension makes it a ".fb2" file or a ".zip" archive for BookSourceRows.
bool IsBookSource(const QString &path);

// The same with an archive component of its own.
QList<TListEntry> BookSourceRows(const QString &fName);

// Extracts the archive entry of `entry` through `zip` (open for reading, BaseDir set) and returns
// the file written: the very entry the row was listed from, even when another entry has its name.
// Empty when the entry is no longer there.
QString ExtractListEntry(TZipArchive &zip, const TListEntry &entry);

// A name in a folder that is not in the system's encoding (bytes that are not UTF-8): no path
// of ours could open it again, so it gives no row, but it is told, never passed over in silence.
struct TUndecodedName {
    QString Path;  // the folder as given and the name by its bytes (NameBytesText)
    bool Folder = false;  // a subfolder: none of the books below it are read
};
using TUndecodedNames = QList<TUndecodedName>;

// True when the name given by the file system comes back as the same bytes from its text.
bool NameDecodes(const QByteArray &name);
// Why the name gives no books, in Russian.
QString UndecodedNameReason(const TUndecodedName &name);
// "path: reason", for a list of problems.
QString UndecodedNameText(const TUndecodedName &name);

// The ".fb2" files of a folder, not of its subfolders, as full paths sorted by name. Files of
// that extension whose names do not decode go to `undecoded` when it is given.
QStringList FolderBookFiles(const QString &folder, TUndecodedNames *undecoded = nullptr);

// Size of a file in bytes; 0 when there is none.
qint64 QueryFileSize(const QString &path);
