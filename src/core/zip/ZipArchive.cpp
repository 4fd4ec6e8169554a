/*
 * Implements TZipArchive, which holds one archive at a time and is either closed, reading or
 * creating. Opening for reading loads the central directory into TImpl; creating starts a
 * TZipWriter that AddFiles feeds. Searches walk the directory through a handle stamped with the
 * opening counter, so a handle from an earlier opening returns nothing. ExtractFiles, ExtractEntry
 * and ReadEntry all go through CheckAndCount, which validates the chosen entries and charges their
 * sizes to a budget that lasts for the whole opening before any byte is written. CloseArchive and
 * DiscardArchive end either state and drop the cached directory, budget and name index.
 */
#include "zip/ZipArchive.h"

#include "files/Paths.h"
#include "zip/ZipDirectory.h"
#include "zip/ZipErrors.h"
#include "zip/ZipExtract.h"
#include "zip/ZipInflate.h"
#include "zip/ZipPaths.h"
#include "zip/ZipPattern.h"
#include "zip/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>

namespace {

// Entries carrying any of these bits (0x1E) are left out of a search unless searchAttr names them;
// read-only and archive bits never exclude anything.
constexpr int kSpecialAttributes = faHidden | faSysFile | faVolumeID | faDirectory;

bool Admitted(const TZipEntry &e, int searchAttr)
{
    int attributes = e.DosAttributes();
    if (e.IsFolder())
        attributes |= faDirectory;
    // For example, a hidden entry (0x02) with faAnyFile gives 0x02 & 0x1E & ~0x1FF = 0 and is
    // admitted, while with searchAttr 0 the result is 0x02 and it is refused.
    return (attributes & kSpecialAttributes & ~searchAttr) == 0;
}

bool Matches(const TZipEntry &e, const QString &fileMask, const QString &exclusionMask, int searchAttr)
{
    return Admitted(e, searchAttr) && ZipEntryMatches(fileMask, e.path)
        && (exclusionMask.isEmpty() || !ZipEntryMatches(exclusionMask, e.path));
}

void FillItem(const TZipEntry &e, TZipArchiveItem &f)
{
    f.FileName = StoredName(e.path).toString();
    f.StoredPath = StoredFolder(e.path).toString();
    f.CompressedSize = e.compressedSize;
    f.UncompressedSize = e.uncompressedSize;
    // For example, 1000 bytes packed to 250 give 75.0; an empty entry gives 0 instead of dividing
    // by zero, and an entry that grew gives a negative rate.
    f.CompressionRate =
        e.uncompressedSize > 0 ? 100.0 * (1.0 - double(e.compressedSize) / double(e.uncompressedSize)) : 0.0;
    // Bit 0 of the general-purpose flags marks an encrypted entry.
    f.Encrypted = e.flags & 0x0001;
    // The DOS stamp holds the date in its high 16 bits and the time in its low 16 bits.
    f.LastModFileDate = quint16(e.dosDateTime >> 16);
    f.LastModFileTime = quint16(e.dosDateTime & 0xFFFF);
    f.CRC = e.crc;
    f.ExternalFileAttributes = e.externalAttributes;
    f.Comment = e.comment;
}

void EnsureFolder(const QString &folder, QSet<QString> &known)
{
    // `known` spares a disk check for folders already seen in this extraction; an empty path means
    // there is nothing to create.
    if (folder.isEmpty() || known.contains(folder))
        return;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw ZipFileError(zeCannotCreateDir, folder);
    known.insert(folder);
}

bool HasWildcards(const QString &s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

// Letters a to z as capitals: how patterns compare, so a pattern without wildcards and the
// entries it matches share this key.
QString FoldedKey(QStringView s)
{
    // Only ASCII letters are folded, so "Book.fb2" becomes "BOOK.FB2" while other letters keep
    // their case.
    QString key = s.toString();
    for (QChar &c : key)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return key;
}

}  // namespace

struct TZipArchive::TImpl {
    // Closed after construction, after any close or discard, and after a failed open.
    enum { Closed, Reading, Creating } state = Closed;
    QString path;  // FileName when it was opened
    TZipFile file;
    TZipDirectory dir;
    std::unique_ptr<TZipWriter> writer;
    // Raised by every OpenArchive, successful or not, so search handles from before it stop at
    // once.
    quint64 opening = 0;
    // Shared by every entry unpacked during this opening.
    TZipUnpacker unpacker;
    qint64 unpacked = 0;  // by every extraction from this opening, against its budget
    // The entries under their folded path and name, in directory order, made on first need: a
    // mask without wildcards (a run extracts one book after another) looks its entries up here
    // instead of trying every entry of the archive.
    QHash<QString, QList<qsizetype>> byKey;
    bool indexed = false;

    // A reference into byKey (or into an empty static list), valid until Forget clears the index.
    const QList<qsizetype> &Candidates(const QString &mask)
    {
        if (!indexed) {
            for (qsizetype i = 0; i < dir.entries.size(); ++i) {
                const QStringView stored = QStringView(dir.entries[i].path);
                // A folder entry "x/" is keyed as "x".
                const QStringView whole = stored.endsWith(u'/') ? stored.chopped(1) : stored;
                // Each entry is keyed by its whole path and, when it lies in a folder, also by its
                // bare name: "x/A.fb2" gets "X/A.FB2" and "A.FB2". Matches still decides which
                // candidates count.
                byKey[FoldedKey(whole)].append(i);
                if (whole.contains(u'/'))
                    byKey[FoldedKey(StoredName(stored))].append(i);
            }
            indexed = true;
        }
        static const QList<qsizetype> none;
        const auto it = byKey.constFind(FoldedKey(mask));
        return it == byKey.constEnd() ? none : *it;
    }

    void Forget()
    {
        // Called on every open and close, so the directory, the budget and the index never outlive
        // the opening they describe.
        dir = TZipDirectory();
        unpacked = 0;
        byKey.clear();
        indexed = false;
    }

    void RequireReading(const QString &fileName) const
    {
        if (state != Reading)
            throw ZipFileError(zeNotOpen, state == Closed ? fileName : path);
    }
};

TZipArchive::TZipArchive() : d(new TImpl) {}
TZipArchive::~TZipArchive() = default;

bool TZipArchive::IsOpen() const { return d->state != TImpl::Closed; }

void TZipArchive::OpenArchive(int mode)
{
    // This may raise when a created archive cannot be completed; the new archive is then not
    // opened.
    CloseArchive();
    if (FileName.isEmpty())
        throw ZipFileError(zeBlankFileName, FileName);
    // Counted before either mode, so even an open that fails ends every earlier search.
    ++d->opening;
    if (mode == omCreate) {
        // Nothing is read or created under FileName yet; the writer takes the name only when it is
        // closed.
        d->writer = std::make_unique<TZipWriter>(FileName);
        d->path = FileName;
        d->state = TImpl::Creating;
        return;
    }
    if (!d->file.OpenRead(FileName)) {
        // errno is saved at once, before any other call can change it.
        const int e = errno;
        // A missing file or a missing folder on its path means the archive is not found; a folder
        // given as FileName, or an invalid name, is not an archive.
        if (e == ENOENT || e == ENOTDIR)
            throw ZipFileError(zeFileNotFound, FileName);
        if (e == EISDIR || e == EINVAL)
            throw ZipFileError(zeNotAnArchive, FileName);
        throw ZipFileError(zeCannotOpenArchive, FileName);
    }
    try {
        // Forget runs before reading, so a failed read leaves no directory from an earlier opening
        // behind.
        d->Forget();
        d->dir = ReadZipDirectory(d->file);
    } catch (...) {
        d->file.Close();
        throw;
    }
    d->path = FileName;
    d->state = TImpl::Reading;
}

bool TZipArchive::FindFirst(const QString &fileMask, TZipArchiveItem &f, int searchAttr, const QString &exclusionMask)
{
    d->RequireReading(FileName);
    // The search starts at entry 0 and records the opening it belongs to.
    f.Handle = TZipSearchHandle{0, fileMask, exclusionMask, searchAttr, d->opening};
    return FindNext(f);
}

bool TZipArchive::FindNext(TZipArchiveItem &f)
{
    TZipSearchHandle &h = f.Handle;
    // A handle from another opening, or one used after closing, returns false instead of indexing
    // a directory it was not made for.
    if (d->state != TImpl::Reading || h.archive != d->opening)
        return false;
    const QList<TZipEntry> &entries = d->dir.entries;
    while (h.next < entries.size()) {
        // `next` moves past the entry whether it matches or not, so the following call resumes
        // after it; EntryIndex is therefore next - 1.
        const TZipEntry &e = entries[h.next++];
        if (Matches(e, h.fileMask, h.exclusionMask, h.searchAttr)) {
            FillItem(e, f);
            f.EntryIndex = h.next - 1;
            return true;
        }
    }
    return false;
}

QStringList TZipArchive::ExtractFiles(const QString &fileMask, int searchAttr, const QString &exclusionMask)
{
    d->RequireReading(FileName);
    const QList<TZipEntry> &entries = d->dir.entries;
    QList<const TZipEntry *> matching;
    // A mask with wildcards has to try every entry; a plain mask tries only the entries sharing
    // its folded key, in directory order.
    if (HasWildcards(fileMask)) {
        for (const TZipEntry &e : entries)
            matching.append(&e);
    } else {
        for (qsizetype i : d->Candidates(fileMask))
            matching.append(&entries[i]);
    }
    QList<const TZipEntry *> chosen;
    // Matches still runs on every candidate, applying the exact pattern, the attributes and the
    // exclusion mask.
    for (const TZipEntry *e : matching)
        if (Matches(*e, fileMask, exclusionMask, searchAttr))
            chosen.append(e);
    return Extract(chosen);
}

QString TZipArchive::ExtractEntry(qsizetype index, const QString &storedPath)
{
    d->RequireReading(FileName);
    const QList<TZipEntry> &entries = d->dir.entries;
    // A folder entry, an index out of range or a changed path returns an empty string without
    // raising.
    if (index < 0 || index >= entries.size() || entries[index].path != storedPath || entries[index].IsFolder())
        return QString();
    const QStringList written = Extract({&entries[index]});
    return written.isEmpty() ? QString() : written.first();
}

QStringList TZipArchive::Extract(const QList<const TZipEntry *> &chosen)
{
    // Every check and the budget run for all the entries before the first folder or file is
    // written.
    const QList<QString> outputs = CheckAndCount(chosen);
    QList<TPlannedOutput> plan;
    for (qsizetype i = 0; i < chosen.size(); ++i)
        plan.append({chosen[i], outputs[i]});
    const QString base = WithTrailingSlash(BaseDir);
    QStringList written;
    QSet<QString> folders;
    // BaseDir is created first, even when no entry is chosen.
    EnsureFolder(base, folders);
    for (const TPlannedOutput &p : plan) {
        // A folder entry only creates its folder; nothing is added to `written`.
        if (p.entry->IsFolder()) {
            EnsureFolder(p.output, folders);
            continue;
        }
        // The parent folder of the output, for example "/base/x/" for "/base/x/a.fb2".
        EnsureFolder(p.output.left(p.output.lastIndexOf(QLatin1Char('/')) + 1), folders);
        // An error raised while unpacking leaves the files written before it in place.
        ExtractEntryToFile(d->file, *p.entry, p.output, d->unpacker);
        written.append(p.output);
    }
    return written;
}

QList<QString> TZipArchive::CheckAndCount(const QList<const TZipEntry *> &chosen)
{
    const QString archive = d->path;
    QList<QString> outputs;
    qint64 unpacked = 0;
    const QString base = WithTrailingSlash(BaseDir);
    for (const TZipEntry *entry : chosen) {
        const TZipEntry &e = *entry;
        TStoredPathProblem problem;
        // SafeRelativePath reports a path that would leave BaseDir through `problem`.
        const QString relative = SafeRelativePath(e.path, problem);
        // A file needs a name below BaseDir; "" or "./" would be BaseDir itself.
        if (problem != TStoredPathProblem::None || (relative.isEmpty() && !e.IsFolder()))
            throw ZipEntryError(zeEntryOutside, e.path, archive);
        // Link entries are refused whatever their target.
        if (e.IsLink())
            throw ZipEntryError(zeEntryLink, e.path, archive);
        if (!e.IsFolder()) {
            CheckEntryExtractable(e, archive);
            unpacked += e.uncompressedSize;  // each at most kMaxEntrySize: no overflow
        }
        // Folders get an output too, so `outputs` lines up with `chosen` index by index.
        outputs.append(base + relative);
    }
    // Counted over the whole archive, before anything is written: a bomb of many entries that
    // each stay below the limit is refused as well.
    if (unpacked > ArchiveUnpackBudget(d->file.Size()) - d->unpacked)
        throw ZipError(zeEntryTooLarge,
                       QStringLiteral("Archive \"%1\" would unpack to %2 bytes from %3; it is not a book archive")
                           .arg(archive, QString::number(d->unpacked + unpacked), QString::number(d->file.Size())));
    // The budget is charged only once every entry has passed.
    d->unpacked += unpacked;
    return outputs;
}

bool TZipArchive::ReadEntry(qsizetype index, const QString &storedPath, QByteArray &data)
{
    d->RequireReading(FileName);
    const QList<TZipEntry> &entries = d->dir.entries;
    if (index < 0 || index >= entries.size() || entries[index].path != storedPath || entries[index].IsFolder()) {
        // Listed before the archive changed: its name is all there is to go by, and of two
        // entries of that name extraction leaves the later one.
        index = -1;
        // The loop keeps the last match, which is the entry an extraction by mask would leave on
        // disk.
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].path == storedPath && !entries[i].IsFolder())
                index = i;
        if (index < 0)
            return false;
    }
    // The output paths are not used here; the call is made for its checks and its charge on the
    // budget.
    CheckAndCount({&entries[index]});
    data = ReadEntryData(d->file, entries[index], d->unpacker);
    // Copied only after a successful read, so a failed read leaves the previous record.
    m_lastRead = entries[index];
    return true;
}

int TZipArchive::AddFiles(const QString &fileMask, int searchAttr, const QString &exclusionMask)
{
    // Only an archive being created accepts files.
    if (d->state != TImpl::Creating)
        throw ZipFileError(zeNotOpen, d->state == TImpl::Closed ? FileName : d->path);
    const QString maskPath = QDir::isRelativePath(fileMask) ? WithTrailingSlash(BaseDir) + fileMask : fileMask;
    const qsizetype slash = maskPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? maskPath.left(slash + 1) : QString();
    const QString namePattern = maskPath.mid(slash + 1);

    QStringList files;
    // A plain name, or a file that exists under the very name of the mask, is taken literally
    // without searching.
    if (!HasWildcards(namePattern) || QFileInfo(maskPath).isFile()) {
        files.append(maskPath);  // a file of that very name is taken as it is
    } else {
        // Hidden and system files are found only when searchAttr asks for them.
        QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
        if (searchAttr & faHidden)
            filters |= QDir::Hidden;
        if (searchAttr & faSysFile)
            filters |= QDir::System;
        QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder, filters, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString name = it.fileName();
            // Both patterns are matched against the bare file name, not against its path.
            if (MatchZipPattern(namePattern, name)
                && (exclusionMask.isEmpty() || !MatchZipPattern(exclusionMask, name)))
                files.append(file);
        }
        // Sorting makes the order of the entries independent of the order in which the folders are
        // listed.
        files.sort();
    }

    const QString self = QFileInfo(d->path).absoluteFilePath();
    // The writer's temporary twin lies where the search might find it, so it is skipped like the
    // archive itself.
    const QString temp = QFileInfo(d->writer->TempPath()).absoluteFilePath();
    const QDir baseDir(BaseDir.isEmpty() ? QStringLiteral(".") : BaseDir);
    int added = 0;
    for (const QString &file : files) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        if (absolute == self || absolute == temp)
            continue;
        QString stored = baseDir.relativeFilePath(file);
        // A file outside BaseDir, for example "/other/a.fb2" with BaseDir "/lib" giving
        // "../other/a.fb2", is stored under its bare name "a.fb2".
        if (stored.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(stored))
            stored = QFileInfo(file).fileName();
        d->writer->AddFile(file, stored, CompressionLevel);
        ++added;
    }
    return added;
}

void TZipArchive::CloseArchive()
{
    // The path is taken before closing, for the error below.
    const QString path = d->path;
    // Replace only returns a nonzero result when the name could not be taken, and that is raised
    // here.
    if (CloseArchive(TTakeName::Replace) != 0)
        throw ZipFileError(zeCannotCreateFile, path);
}

int TZipArchive::CloseArchive(TTakeName how)
{
    int taken = 0;
    if (d->state == TImpl::Creating) {
        // The writer leaves the component before Finish runs, so it is never finished twice,
        // whatever Finish does.
        std::unique_ptr<TZipWriter> writer = std::move(d->writer);
        d->state = TImpl::Closed;
        taken = writer->Finish(how);  // on an error the writer discards its twin
    }
    // In the reading state this releases the archive file; in every state the cached directory
    // goes too.
    d->file.Close();
    d->Forget();
    d->state = TImpl::Closed;
    return taken;
}

void TZipArchive::DiscardArchive()
{
    // Dropping the writer without calling Finish creates nothing under FileName.
    d->writer.reset();
    d->file.Close();
    d->Forget();
    d->state = TImpl::Closed;
}
