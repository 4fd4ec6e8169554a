/*
 * Parses and orders book versions, folds names for comparison and hashes them into document keys,
 * and compares whole identities for equal content or newness.
 */
#include "dups/BookIdentity.h"

#include "globals/Compare.h"

TBookVersion ParseBookVersion(const QString &text)
{
    TBookVersion version;
    bool anyDigit = false;
    int part = 0;
    bool leading = true;  // still in the part's leading digits
    for (const QChar c : text.trimmed()) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // Parts beyond kParts are dropped: "1.2.3.4.5" reads as {1, 2, 3, 4}.
            if (++part >= TBookVersion::kParts)
                break;
            leading = true;
            continue;
        }
        if (leading && c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            quint32 &p = version.Parts[size_t(part)];
            const quint32 digit = quint32(c.unicode() - '0');
            // Saturates at 0xFFFFFFFF instead of wrapping on overflow.
            p = p > (0xFFFFFFFFu - digit) / 10 ? 0xFFFFFFFFu : p * 10 + digit;
            anyDigit = true;
        } else {
            // Any other character ends the part's digits: "2a3" reads as 2.
            leading = false;
        }
    }
    if (!anyDigit)
        return {};
    // Counts parts by the separators seen: "1." gives Count 2 with a second part of 0.
    version.Count = quint8(qMin(part + 1, TBookVersion::kParts));
    return version;
}

int CompareBookVersions(const TBookVersion &a, const TBookVersion &b)
{
    // When only one of the two names a version, that one is the later.
    if ((a.Count == 0) != (b.Count == 0))
        return a.Count ? 1 : -1;
    // All parts are compared, unset ones being zero, so "1" equals "1.0" whatever Count says.
    for (int i = 0; i < TBookVersion::kParts; ++i)
        if (const int c = CompareIntegers(a.Parts[size_t(i)], b.Parts[size_t(i)]))
            return c;
    return 0;
}

QString FoldForIdentity(const QString &text)
{
    QString folded = text.simplified().toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));  // ё -> е (Ё folds to ё first)
    return folded;
}

TDocumentKey DocumentKey(const QString &id, const QString &lastName, const QString &title)
{
    TSha256 h;
    for (const QString &part : {id, lastName, title}) {
        const QByteArray bytes = FoldForIdentity(part).toUtf8();
        h.Add(bytes.constData(), size_t(bytes.size()));
        h.Add("", 1);  // a NUL between parts: "ab"+"c" is not "a"+"bc"
    }
    TSha256::Digest digest{};
    h.Finish(digest);
    TDocumentKey key{};
    // The key keeps the first 16 bytes of the digest.
    std::copy_n(digest.begin(), key.size(), key.begin());
    return key;
}

bool SameContent(const TBookIdentity &a, const TBookIdentity &b)
{
    // Unread or unreadable books never match, not even each other.
    return a.State == TIdentityState::Read && b.State == TIdentityState::Read && a.Size == b.Size
        && a.Content == b.Content;
}

int CompareNewness(const TBookIdentity &a, const TBookIdentity &b)
{
    if (const int c = CompareBookVersions(a.Version, b.Version))
        return c;
    if (const int c = CompareIntegers(a.Date, b.Date))
        return c;
    return CompareIntegers(a.Size, b.Size);
}
