/*
 * Reads an update announcement and decides whether it offers a newer version than the running one.
 * The announcement is the last line of a windows-1251 text, written as "version|text" with the
 * text in Base64, itself windows-1251 once decoded. TextBefore and TextAfter split that line at
 * its first "|". CompareVersions decides "newer" by which of the two strings sorts last under a
 * case-insensitive collation, not by reading numbers out of them.
 */
#include "update/UpdateFile.h"

#include "files/TextFile.h"
#include "globals/Base64.h"
#include "globals/CodePage.h"

#include <QCollator>

QString TextBefore(const QString &separator, const QString &text)
{
    // Without the separator the whole text is the part before it, so a line with no "|" is taken
    // entirely as the version.
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QString TextAfter(const QString &separator, const QString &text)
{
    // Without the separator nothing comes after it, so such a line gives an empty announcement
    // text.
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.mid(at + separator.size());
}

namespace {

// Blanks and control characters at both ends go, as a sorted list's exact match sees them.
QString TrimControls(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from).unicode() <= ' ')
        ++from;
    while (to > from && s.at(to - 1).unicode() <= ' ')
        --to;
    return s.mid(from, to - from);
}

}  // namespace

// Returns 0 when the strings are the same or neither sorted place holds the published one, 1 when
// the published one sorts first, and 2 when it sorts last. For own "2.0" and published "2.1",
// "2.1" sorts second, so the result is 2.
int CompareVersions(const QString &own, const QString &published)
{
    if (own == published)
        return 0;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal under the collation keeps the order they came in: own first.
    const bool swap = collator.compare(own, published) > 0;
    const QString sorted[2] = {swap ? published : own, swap ? own : published};
    for (int i = 0; i < 2; ++i)
        if (TrimControls(sorted[i]) == published)
            return i + 1;
    return 0;
}

TUpdateAnnouncement ReadUpdateFile(const QByteArray &bytes, const QString &appVersion)
{
    const QStringList lines = TextLines(DecodeCodePage(bytes, TCodePage::Ansi1251));
    // An empty file gives an empty version; any non-empty own version sorts after it, so
    // CompareVersions returns 1 and the announcement is not newer.
    const QString line = lines.isEmpty() ? QString() : lines.last();
    TUpdateAnnouncement a;
    a.version = TextBefore(QStringLiteral("|"), line);
    a.text = DecodeCodePage(DecodeBase64(TextAfter(QStringLiteral("|"), line).toLatin1()), TCodePage::Ansi1251);
    a.newer = CompareVersions(appVersion, a.version) == 2;
    return a;
}
