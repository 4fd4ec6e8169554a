// The schema's genre codes and the description page's genre names are generated from
// genres.list; a stale generated file would send books with a listed genre to the bad folder,
// or show a code instead of its name.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using Genres = QList<QPair<QString, QString>>;  // code, name; in file order

// ORVANE_TEST_DATA is pasted as a string literal. cleanPath resolves the two ".." steps, and a
// trailing "/" is added so file names can be appended directly.
const QString kUtils = QDir::cleanPath(QStringLiteral(ORVANE_TEST_DATA "/../../utils")) + "/";

// Lines are read only inside a [GENRES] section, matched case-insensitively. Lines starting with
// ';', lines without '=' and lines starting with '=' are skipped. An unreadable file gives an
// empty list.
Genres Listed()
{
    QFile f(kUtils + "genres.list");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Genres genres;
    QSet<QString> seen;
    bool inGenres = false;
    for (const QString &raw : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            inGenres = line.compare(QLatin1String("[GENRES]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // eq <= 0 rejects both a missing '=' (-1) and an empty code (0).
        if (!inGenres || eq <= 0 || line.startsWith(';'))
            continue;
        const QString code = line.left(eq).trimmed();
        QString name = line.mid(eq + 1).trimmed();
        // Quotes are stripped only when both ends carry the same quote character, so "a = 'b c'"
        // gives ("a", "b c") while "a = 'b c\"" keeps its quotes.
        if (name.size() >= 2 && name.front() == name.back() && (name.front() == '"' || name.front() == '\''))
            name = name.mid(1, name.size() - 2);
        // When a code appears twice, the first name wins and the order of first appearance is
        // kept.
        if (!seen.contains(code)) {
            seen.insert(code);
            genres.append({code, name});
        }
    }
    return genres;
}

// Codes of the schema's genre type.
QStringList SchemaCodes()
{
    // Every enumeration value is collected in document order with duplicates kept, so the size
    // check in schemaHoldsExactlyTheListedCodes can catch a repeated code. Any XML error gives an
    // empty list.
    QFile f(kUtils + "FictionBookGenres.xsd");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList codes;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("enumeration"))
            codes << xml.attributes().value(QLatin1String("value")).toString();
    }
    return xml.hasError() ? QStringList{} : codes;
}

// Code and name of each branch of description.xsl's genre-name template.
Genres PageNames()
{
    // The flag is reset at each template start, so only the when branches inside the genre-name
    // template are read. A branch whose test has any other form makes the whole result empty.
    QFile f(kUtils + "description.xsl");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Genres genres;
    QXmlStreamReader xml(&f);
    bool inTemplate = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("template"))
            inTemplate = xml.attributes().value(QLatin1String("name")) == QLatin1String("genre-name");
        if (!inTemplate || !xml.isStartElement() || xml.name() != QLatin1String("when"))
            continue;
        QString test = xml.attributes().value(QLatin1String("test")).toString();
        const QString prefix = QStringLiteral("$code = '");
        if (!test.startsWith(prefix) || !test.endsWith('\''))
            return {};
        // For "$code = 'abc'", the prefix is 9 characters and the length is 13, so mid(9, 3) gives
        // "abc".
        test = test.mid(prefix.size(), test.size() - prefix.size() - 1);
        genres.append({test, xml.readElementText()});
    }
    return xml.hasError() ? Genres{} : genres;
}

}  // namespace

class TestGenreSchema : public QObject {
    Q_OBJECT
private slots:
    // Missing and extra codes are reported separately, and only the missing case points to the
    // generator. The final size comparison catches a code listed twice in the schema.
    void schemaHoldsExactlyTheListedCodes()
    {
        QStringList listed;
        for (const auto &g : Listed())
            listed << g.first;
        const QStringList schema = SchemaCodes();
        QVERIFY2(!listed.isEmpty(), "genres.list has no codes");
        QVERIFY2(!schema.isEmpty(), "FictionBookGenres.xsd has no codes");
        const QSet<QString> listedSet(listed.cbegin(), listed.cend());
        const QSet<QString> schemaSet(schema.cbegin(), schema.cend());
        // subtract changes its set in place, so it works on copies.
        const QStringList missing = QSet<QString>(listedSet).subtract(schemaSet).values();
        const QStringList extra = QSet<QString>(schemaSet).subtract(listedSet).values();
        QVERIFY2(missing.isEmpty(),
                 qPrintable("not in the schema: " + missing.join(' ') + " (run scripts/genres-gen)"));
        QVERIFY2(extra.isEmpty(), qPrintable("not in genres.list: " + extra.join(' ')));
        QCOMPARE(schema.size(), schemaSet.size());
    }

    // A book valid under the published schema must not go to the bad folder for its genre, and
    // every code needs a name for the full-genre folders.
    void holdsEveryPublishedCode()
    {
        QFile f(QStringLiteral(ORVANE_TEST_DATA "/published-genres.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList published;
        // The '#' test is made on the untrimmed line, so only a '#' in the first column marks a
        // comment.
        for (const QString &line : QString::fromUtf8(f.readAll()).split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                published << line.trimmed();
        // A file of 150 codes or fewer is taken as truncated, since that would let the checks
        // below pass too easily.
        QVERIFY(published.size() > 150);
        QHash<QString, QString> names;
        // A code counts as missing when genres.list lacks it and as unnamed when its name is empty
        // after quote stripping.
        for (const auto &[code, name] : Listed())
            names.insert(code, name);
        QStringList missing, unnamed;
        for (const QString &code : published) {
            if (!names.contains(code))
                missing << code;
            else if (names.value(code).isEmpty())
                unnamed << code;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not in genres.list: " + missing.join(' ')));
        QVERIFY2(unnamed.isEmpty(), qPrintable("without a name: " + unnamed.join(' ')));
    }

    void descriptionPageNamesTheListedGenres()
    {
        const Genres listed = Listed();
        const Genres page = PageNames();
        QVERIFY2(!page.isEmpty(), "description.xsl has no genre names");
        // The lists must match in codes, names and order alike.
        QCOMPARE(page, listed);
    }
};

QTEST_GUILESS_MAIN(TestGenreSchema)
#include "test_genre_schema.moc"
