#include "files/OwnFile.h"

#include "files/RegularFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough of a file to tell what it is.
constexpr qsizetype kHead = 64 * 1024;

}  // namespace

bool LooksLikeText(const QByteArray &data)
{
    if (data.contains('\0'))
        return false;
    // The last character may be cut off where the head ends: up to three bytes are let go.
    for (int cut = 0; cut < 4 && cut <= data.size(); ++cut) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(QByteArrayView(data).chopped(cut));  // decodes on conversion
        if (!utf8.hasError())
            return true;
    }
    return false;
}

QString WhyNotReplaceable(const QString &path, const std::function<bool(const QByteArray &head)> &isOurs,
                          const QString &notOurs)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // Nothing there (a dangling link is written through to its target, as for any file).
        return QString();
    }
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("на этом месте находится папка");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("на этом месте находится не обычный файл (устройство, канал или сокет)");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("файл принадлежит другому пользователю");
    if (st.st_size == 0)
        return QString();
    // Opened without blocking and checked again: what was looked at may have been swapped.
    struct stat opened {};
    const int fd = OpenRegularFile(path, nullptr, &opened);
    if (fd < 0)
        return QStringLiteral("на этом месте находится не обычный файл (устройство, канал или сокет)");
    QByteArray head(qMin<qint64>(kHead, opened.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < head.size()) {
        const ssize_t n = ::read(fd, head.data() + done, size_t(head.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    head.truncate(done);
    if (opened.st_uid != ::geteuid())
        return QStringLiteral("файл принадлежит другому пользователю");
    return isOurs(head) ? QString() : notOurs;
}
