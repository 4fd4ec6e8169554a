#include "files/RegularFile.h"

#include "files/FileMove.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const QString &path, bool *notRegular, struct stat *opened, bool followLink)
{
    if (notRegular)
        *notRegular = false;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        const bool folder = S_ISDIR(st.st_mode);
        if (notRegular)
            *notRegular = !folder;
        errno = folder ? EISDIR : EINVAL;
        return -1;
    }
    // Reads of a regular file never block; clear the flag so nothing downstream sees EAGAIN (a
    // file system of its own may honour it). It was the only status flag set.
    ::fcntl(fd, F_SETFL, 0);
    if (opened)
        *opened = st;
    return fd;
}

QString ReadFailedText(const QString &path, int error, qint64 maxSize)
{
    if (error == EFBIG)
        return QStringLiteral("Не удалось прочитать \"%1\": файл больше %2 байт").arg(path).arg(maxSize);
    return QStringLiteral("Не удалось прочитать \"%1\": %2").arg(path, FileErrorText(error));
}

int OpenRegularFileUpTo(const QString &path, qint64 maxSize, QString &why, qint64 *size, struct stat *opened)
{
    bool notRegular = false;
    struct stat st;
    const int fd = OpenRegularFile(path, &notRegular, &st);
    if (fd < 0) {
        why = notRegular ? QStringLiteral("Не удалось открыть \"%1\": это не обычный файл").arg(path)
                         : QStringLiteral("Не удалось открыть \"%1\": %2").arg(path, FileErrorText(errno));
        return -1;
    }
    if (st.st_size > maxSize) {
        ::close(fd);
        why = ReadFailedText(path, EFBIG, maxSize);
        return -1;
    }
    if (size)
        *size = st.st_size;
    if (opened)
        *opened = st;
    return fd;
}

bool ReadOpenRegularFile(int fd, const QString &path, qint64 size, qint64 maxSize, QByteArray &data, QString &why)
{
    data.clear();
    // The size may change while we read: never read past the limit. One byte more than the size,
    // so that the read that finds the end needs no room of its own: growing the buffer then
    // would copy the whole book once more.
    data.resize(qsizetype(qMin<qint64>(maxSize + 1, size + 1)));
    qint64 done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done > maxSize)
                break;
            data.resize(qsizetype(qMin<qint64>(maxSize + 1, done + 64 * 1024)));
        }
        const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            data.clear();
            why = ReadFailedText(path, errno, maxSize);
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxSize) {
        data.clear();
        why = ReadFailedText(path, EFBIG, maxSize);
        return false;
    }
    data.resize(qsizetype(done));
    return true;
}

bool ReadRegularFile(const QString &path, qint64 maxSize, QByteArray &data, QString &why, struct stat *opened)
{
    data.clear();
    qint64 size = 0;
    const int fd = OpenRegularFileUpTo(path, maxSize, why, &size, opened);
    if (fd < 0)
        return false;
    const bool read = ReadOpenRegularFile(fd, path, size, maxSize, data, why);
    ::close(fd);
    return read;
}

namespace {

// Reads up to `n` bytes, fewer only at the end of the file. -1 on an error.
qint64 readFully(int fd, char *into, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::read(fd, into + done, size_t(n - done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        done += r;
    }
    return done;
}

// A regular file opened for a comparison; a link is not followed (a link is no copy).
struct OpenFile {
    int fd = -1;
    struct stat st {};
    explicit OpenFile(const QString &path)
    {
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
            fd = OpenRegularFile(path, nullptr, &st);
    }
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

bool FileHoldsBytes(const QString &path, const QByteArray &bytes)
{
    const OpenFile f(path);
    if (f.fd < 0 || f.st.st_size != bytes.size())
        return false;
    QByteArray data(bytes.size() + 1, Qt::Uninitialized);
    return readFully(f.fd, data.data(), data.size()) == bytes.size() && data.left(bytes.size()) == bytes;
}

bool SameFileBytes(const QString &a, const QString &b)
{
    // Opened first, then compared: the identity is that of the very files read.
    const OpenFile fa(a), fb(b);
    if (fa.fd < 0 || fb.fd < 0 || fa.st.st_size != fb.st.st_size)
        return false;
    // One file under two paths is no copy of itself.
    if (fa.st.st_dev == fb.st.st_dev && fa.st.st_ino == fb.st.st_ino)
        return false;
    constexpr qint64 kChunk = 1 << 16;
    QByteArray x(kChunk, Qt::Uninitialized), y(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 nx = readFully(fa.fd, x.data(), kChunk), ny = readFully(fb.fd, y.data(), kChunk);
        if (nx < 0 || nx != ny || std::memcmp(x.constData(), y.constData(), size_t(nx)) != 0)
            return false;
        if (nx < kChunk)
            return true;
    }
}

bool PathTaken(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}
