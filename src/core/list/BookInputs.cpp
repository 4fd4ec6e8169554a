#include "list/BookInputs.h"

#include "files/RegularFile.h"
#include "globals/Errors.h"
#include "list/BookSources.h"
#include "list/FolderTree.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class EInputKind { Book, Archive, Neither };

QString LowerSuffix(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash ? path.mid(dot).toLower() : QString();
}

[[noreturn]] void RaiseUnreadable(const QString &path, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        throw EOrvane(QStringLiteral("Файл \"%1\" не найден").arg(path));
    if (error == ELOOP)
        throw EOrvane(QStringLiteral("Файл \"%1\" не прочитан: ссылки ведут по кругу").arg(path));
    if (error == EACCES || error == EPERM)
        throw EOrvane(QStringLiteral("Нет доступа к файлу \"%1\"").arg(path));
    throw EOrvane(
        QStringLiteral("Файл \"%1\" не прочитан: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// What the first bytes of the file say: a ZIP archive begins with a local header (or, empty,
// with its end record), an FB2 book with XML, perhaps after a byte-order mark and blanks.
EInputKind SniffKind(const QString &path)
{
    bool notRegular = false;
    const int fd = OpenRegularFile(path, &notRegular);
    if (fd < 0 && (notRegular || errno == EISDIR))
        return EInputKind::Neither;  // a pipe or a device would never end a read
    if (fd < 0)
        RaiseUnreadable(path, errno);
    char head[256];
    const ssize_t got = ::read(fd, head, sizeof head);
    const int error = errno;
    ::close(fd);
    if (got < 0)
        RaiseUnreadable(path, error);
    const QByteArray bytes(head, got);
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return EInputKind::Archive;
    if (bytes.startsWith("\xFF\xFE<") || bytes.startsWith(QByteArray("\xFE\xFF\0<", 4)))
        return EInputKind::Book;
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return text.trimmed().startsWith('<') ? EInputKind::Book : EInputKind::Neither;
}

EInputKind KindOf(const QString &path)
{
    const QString suffix = LowerSuffix(path);
    if (suffix == QLatin1String(".fb2"))
        return EInputKind::Book;
    if (suffix == QLatin1String(".zip") || suffix == QLatin1String(".fbz"))
        return EInputKind::Archive;
    return SniffKind(path);
}

void AppendRows(const QString &path, const QList<TListEntry> &rows, QList<TBookInput> &inputs)
{
    for (const TListEntry &row : rows)
        inputs.append({row.InArchive ? ArchiveEntryName(row) : path, row});
}

// The rows `read` gives of the source at `path`; an archive that cannot be read is a failure in
// its place, and the other sources go on.
template <typename Read>
void AppendSource(const QString &path, Read read, QList<TBookInput> &inputs, QList<TSourceFailure> &failures)
{
    try {
        AppendRows(path, read(), inputs);
    } catch (const EOrvane &e) {
        TSourceFailure failure;
        failure.Row.Entry = LooseFileRow(path);
        failure.Row.Outcome = TRowOutcome::Error;
        failure.Row.Message = e.Message();
        failure.RowsBefore = int(inputs.size());
        failures.append(failure);
    }
}

}  // namespace

QList<TBookInput> PathBookInputs(const QString &path, TZipArchive &zip, bool tree, QList<TSourceFailure> &failures)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        RaiseUnreadable(path, errno);
    QList<TBookInput> inputs;
    if (S_ISDIR(st.st_mode)) {
        // A folder's own books are what the file list takes from it: nothing there is an error,
        // but a name that cannot be opened again is told where it was met.
        TUndecodedNames undecoded;
        const QStringList sources = PathBookSources(path, tree, &undecoded);
        for (const TUndecodedName &name : undecoded) {
            TSourceFailure failure;
            failure.Row.Entry = LooseFileRow(name.Path);
            failure.Row.Outcome = TRowOutcome::Error;
            failure.Row.Message = UndecodedNameText(name);  // told alone on stderr: the path goes with it
            failures.append(failure);
        }
        for (const QString &source : sources)
            AppendSource(
                source, [&] { return BookSourceRows(source, zip); }, inputs, failures);
        return inputs;
    }
    switch (KindOf(path)) {
    case EInputKind::Book: AppendRows(path, {LooseFileRow(path)}, inputs); break;
    case EInputKind::Archive:
        AppendSource(
            path, [&] { return ArchiveBookRows(path, zip); }, inputs, failures);
        break;
    case EInputKind::Neither:
        throw EOrvane(QStringLiteral("Файл \"%1\" не является ни книгой FB2, ни архивом ZIP").arg(path));
    }
    return inputs;
}

QStringList SplitPathList(const QByteArray &data, bool nul)
{
    const char separator = nul || data.contains('\0') ? '\0' : '\n';
    QStringList paths;
    for (const QByteArray &item : data.split(separator))
        if (!item.isEmpty())
            paths.append(QFile::decodeName(item));
    return paths;
}
