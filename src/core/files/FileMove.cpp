#include "files/FileMove.h"

#include "files/RegularFile.h"
#include "files/ScratchFile.h"
#include "globals/FileIdentity.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor on every path.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

int copyData(int in, int out)
{
    // copy_file_range lets the kernel (or the file system) do the copy; plain read/write where
    // it cannot.
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)
            break;
        return errno;
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

}  // namespace

namespace {

// Copies the regular file open at `in` (status `st`) to `to`, as CopyFileNoReplace does.
int copyOpened(int in, const struct stat &st, const QString &to)
{
    TScratchFile out;
    if (const int e = out.Create(to, st.st_mode & 07777))
        return e;
    if (const int e = copyData(in, out.Handle()))
        return e;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.Handle(), times);  // the book keeps its date; a failure here costs nothing
    return out.Commit(TTakeName::NoReplace);
}

bool sameState(const struct stat &a, const struct stat &b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

int CopyFileNoReplace(const QString &from, const QString &to)
{
    Fd in;
    struct stat st {};
    in.fd = OpenRegularFile(from, nullptr, &st);
    if (in.fd < 0)
        return errno;
    return copyOpened(in.fd, st, to);
}

int MoveFileNoReplace(const QString &from, const QString &to)
{
    int e = RenameNoReplace(from, to);
    if (e != EXDEV)
        return e;

    // Another file system, or the same one reached through another mount: the book appears at
    // `to` only when its copy is complete. The source goes only when it is still the very file
    // copied, unchanged, and the copy is another file: a target that is the book itself (a bind
    // mount of the source's folder) is never "a copy already there".
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    struct stat st {};
    if (::lstat(t.constData(), &st) == 0)
        return EEXIST;
    Fd in;
    struct stat source {};
    in.fd = OpenRegularFile(from, nullptr, &source);
    if (in.fd < 0)
        return errno;
    if ((e = copyOpened(in.fd, source, to)))
        return e;
    struct stat now {};
    struct stat after {};
    const TFileId copy = EntryIdOf(to), book = FileIdOf(source);
    if (::lstat(f.constData(), &now) != 0 || !FileIdOf(now).Same(book) || !copy.Known || copy.Same(book)
        || ::fstat(in.fd, &after) != 0 || !sameState(after, source)) {
        // The source was replaced or changed while it was copied: it stays, the copy goes.
        ::unlink(t.constData());
        return EBUSY;
    }
    if (::unlink(f.constData()) != 0) {
        // The source cannot go (a read-only folder): take the copy back, so the book stays in
        // one place only.
        e = errno;
        ::unlink(t.constData());
        return e;
    }
    return 0;
}

int MakeFolders(const QString &folder, QStringList *madeHere)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    // Each level from the top; levels that are there already are passed. On a failure the levels
    // made here go again, so that a name too long leaves no empty folder behind.
    QList<QByteArray> made;
    auto fail = [&made](int e) {
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            ::rmdir(it->constData());
        return e;
    };
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray level = end < 0 ? path : path.left(end);
        if (!level.isEmpty() && ::mkdir(level.constData(), 0777) == 0) {
            made << level;
        } else if (!level.isEmpty() && errno != EEXIST) {
            const int e = errno;
            if (::stat(level.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                return fail(e);
        } else if (!level.isEmpty() && (::stat(level.constData(), &st) != 0 || !S_ISDIR(st.st_mode))) {
            return fail(ENOTDIR);
        }
        if (end < 0 || end == path.size() - 1) {
            if (madeHere)
                for (const QByteArray &folderMade : made)
                    madeHere->append(QFile::decodeName(folderMade));
            return 0;
        }
    }
}

void RemoveEmptyFolders(const QStringList &made)
{
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        if (::rmdir(QFile::encodeName(*it).constData()) != 0)
            return;
}

QString NotPlainFileText(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("это символическая ссылка; книга, на которую она указывает, оставлена на месте");
    if (S_ISDIR(st.st_mode))
        return FileErrorText(EISDIR);
    return QStringLiteral("это не обычный файл (канал, устройство или сокет)");
}

QString FileErrorText(int error)
{
    switch (error) {
    case 0: return QString();
    case EEXIST:
    case ENOTEMPTY: return QStringLiteral("файл с таким именем уже существует");
    case ENOENT: return QStringLiteral("папка или файл не найдены");
    case ENOTDIR: return QStringLiteral("часть пути не является папкой");
    case EISDIR: return QStringLiteral("на этом месте находится папка");
    case EACCES:
    case EPERM: return QStringLiteral("нет доступа");
    case EROFS: return QStringLiteral("носитель доступен только для чтения");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("недостаточно места на диске");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}
