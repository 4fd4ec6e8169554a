/*
 * Gives the SHA-256 hex of a book, either of bytes already in memory or of a file read through
 * OpenRegularFile in 64 KiB pieces. An empty result means the file could not be opened or read
 * through, and the journal takes that as no book at that path.
 */
#include "journal/FileHash.h"

#include "files/RegularFile.h"
#include "globals/Sha256.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

QByteArray DataHash(const QByteArray &data)
{
    TSha256 h;
    h.Add(data.constData(), size_t(data.size()));
    return h.Hex();
}

QByteArray RegularFileHash(const QString &path)
{
    // A link planted at the name is never taken for the book, and a FIFO never waited on.
    const int fd = OpenRegularFile(path, nullptr, nullptr, false);
    if (fd < 0)
        return {};
    QByteArray result;
    {
        TSha256 h;
        char buf[1 << 16];
        bool good = true;
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // A read error leaves `result` empty, so a half-read file never gets a hash that
                // looks valid.
                good = false;
                break;
            }
            h.Add(buf, size_t(n));
        }
        if (good)
            result = h.Hex();
    }
    ::close(fd);
    return result;
}
