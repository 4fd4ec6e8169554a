/*
 * Turns a text into the bytes of its lines, each ending in CR LF, in one of two ways: decoded text
 * is split by TextLines and each line is encoded as UTF-8 after a byte-order mark or as
 * Windows-1251, while bytes already encoded are cut at the same breaks by CrLfLinesAfter without
 * decoding. SaveFileData hands the bytes to WriteFileReplacing and turns its errno into an EOrvane
 * carrying the system's reason; SaveTextLines chains the two.
 */
#include "files/TextFile.h"

#include "files/ScratchFile.h"
#include "globals/CodePage.h"
#include "globals/Errors.h"

#include <cstring>

namespace {

// Windows-1251 bytes of a line; a character without a byte becomes "?".
QByteArray AnsiBytes(QStringView line)
{
    // The whole line is tried in one call first, and the loop per character runs only when that
    // fails, so a missing character costs one "?" rather than the line.
    if (std::optional<QByteArray> bytes = EncodeCodePage(line, TCodePage::Ansi1251))
        return *bytes;
    QByteArray out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A surrogate pair is encoded as one piece, since neither half alone has a byte: a high
        // surrogate at i=3 with a code unit after it gives length 2, and i += 1 then skips the low
        // half; a high surrogate at the very end goes alone.
        const qsizetype length = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const std::optional<QByteArray> one = EncodeCodePage(line.mid(i, length), TCodePage::Ansi1251);
        out += one ? *one : QByteArray("?");
        i += length - 1;
    }
    return out;
}

// The mark goes in first: put in front afterwards, it would move the whole text once more.
QByteArray CrLfLinesAfter(QByteArrayView head, QByteArrayView text)
{
    QByteArray data;
    // The size/32 allows one extra byte per 32 for LF turning into CR LF, and 16 covers short
    // texts; it is only a reserve, and append grows past it.
    data.reserve(head.size() + text.size() + text.size() / 32 + 16);
    data.append(head);
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        data.append(p, stop - p);
        data += "\r\n";
        // CR LF is one break: stop moves onto the LF, so p = stop + 1 skips both. "a\r\nb" gives
        // "a\r\n" "b\r\n", "a\n\nb" keeps an empty line between, and a trailing break adds no
        // empty line because p then reaches end.
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            ++stop;
        p = stop + 1;
    }
    return data;
}

}  // namespace

QStringList TextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only a non-empty tail becomes a line, so "a\n" gives one line and an empty text gives none.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QByteArray TextLinesData(const QString &text, TTextEncoding encoding)
{
    QByteArray data;
    if (encoding == TTextEncoding::Utf8Bom)
        data = "\xEF\xBB\xBF";
    // Two bytes per UTF-16 unit is an estimate for UTF-8; Windows-1251 takes one byte per
    // character.
    data.reserve(text.size() * (encoding == TTextEncoding::Utf8Bom ? 2 : 1) + 16);
    for (const QString &line : TextLines(text)) {
        data += encoding == TTextEncoding::Utf8Bom ? line.toUtf8() : AnsiBytes(line);
        data += "\r\n";
    }
    return data;
}

QByteArray Utf8TextLinesData(const QByteArray &utf8) { return CrLfLinesAfter("\xEF\xBB\xBF", utf8); }

QByteArray CrLfLines(QByteArrayView text) { return CrLfLinesAfter({}, text); }

QString CannotCreateFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString CannotCreateFile(const QString &path, int error)
{
    // The C library's message is in the local 8-bit encoding.
    return CannotCreateFile(path, QString::fromLocal8Bit(std::strerror(error)));
}

void SaveFileData(const QString &path, const QByteArray &data, bool flushNew)
{
    // Never overwritten in place; any nonzero errno becomes the exception.
    if (const int e = WriteFileReplacing(path, data, false, flushNew))
        throw EOrvane(CannotCreateFile(path, e));
}

void SaveTextLines(const QString &path, const QString &text, TTextEncoding encoding)
{
    SaveFileData(path, TextLinesData(text, encoding));
}
