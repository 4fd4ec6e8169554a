#include "globals/FieldText.h"

#include <QByteArray>
#include <QStringDecoder>

QString FieldText(const QString &text, bool backslash)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += backslash ? QLatin1String("\\\\") : QLatin1String("\\"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        default: break;
        }
        // C0, DEL, C1 and the line and paragraph separators.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u{%1}").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

namespace {

// Bytes of the one UTF-8 character at `at`, or 0 when no character starts there.
qsizetype Utf8CharAt(QByteArrayView bytes, qsizetype at)
{
    const uchar b = uchar(bytes[at]);
    const qsizetype len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || at + len > bytes.size())
        return 0;
    // The decoder also refuses what the lead byte cannot tell: overlong forms, surrogates.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes.sliced(at, len));  // decodes only when made a QString
    return decoder.hasError() ? 0 : len;
}

}  // namespace

QString NameBytesText(const QByteArray &name)
{
    QString out;
    qsizetype i = 0;
    while (i < name.size()) {
        qsizetype end = i;
        while (end < name.size())
            if (const qsizetype len = Utf8CharAt(name, end))
                end += len;
            else
                break;
        if (end > i) {
            out += FieldText(QString::fromUtf8(QByteArrayView(name).sliced(i, end - i)));
            i = end;
        } else {
            out += QStringLiteral("\\x") + QString::number(uchar(name[i]), 16).rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return out;
}
