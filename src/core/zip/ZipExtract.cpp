/*
 * Checks single entries of an open archive and unpacks them, either into a file or into memory.
 * LocateEntryData validates the entry, reads its local header and finds the span of its data,
 * prefetching small entries whole. TZipUnpacker streams that span into a sink, and CheckUnpacked
 * turns its status, the size produced and the CRC into errors. A file is written through
 * TOutputFile, a scratch twin that receives the entry's time and mode and only then takes its
 * final name.
 */
#include "zip/ZipExtract.h"

#include "files/ScratchFile.h"
#include "zip/ZipErrors.h"
#include "zip/ZipFormat.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kLocalSlack = 256;  // local extra fields may be longer than the central ones

// The output file, written through its twin: an earlier file of its name is replaced only by a
// complete one, and nothing is left when the entry fails.
class TOutputFile {
public:
    explicit TOutputFile(const QString &path) : m_path(path)
    {
        // Any nonzero result of Create is raised as a failure to create the file.
        if (m_file.Create(path) != 0)
            throw ZipFileError(zeCannotCreateFile, path);
    }
    TScratchFile &File() { return m_file; }
    void Commit()
    {
        // A scratch copy for the run: the archive still holds the book, so it is not flushed.
        const int e = m_file.Commit(TTakeName::Replace, false);
        // Running out of space, quota or input/output errors are reported as write failures; any
        // other errno is reported as a failure to create the file.
        if (e == EIO || e == ENOSPC || e == EDQUOT)
            throw ZipFileError(zeCannotWrite, m_path);
        if (e)
            throw ZipFileError(zeCannotCreateFile, m_path);
    }

private:
    QString m_path;
    TScratchFile m_file;
};

// The Unix permissions the entry was stored with, or 0 when it names none.
mode_t EntryUnixMode(const TZipEntry &e)
{
    // A Unix host keeps the mode in the high 16 bits of the external attributes: 0100644 << 16
    // gives 0644, and the mask drops the file type and the setuid, setgid and sticky bits.
    return e.Host() == kHostUnix ? mode_t((e.externalAttributes >> 16) & 0777) : 0;
}

void SetTimeAndMode(int fd, const TZipEntry &e)
{
    const qint64 secs = EntryModifiedTime(e);
    if (secs >= 0) {
        // UTIME_OMIT leaves the access time as it is; only the modification time is set.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(secs), 0}};
        ::futimens(fd, times);
    }
    // A Unix mode of 0 falls through to the DOS read-only bit.
    if (const mode_t unixMode = EntryUnixMode(e))
        ::fchmod(fd, unixMode | S_IRUSR);  // the program must still read what it extracted
    else if (EntryReadOnly(e)) {
        struct stat st;
        if (::fstat(fd, &st) == 0)
            ::fchmod(fd, st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
    }
}

}  // namespace

void CheckEntryExtractable(const TZipEntry &e, const QString &archivePath)
{
    // The checks run in this order: encryption, method, size, and then the sizes of a stored
    // entry.
    if (e.flags & kZipFlagEncrypted)
        throw ZipEntryError(zeEntryEncrypted, e.path, archivePath);
    if (e.method != kMethodStored && e.method != kMethodDeflated)
        throw ZipEntryError(zeEntryMethod, e.path, archivePath, QString::number(e.method));
    if (e.uncompressedSize > kMaxEntrySize)
        throw ZipEntryError(zeEntryTooLarge, e.path, archivePath, QString::number(e.uncompressedSize));
    // A stored entry is not compressed, so both sizes must be equal.
    if (e.method == kMethodStored && e.compressedSize != e.uncompressedSize)
        throw ZipEntryError(zeEntrySize, e.path, archivePath);
}

namespace {

// Where the entry's data lies, with the local header (and, for a small entry, all its data)
// read in one call; `head` keeps the prefetched bytes alive.
TZipDataSpan LocateEntryData(const TZipFile &archive, const TZipEntry &e, QByteArray &head)
{
    CheckEntryExtractable(e, archive.Path());
    // The read is capped at 256 KiB and at what is left of the file; an entry of 1 KiB is read
    // whole together with its header.
    const qint64 headRead = qMin<qint64>(kLocalHeaderSize + e.headerHint + kLocalSlack + e.compressedSize,
                                         qMin<qint64>(256 * 1024, archive.Size() - e.localOffset));
    // An offset beyond the end of the file makes headRead negative; it becomes 0 and is then
    // reported as damage.
    head = QByteArray(qMax<qint64>(headRead, 0), Qt::Uninitialized);
    if (headRead < kLocalHeaderSize || !archive.ReadAt(e.localOffset, head.data(), headRead)
        || ReadLE32(head.constData()) != kSigLocal)
        throw ZipEntryError(zeEntryDamaged, e.path, archive.Path());
    // The name and extra-field lengths at offsets 26 and 28 of the local header decide where the
    // data starts.
    const qint64 dataOffset = kLocalHeaderSize + ReadLE16(head.constData() + 26) + ReadLE16(head.constData() + 28);
    const qint64 dataStart = e.localOffset + dataOffset;
    const qint64 limit = qMin(e.dataLimit, archive.Size());
    // The data must end within both dataLimit and the file; a negative dataLimit is taken as
    // damage.
    if (e.dataLimit < 0 || dataStart + e.compressedSize > limit)
        throw ZipEntryError(zeEntryDamaged, e.path, archive.Path());

    TZipDataSpan span;
    span.start = dataStart;
    span.length = e.compressedSize;
    // Bytes already read are handed to the unpacker only when the data starts inside them.
    if (dataOffset < headRead)
        span.prefetched = QByteArrayView(head).sliced(dataOffset);
    return span;
}

void CheckUnpacked(const TUnpackResult &r, const TZipEntry &e, const QString &archivePath, const QString &outputPath)
{
    switch (r.status) {
    case TUnpackResult::Complete: break;
    case TUnpackResult::OverLimit: throw ZipEntryError(zeEntrySize, e.path, archivePath);
    case TUnpackResult::SinkFailed: throw ZipFileError(zeCannotWrite, outputPath);
    case TUnpackResult::ReadFailed: throw ZipFileError(zeCannotRead, archivePath);
    case TUnpackResult::Damaged: throw ZipEntryError(zeEntryDamaged, e.path, archivePath);
    }
    // Even a Complete status must give exactly the recorded size and CRC.
    if (r.produced != e.uncompressedSize)
        throw ZipEntryError(zeEntrySize, e.path, archivePath);
    if (r.crc != e.crc)
        throw ZipEntryError(zeEntryCrc, e.path, archivePath);
}

}  // namespace

void ExtractEntryToFile(const TZipFile &archive, const TZipEntry &e, const QString &outputPath, TZipUnpacker &unpacker)
{
    QByteArray head;
    const TZipDataSpan span = LocateEntryData(archive, e, head);
    TOutputFile out(outputPath);
    TScratchFile &file = out.File();
    const TUnpackResult r = unpacker.Unpack(
        archive, span, e.method, e.uncompressedSize,
        [&file](const char *data, qint64 size) { return file.Append(data, size) == 0; }, true);
    CheckUnpacked(r, e, archive.Path(), outputPath);
    // Time and mode are set on the twin before it takes the name, so the final file appears with
    // them already in place.
    SetTimeAndMode(file.Handle(), e);
    out.Commit();
}

QByteArray ReadEntryData(const TZipFile &archive, const TZipEntry &e, TZipUnpacker &unpacker)
{
    QByteArray head;
    const TZipDataSpan span = LocateEntryData(archive, e, head);
    QByteArray data;
    // The recorded size was already checked against kMaxEntrySize, so the reservation is bounded.
    data.reserve(e.uncompressedSize);
    const TUnpackResult r = unpacker.Unpack(
        archive, span, e.method, e.uncompressedSize,
        [&data](const char *bytes, qint64 size) {
            data.append(bytes, size);
            return true;
        },
        true);
    // There is no output file, so write errors name the archive.
    CheckUnpacked(r, e, archive.Path(), archive.Path());
    return data;
}

void SetEntryTimeAndMode(int fd, const TZipEntry &e) { SetTimeAndMode(fd, e); }

qint64 EntryModifiedTime(const TZipEntry &e)
{
    // A Unix time in the entry is preferred; the DOS stamp is read as local time, and an invalid
    // one gives -1.
    if (e.unixModTime >= 0)
        return e.unixModTime;
    const QDateTime t = DosDateTimeToLocal(e.dosDateTime);
    return t.isValid() ? t.toSecsSinceEpoch() : -1;
}

bool EntryReadOnly(const TZipEntry &e)
{
    // A Unix mode decides from its owner write bit; otherwise DOS attribute bit 0x01 marks a
    // read-only file.
    if (const mode_t unixMode = EntryUnixMode(e))
        return !(unixMode & S_IWUSR);
    return e.DosAttributes() & 0x01;
}
