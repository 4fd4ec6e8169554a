/*
 * Finds extra-field blocks, converts DOS timestamps, and writes an entry's local header, its
 * central record and the end record, all little-endian. The local and central writers read one
 * TZipEntryHeader, so both headers of an entry agree on flags, method, time, CRC, sizes, name and
 * extra. Sizes and offsets are cast to 32 bits and counts to 16, which leaves range checks to
 * callers.
 */
#include "zip/ZipFormat.h"

#include <QTimeZone>

bool FindExtraField(QByteArrayView extra, quint16 id, QByteArrayView &data)
{
    qsizetype pos = 0;
    // Each block is a 2-byte tag, a 2-byte length and the data, so with blocks of 5 and 3 bytes
    // the second starts at pos 9.
    while (pos + 4 <= extra.size()) {
        const quint16 tag = ReadLE16(extra.data() + pos);
        const quint16 len = ReadLE16(extra.data() + pos + 2);
        if (pos + 4 + len > extra.size())
            return false;
        if (tag == id) {
            data = extra.sliced(pos + 4, len);
            return true;
        }
        pos += 4 + len;
    }
    return false;
}

QDateTime DosDateTimeToLocal(quint32 dosDateTime)
{
    const quint16 date = quint16(dosDateTime >> 16);
    const quint16 time = quint16(dosDateTime & 0xFFFF);
    // The years since 1980 sit in bits 9 to 15, the month in bits 5 to 8 and the day in bits 0 to
    // 4: date word 0x5821 gives 44, 1 and 1, that is 2024-01-01.
    const QDate d(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F);
    const QTime t((time >> 11) & 0x1F, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    // A month or day of 0 makes the date invalid, which yields a null QDateTime.
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

quint32 LocalToDosDateTime(const QDateTime &t)
{
    const QDateTime local = t.toLocalTime();
    return DosDateTime(local.date(), local.time());
}

quint32 DosDateTime(const QDate &d, const QTime &tm)
{
    if (!d.isValid() || d.year() < 1980)
        return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00, the earliest DOS time
    // Later dates clamp to 2107-12-31 23:59:58, the largest value the fields hold.
    if (d.year() > 2107)
        return quint32((127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u));
    const quint32 date = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 time = quint32(tm.hour() << 11 | tm.minute() << 5 | tm.second() / 2);
    return date << 16 | time;
}

namespace {
constexpr quint16 kVersion20 = 20;  // made by and needed: MS-DOS host, version 2.0
}

void AppendLocalHeader(QByteArray &out, const TZipEntryHeader &e)
{
    AppendLE32(out, kSigLocal);
    AppendLE16(out, kVersion20);
    AppendLE16(out, e.flags);
    AppendLE16(out, e.method);
    AppendLE32(out, e.dosTime);
    AppendLE32(out, e.crc);
    AppendLE32(out, quint32(e.compressed));
    AppendLE32(out, quint32(e.total));
    AppendLE16(out, quint16(e.name.size()));
    AppendLE16(out, quint16(e.extra.size()));
    out += e.name;
    out += e.extra;
}

void AppendCentralRecord(QByteArray &out, const TZipEntryHeader &e)
{
    AppendLE32(out, kSigCentral);
    AppendLE16(out, kVersion20);
    AppendLE16(out, kVersion20);
    AppendLE16(out, e.flags);
    AppendLE16(out, e.method);
    AppendLE32(out, e.dosTime);
    AppendLE32(out, e.crc);
    AppendLE32(out, quint32(e.compressed));
    AppendLE32(out, quint32(e.total));
    AppendLE16(out, quint16(e.name.size()));
    AppendLE16(out, quint16(e.extra.size()));
    AppendLE16(out, 0);  // comment
    AppendLE16(out, 0);  // disk
    AppendLE16(out, 0);  // internal attributes
    AppendLE32(out, e.dosAttributes);
    AppendLE32(out, quint32(e.headerOffset));
    out += e.name;
    out += e.extra;
}

void AppendEndRecord(QByteArray &out, int entries, qint64 size, qint64 offset)
{
    AppendLE32(out, kSigEnd);
    AppendLE16(out, 0);
    AppendLE16(out, 0);
    // The entry count is written twice: once for this disk and once in total.
    AppendLE16(out, quint16(entries));
    AppendLE16(out, quint16(entries));
    AppendLE32(out, quint32(size));
    AppendLE32(out, quint32(offset));
    AppendLE16(out, 0);
}
