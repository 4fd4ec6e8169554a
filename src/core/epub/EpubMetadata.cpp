/*
 * Turns an FB2 description into package metadata. Read walks title-info, document-info and
 * publish-info. Values whose syntax the package needs (language, dates, identifier, series number)
 * are checked or rebuilt, and the rest are kept as flat text. Names are assembled from their
 * parts. Genre codes are named through the genres table, and each name is kept once.
 */
#include "epub/EpubMetadata.h"

#include "config/Genres.h"
#include "epub/EpubText.h"

#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

namespace epub {

QByteArray LanguageTag(const QByteArray &lang)
{
    // A letter subtag of 2..8 letters followed by alphanumeric subtags of up to 8: "ru_RU" becomes
    // "ru-RU" and matches, while "r" or an empty field gives "und".
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$"));
    QByteArray t = lang.trimmed();
    t.replace('_', '-');
    return tag.match(QString::fromLatin1(t)).hasMatch() ? t : QByteArray("und");
}

namespace {

QByteArray Field(const xmlNode *parent, const char *name) { return FlatText(Child(parent, name)); }

TPerson Person(const xmlNode *author)
{
    const QByteArray first = Field(author, "first-name");
    const QByteArray middle = Field(author, "middle-name");
    const QByteArray last = Field(author, "last-name");
    // Trimming removes the spaces of absent parts: first F with no middle name gives given "F",
    // and last L then makes Name "F L" and FileAs "L, F".
    const QByteArray given = (first + ' ' + middle).trimmed();
    TPerson p;
    p.Name = (given + ' ' + last).trimmed();
    if (p.Name.isEmpty())
        p.Name = Field(author, "nickname");
    // Without both a last name and a given name, FileAs is the whole name, which may be the
    // nickname.
    p.FileAs = last.isEmpty() || given.isEmpty() ? p.Name : last + ", " + given;
    return p;
}

std::vector<TPerson> People(const xmlNode *titleInfo, const char *name)
{
    std::vector<TPerson> people;
    for (const xmlNode *c = titleInfo ? titleInfo->children : nullptr; c; c = c->next)
        if (IsFb2(c, name)) {
            TPerson p = Person(c);
            if (!p.Name.isEmpty())
                people.push_back(std::move(p));
        }
    return people;
}

// YYYY, YYYY-MM or YYYY-MM-DD as a date (its first day); invalid for anything else.
QDate DateFromText(const QByteArray &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}(-\\d{2}(-\\d{2})?)?$"));
    // The pattern alone admits month 13 or February 30; for those, QDate comes out invalid and the
    // text is refused.
    if (!form.match(QString::fromLatin1(text)).hasMatch())
        return {};
    const QList<QByteArray> parts = text.split('-');
    return QDate(parts[0].toInt(), parts.size() > 1 ? parts[1].toInt() : 1, parts.size() > 2 ? parts[2].toInt() : 1);
}

// A date element as the package takes it: its value, else its text, when either is a date.
QByteArray DateOf(const xmlNode *date)
{
    // The value attribute is tried before the element text; a candidate must parse with a positive
    // year.
    for (const QByteArray &text : {Attribute(date, "value").trimmed(), FlatText(date)})
        if (DateFromText(text).isValid() && DateFromText(text).year() > 0)
            return text;
    return {};
}

QByteArray DocumentIdentifier(const QByteArray &id, const xmlNode *titleInfo)
{
    QByteArray text = id.trimmed();
    // A "urn:uuid:" prefix in any case is removed first, so a prefixed UUID and a bare one give
    // the same lowercase urn.
    if (text.toLower().startsWith("urn:uuid:"))
        text = text.mid(9);
    const QUuid uuid = QUuid::fromString(QLatin1String(text));
    if (!uuid.isNull())
        return "urn:uuid:" + uuid.toByteArray(QUuid::WithoutBraces).toLower();
    // An id that is not a UUID is kept as written, only trimmed.
    if (!id.trimmed().isEmpty())
        return id.trimmed();
    // A book without an id gets one made from its description: the same book, the same id.
    static const QUuid kNamespace(QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}"));
    // Version 5 hashes the title-info text, so the made id changes whenever that text does.
    return "urn:uuid:"
        + QUuid::createUuidV5(kNamespace, FlatText(titleInfo)).toByteArray(QUuid::WithoutBraces).toLower();
}

}  // namespace

void TMetadata::Read(const xmlNode *root, const QString &genresFile)
{
    const xmlNode *description = Child(root, "description");
    const xmlNode *titleInfo = Child(description, "title-info");
    const xmlNode *documentInfo = Child(description, "document-info");
    const xmlNode *publishInfo = Child(description, "publish-info");

    Identifier = DocumentIdentifier(Field(documentInfo, "id"), titleInfo);
    Title = Field(titleInfo, "book-title");
    Lang = LanguageTag(Field(titleInfo, "lang"));
    Authors = People(titleInfo, "author");
    Translators = People(titleInfo, "translator");
    Publisher = Field(publishInfo, "publisher");
    const QByteArray year = Field(publishInfo, "year");
    // A four-digit publish year is preferred; otherwise the title-info date is used, which may be
    // a year, a month, a day or empty.
    Date = year.size() == 4 && DateFromText(year).isValid() ? year : DateOf(Child(titleInfo, "date"));
    Isbn = Field(publishInfo, "isbn");
    for (const xmlNode *c = titleInfo ? titleInfo->children : nullptr; c; c = c->next) {
        if (IsFb2(c, "sequence")) {
            TSeries s{Attribute(c, "name").simplified(), Attribute(c, "number").trimmed()};
            bool number = false;
            // A number that is not a non-negative integer, such as "2a" or "-1", is dropped, but
            // the series is kept.
            s.Number.toInt(&number);
            if (!number || s.Number.toInt() < 0)
                s.Number.clear();
            if (!s.Name.isEmpty())
                Series.push_back(std::move(s));
        } else if (IsFb2(c, "genre")) {
            const QByteArray code = FlatText(c);
            const QString name = FullGenreName(QString::fromUtf8(code), genresFile);
            // A code the table does not name becomes the subject itself; two codes with one name
            // give one subject.
            const QByteArray subject = name.isEmpty() ? code : name.toUtf8();
            if (!subject.isEmpty() && std::find(Subjects.begin(), Subjects.end(), subject) == Subjects.end())
                Subjects.push_back(subject);
        }
    }
    Description = FlatText(Child(titleInfo, "annotation"));
    // Taken from document-info rather than title-info. When it is absent, 1980-01-01 is used, the
    // earliest date a DOS zip timestamp can hold.
    Modified = DateFromText(DateOf(Child(documentInfo, "date")));
    if (!Modified.isValid())
        Modified = QDate(1980, 1, 1);
}

}  // namespace epub
