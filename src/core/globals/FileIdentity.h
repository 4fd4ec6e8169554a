#pragma once
// A file is known by its device and inode, never by its path: two paths may reach one file (a
// hard link, a bind mount, one disk mounted twice) and no path comparison tells that.

#include <QString>
#include <sys/types.h>

struct stat;

struct TFileId {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool Known = false;  // false: nothing was there to look at

    // Unknown files are never the same file.
    bool Same(const TFileId &other) const
    {
        return Known && other.Known && Device == other.Device && Inode == other.Inode;
    }
};

TFileId FileIdOf(const struct stat &st);
// The file `path` leads to (a link followed); unknown when there is none.
TFileId FileIdOf(const QString &path);
// The entry `path` itself (a link is not followed).
TFileId EntryIdOf(const QString &path);

// True when both paths lead to one and the same file.
bool SameFile(const QString &a, const QString &b);
