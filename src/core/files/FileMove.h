#pragma once
// Moving a file without ever replacing one, on one file system or across two.

#include <QString>
#include <QStringList>

// Moves `from` to `to`. Never replaces an existing `to`. Across file systems the data is copied
// to a new file beside `to`, which takes the name `to` only when complete; the source is
// deleted after that. Returns 0, or the errno of the failure, with `from` left as it was and
// nothing left at `to`.
int MoveFileNoReplace(const QString &from, const QString &to);

// Copies the regular file `from` to `to` through its twin, complete and flushed, with its mode
// and date, never replacing a file of that name. Returns 0 or an errno, with nothing left behind.
int CopyFileNoReplace(const QString &from, const QString &to);

// Creates `folder` and every missing folder above it. Returns 0, or the errno of the first level
// that could not be made (a read-only disk, no access, a name too long, a file in the way), so
// that a run can say why instead of failing later with "not found". Levels made before a failure
// go again. `madeHere`: the levels it made, from the top.
int MakeFolders(const QString &folder, QStringList *madeHere = nullptr);
// Removes the folders `made` (from the top, as MakeFolders gives them) that are still empty.
void RemoveEmptyFolders(const QStringList &made);

// Why a run may not move or pack the file at `path` as a book, in Russian; empty when it may (a
// regular file, or nothing there: the move then says so). A link is read through but never moved:
// moved, a relative link would dangle and the book itself would stay behind. A FIFO, a device or
// a socket is no book at all.
QString NotPlainFileText(const QString &path);

// A short Russian reason for a failed file operation, for the log and the run's messages.
QString FileErrorText(int error);
