#pragma once
// An archive built in memory, for file formats that are zip archives (EPUB): entries in the
// order added, every one with the same DOS time and no extra field, so that the same entries
// always give the same bytes.

#include "zip/ZipFormat.h"

#include <QByteArray>
#include <QString>

class TZipBytes {
public:
    explicit TZipBytes(quint32 dosTime) : m_dosTime(dosTime) {}

    // An entry as it is (method "stored").
    void AddStored(const QString &name, const QByteArray &bytes);
    // An entry deflated at zlib `level`.
    void AddDeflated(const QString &name, const QByteArray &bytes, int level);
    // The archive: the entries, their directory and the end record. The zip errors of an archive
    // the format cannot hold without Zip64 (4 GiB, 65535 entries) are raised as entries are added.
    QByteArray Finish();

private:
    void Add(const QString &name, const QByteArray &bytes, const QByteArray *deflated, quint32 crc);

    quint32 m_dosTime;
    QByteArray m_data;
    QByteArray m_central;
    int m_entries = 0;
};
