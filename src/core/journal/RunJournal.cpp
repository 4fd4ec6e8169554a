/*
 * Writes the journal of one run or undo. Each recording call turns an operation the caller is
 * about to perform into a TJournalStep, usually hashing the book first, and passes it to Write.
 * Write opens the file on first use and appends one line. Open makes the folder and a file named
 * by the UTC start time, then writes the head line. Finish writes the end line with the operation
 * count, syncs and closes; the destructor finishes an unended journal as failed. `m_fd` below zero
 * means no file has been made yet.
 */
#include "journal/RunJournal.h"

#include "files/FileMove.h"
#include "files/Paths.h"
#include "files/RegularFile.h"
#include "globals/Errors.h"
#include "journal/FileHash.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8(); }

// Trailing slashes are dropped first: "/books/in/" becomes "/books/in", and the last slash gives
// "/books"; "/a" gives "/".
QString parentOf(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : p.left(slash);
}

}  // namespace

// Only a successful stat is cached, so a folder the run makes later is looked at again. A failure
// gives dev_t(-1), which Moving treats as another file system.
dev_t TRunJournal::folderDevice(const QString &folder)
{
    const auto known = m_devices.constFind(folder);
    if (known != m_devices.constEnd())
        return *known;
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return dev_t(-1);  // not there yet: asked again next time
    m_devices.insert(folder, st.st_dev);
    return st.st_dev;
}

QString TRunJournal::CannotWrite(const QString &path, int error)
{
    return QStringLiteral("Не удалось записать журнал \"%1\": %2").arg(path, FileErrorText(error));
}

// The trailing slash lets Open and KeepFolder append file names straight to the folder.
TRunJournal::TRunJournal(QString folder, TJournalKind kind, QString undoes)
    : m_folder(WithTrailingSlash(folder)), m_undoes(std::move(undoes)), m_kind(kind)
{}

TRunJournal::~TRunJournal()
{
    // A destructor must not throw, so a failure to write the end line here is swallowed.
    if (!m_finished) {
        try {
            Finish(TJournalEnd::Failed);
        } catch (...) {
        }
    }
}

void TRunJournal::Open()
{
    // The user's own record of their files: closed to others, like the settings.
    const QByteArray dir = QFile::encodeName(m_folder);
    int madeError = 0;  // why the folder could not be made: the reason to give, not "not found"
    // Each prefix up to a '/' is made with mode 0700. Because `m_folder` ends in '/', the last
    // level is made too. EEXIST is expected for levels that are already there.
    for (qsizetype i = 1; i < dir.size(); ++i)
        if (dir[i] == '/' && ::mkdir(dir.left(i).constData(), 0700) != 0 && errno != EEXIST)
            madeError = errno;
    // The name starts with the UTC time, so name order is start order, which ListJournals and
    // PruneJournals rely on.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    int error = 0;
    // O_EXCL never reuses an existing file. Two journals with the same millisecond and pid get
    // "-1" up to "-99" appended instead.
    for (int n = 0; n < 100; ++n) {
        const QString path =
            m_folder + stamp + u'-' + pid + (n ? u'-' + QString::number(n) : QString()) + QStringLiteral(".journal");
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_fd = fd;
            m_path = path;
            break;
        }
        error = errno;
        // ENOENT after a failed mkdir is reported with the mkdir's own reason.
        if (error == ENOENT && madeError)
            error = madeError;
        if (error != EEXIST)
            throw EOrvane(CannotWrite(path, error));
    }
    // All 100 names were taken, and `error` holds EEXIST.
    if (m_fd < 0)
        throw EOrvane(CannotWrite(m_folder, error));
    QByteArray head = "orvane-journal\t1\t";
    head += m_kind == TJournalKind::Run ? "run" : "undo";
    head += '\t' + nowText();
    if (!m_undoes.isEmpty())
        head += '\t' + EscapeField(m_undoes);
    // The header goes through the same path as the steps.
    Append(head + '\n');
}

// A throw here stops the caller before its operation, so nothing happens without a line.
void TRunJournal::Append(const QByteArray &line)
{
    // One write of the whole line (O_APPEND); a short write is finished, and a line cut by a
    // kill is ignored when the journal is read.
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t w = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            throw EOrvane(CannotWrite(m_path, errno));
        }
        done += w;
    }
}

void TRunJournal::Write(const TJournalStep &given)
{
    // The first step opens the file, so a run that records nothing leaves no journal.
    if (m_fd < 0)
        Open();
    // Undo may be run from any folder: the journal names every file by its full path.
    TJournalStep step = given;
    for (QString *p : {&step.From, &step.To, &step.Archive})
        if (!p->isEmpty() && QDir::isRelativePath(*p))
            *p = QDir::current().absoluteFilePath(*p) + (p->endsWith(u'/') ? QStringLiteral("/") : QString());
    Append(StepLine(step) + '\n');
    // `m_steps` counts every line written. `m_operations` leaves out Extract, matching the count
    // ReadJournalInfo takes from the end line.
    ++m_steps;
    m_operations += step.Kind != TStepKind::Extract;
}

void TRunJournal::Finish(TJournalEnd how)
{
    // This is set first, so the destructor does not try again even when the write below fails.
    m_finished = true;
    if (m_fd < 0)
        return;
    QByteArray line = "end\t" + nowText() + '\t';
    line += how == TJournalEnd::Done ? "done" : how == TJournalEnd::Cancelled ? "cancelled" : "failed";
    // The count lets the list of journals read the end line alone.
    line += '\t' + QByteArray::number(m_operations) + '\n';
    const ssize_t w = ::write(m_fd, line.constData(), size_t(line.size()));
    // errno is taken before fdatasync and close can change it. The descriptor is closed either
    // way, and a short write with no errno is reported as EIO.
    const int e = w == line.size() ? 0 : errno;
    ::fdatasync(m_fd);
    ::close(m_fd);
    m_fd = -1;
    if (w != line.size())
        throw EOrvane(CannotWrite(m_path, e ? e : EIO));
}

void TRunJournal::Moving(const QString &from, const QString &to, const QByteArray &hash)
{
    if (PathTaken(to))
        return;  // the move never replaces: it will be refused and move nothing
    TJournalStep s;
    // An empty hash means no readable file at `from`, and then no step is written.
    s.Hash = hash.isEmpty() ? RegularFileHash(from) : hash;
    if (s.Hash.isEmpty())
        return;  // no book there: the move will fail and move nothing
    const dev_t device = folderDevice(parentOf(from));
    // /a/x.fb2 to /b/x.fb2, where /b is not made yet, fails the stat and is journaled as
    // copy-delete.
    s.Kind = device != dev_t(-1) && device == folderDevice(parentOf(to)) ? TStepKind::Move : TStepKind::CopyDelete;
    s.From = from;
    s.To = to;
    Write(s);
}

void TRunJournal::Placing(const TListEntry &entry, const QString &from, const QString &to, const QByteArray &hash)
{
    // `from` is the scratch copy; when it cannot be hashed, nothing is recorded.
    const QByteArray h = hash.isEmpty() ? RegularFileHash(from) : hash;
    if (!h.isEmpty())
        WritePlace(entry, h, from, to);
}

void TRunJournal::Placing(const TListEntry &entry, const QByteArray &bytes, const QString &from, const QString &to,
                          const QByteArray &hash)
{
    WritePlace(entry, hash.isEmpty() ? DataHash(bytes) : hash, from, to);
}

void TRunJournal::WritePlace(const TListEntry &entry, const QByteArray &hash, const QString &from, const QString &to)
{
    if (PathTaken(to))
        return;  // the move never replaces: it will be refused and move nothing
    TJournalStep s;
    s.Kind = TStepKind::Place;
    s.Hash = hash;
    s.Archive = entry.ArchivePath;
    s.EntryIndex = entry.EntryIndex;
    s.StoredName = entry.StoredPath + entry.FileName;
    s.From = from;
    s.To = to;
    Write(s);
}

void TRunJournal::Converting(const QString &from, const QString &to, const QByteArray &converted)
{
    TJournalStep s;
    s.Kind = TStepKind::Convert;
    // The hash is of the output, since undo checks the file found at `to`.
    s.Hash = DataHash(converted);
    s.From = from;
    s.To = to;
    Write(s);
}

void TRunJournal::Packing(const QString &file, const QString &zip) { Packing(file, zip, file); }

void TRunJournal::Packing(const QString &file, const QString &zip, const QString &bytesAt, const QByteArray &hash)
{
    TJournalStep s;
    s.Kind = TStepKind::Pack;
    // The hash is taken from `bytesAt`, but the step names `file`, the name the book had.
    s.Hash = hash.isEmpty() ? RegularFileHash(bytesAt) : hash;
    if (s.Hash.isEmpty())
        return;
    s.From = file;
    s.To = zip;
    Write(s);
}

void TRunJournal::MakingFolders(const QString &folder)
{
    QStringList missing;
    // Walks up until a level exists. If /a exists, "/a/b/c" gives "/a/b/" then "/a/b/c/",
    // outermost first, so a backward undo removes the inner one first.
    for (QString level = folder; level.size() > 1 && !PathTaken(level); level = parentOf(level))
        missing.prepend(level.endsWith(u'/') ? level : level + u'/');
    for (const QString &level : missing) {
        TJournalStep s;
        s.Kind = TStepKind::MakeDir;
        s.To = level;
        Write(s);
    }
}

QString TRunJournal::KeepFolder()
{
    // Opening gives `m_path`, which the keep folder is named after.
    if (m_fd < 0)
        Open();
    return m_path + QStringLiteral(".files/");
}

QString TRunJournal::KeepCopy(const QString &path)
{
    const QString folder = KeepFolder();
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The running number keeps apart books with the same name: "1-book.fb2", "2-book.fb2".
    const QString kept = folder + QString::number(++m_kept) + u'-' + QFileInfo(path).fileName();
    TJournalStep s;
    s.Kind = TStepKind::Copy;
    s.Hash = RegularFileHash(path);
    if (s.Hash.isEmpty())
        throw EOrvane(CannotWrite(kept, EINVAL));
    s.From = path;
    s.To = kept;
    if (const int e = CopyFileNoReplace(path, kept))
        throw EOrvane(CannotWrite(kept, e));
    // The step is written only after the copy exists, so the journal never names a kept copy that
    // was not made.
    Write(s);
    return kept;
}
