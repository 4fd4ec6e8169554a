/*
 * Builds a whole zip archive in memory. Each Add appends a local header and the entry's data to
 * m_data and a central record to m_central, with the same DOS time for every entry. Finish appends
 * the central directory and the end record, returns the bytes and leaves the builder empty.
 */
#include "zip/ZipBytes.h"

#include "zip/ZipErrors.h"
#include "zip/ZipNames.h"
#include "zip/ZipWriter.h"

#include <libdeflate.h>
#include <utility>

namespace {
// The largest value a 32-bit field of a zip archive without Zip64 can hold.
constexpr qint64 kLimit32 = 0xFFFFFFFF;
}

void TZipBytes::AddStored(const QString &name, const QByteArray &bytes)
{
    // The CRC-32 of the raw bytes, computed with libdeflate.
    Add(name, bytes, nullptr, quint32(libdeflate_crc32(0, bytes.constData(), size_t(bytes.size()))));
}

void TZipBytes::AddDeflated(const QString &name, const QByteArray &bytes, int level)
{
    const TDeflatedData d = DeflateData(bytes, level);
    // Empty output for non-empty input is taken as a failed deflate.
    if (d.Data.isEmpty() && !bytes.isEmpty())
        throw ZipFileError(zeCannotWrite, name);
    Add(name, bytes, &d.Data, d.Crc);
}

void TZipBytes::Add(const QString &name, const QByteArray &bytes, const QByteArray *deflated, quint32 crc)
{
    TZipEntryHeader e;
    QByteArray unusedExtra;  // names here are ASCII: no Unicode Path field
    e.name = EncodeEntryName(name, e.flags, unusedExtra);
    e.method = deflated ? kMethodDeflated : kMethodStored;
    e.dosTime = m_dosTime;
    e.headerOffset = m_data.size();
    e.crc = crc;
    e.total = bytes.size();
    e.compressed = deflated ? deflated->size() : bytes.size();
    // 512 bytes are left for the headers, and 65535 entries is the most the end record can count.
    if (m_entries >= 0xFFFF || e.headerOffset + e.compressed + 512 >= kLimit32)
        throw ZipFileError(zeZip64Offset, name);
    AppendLocalHeader(m_data, e);
    m_data += deflated ? *deflated : bytes;
    AppendCentralRecord(m_central, e);
    ++m_entries;
}

QByteArray TZipBytes::Finish()
{
    if (m_data.size() + m_central.size() >= kLimit32)
        throw ZipFileError(zeZip64Offset, QString());
    const qint64 offset = m_data.size();
    m_data += m_central;
    AppendEndRecord(m_data, m_entries, m_central.size(), offset);
    m_central.clear();
    // The bytes are moved out, so a second Finish would start from an empty archive.
    return std::exchange(m_data, QByteArray());
}
