/*
 * Reads device and inode through stat, which follows a link, or lstat, which does not; an empty
 * path or a failed call gives the default TFileId with Known false, so SameFile is false whenever
 * either path is missing.
 */
#include "globals/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

TFileId FileIdOf(const struct stat &st)
{
    TFileId id;
    id.Device = st.st_dev;
    id.Inode = st.st_ino;
    id.Known = true;
    return id;
}

TFileId FileIdOf(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileIdOf(st);
}

TFileId EntryIdOf(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileIdOf(st);
}

bool SameFile(const QString &a, const QString &b) { return FileIdOf(a).Same(FileIdOf(b)); }
