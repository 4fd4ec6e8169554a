// Recognising a book again: exact copies (loose or zipped) and versions of one document.

#include "BookFixtures.h"
#include "dups/BookIdentity.h"
#include "dups/DupGroups.h"
#include "dups/IdentityGather.h"
#include "dups/IdentityReader.h"
#include "dups/ListDuplicates.h"
#include "dups/RowIdentity.h"
#include "globals/CodePage.h"
#include "list/BookList.h"
#include "list/BookSources.h"
#include "list/ListOrder.h"
#include "zip/BookArchive.h"

#include <QtTest>

namespace {

// A book from "key=value;..." with defaults for what is not said: id (none), au (last name),
// t (title), v (version; "v=" writes none), d (date), body; flags zip (packed in an archive of
// its own), cp1251 (written in that code page), cut (the file ends inside the description),
// missing (the file is not there).
struct TBookRecipe {
    // Keys given as key=value; QMap::insert replaces, so a later value for the same key wins.
    QMap<QString, QString> values;
    // Words without '=', such as zip, cut, cp1251 or missing.
    QSet<QString> flags;

    explicit TBookRecipe(const QString &text)
    {
        for (const QString &part : text.split(';', Qt::SkipEmptyParts)) {
            // Splitting at the first '=' keeps any later '=' and any spaces in the value, so "t=
            // елка " gives a title with a space on each side.
            const qsizetype eq = part.indexOf('=');
            if (eq < 0)
                flags.insert(part);
            else
                values.insert(part.left(eq), part.mid(eq + 1));
        }
    }
    QString Value(const QString &key, const QString &fallback) const { return values.value(key, fallback); }

    QByteArray Bytes() const
    {
        // An empty id writes no id element, and an empty version ("v=") writes no version element,
        // while a version not given at all defaults to 1.0.
        const QString id = Value("id", "");
        const QString version = Value("v", "1.0");
        const QString date = Value("d", "2010-01-01");
        QString text = "<?xml version=\"1.0\" encoding=\""
            + QString(flags.contains("cp1251") ? "windows-1251" : "utf-8")
            + "\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">"
              "<description><title-info><genre>prose</genre><author><first-name>Иван</first-name><last-name>"
            + Value("au", "Иванов") + "</last-name></author><author><last-name>Второй</last-name></author><book-title>"
            + Value("t", "Книга") + "</book-title><lang>ru</lang></title-info><document-info><author><nickname>n"
            + "</nickname></author><date value=\"" + date + "\">" + date + "</date>"
            + (id.isEmpty() ? "" : "<id>" + id + "</id>")
            + (version.isEmpty() ? "" : "<version>" + version + "</version>")
            + "</document-info></description><body><section><p>" + Value("body", "Текст") + "</p></section></body>"
            + "</FictionBook>\n";
        if (flags.contains("cut"))
            text.truncate(text.indexOf("<document-info>"));
        // The encoding named in the XML declaration matches the bytes written, so a cp1251 book
        // holds the same text as a UTF-8 one.
        return flags.contains("cp1251") ? *EncodeCodePage(text, TCodePage::Ansi1251) : text.toUtf8();
    }
};

// The rows of the books, written into `dir` in order.
QList<TListEntry> WriteBooks(const QTemporaryDir &dir, const QStringList &recipes)
{
    QList<TListEntry> rows;
    for (int i = 0; i < recipes.size(); ++i) {
        const TBookRecipe recipe(recipes[i]);
        const QString name = QStringLiteral("book%1.fb2").arg(i);
        // A missing book still gets a row, for a path that is never written.
        if (recipe.flags.contains("missing")) {
            rows += BookSourceRows(dir.filePath(name));
            continue;
        }
        const QString loose = WriteFixture(dir, name, recipe.Bytes());
        if (!recipe.flags.contains("zip")) {
            rows += BookSourceRows(loose);
            continue;
        }
        const QString zip = dir.filePath(QStringLiteral("book%1.zip").arg(i));
        // The archive holds the loose file under its own name; a packing failure stops the run,
        // and the loose file is removed so only the archive is left.
        if (PackBookAs(zip, loose, name) != 0)
            qFatal("cannot pack %s", qPrintable(zip));
        QFile::remove(loose);
        rows += BookSourceRows(zip);
    }
    return rows;
}

// "group role" of each row; "-" for a row alone.
QStringList Roles(const QList<TListEntry> &rows)
{
    // One reader serves every row in row order, so the identities line up with the rows.
    std::vector<TBookIdentity> identities;
    TRowIdentityReader reader;
    for (const TListEntry &row : rows)
        identities.push_back(reader.Read(row));
    QStringList out;
    for (const TDupPlace &p : GroupDuplicates(identities))
        out << (p.Group ? QString::number(p.Group) + ' ' + DupRoleWord(p.Role) : QStringLiteral("-"));
    return out;
}

}  // namespace

class TestDups : public QObject {
    Q_OBJECT

private slots:
    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // Each part is compared as a whole number, so 1.10 comes after 1.9 because 10 > 9.
        QTest::newRow("numbers, not decimals") << "1.10"
                                               << "1.9" << 1;
        QTest::newRow("a missing part is 0") << "1"
                                             << "1.0" << 0;
        QTest::newRow("comma as separator") << "2,1"
                                            << "2.1" << 0;
        // An empty version comes before any parsed one, even 0, and a version of words only counts
        // as empty.
        QTest::newRow("no version before any") << ""
                                               << "0" << -1;
        QTest::newRow("words carry no version") << "draft"
                                                << "0.1" << -1;
        QTest::newRow("trailing words ignored") << "1.2 fixed"
                                                << "1.2" << 0;
        QTest::newRow("third part") << "1.2.3"
                                    << "1.2.10" << -1;
        // A part beyond 32 bits compares equal to 4294967295, the largest unsigned 32-bit value,
        // so over-long parts clamp there.
        QTest::newRow("huge part saturates") << "99999999999999999999"
                                             << "4294967295" << 0;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(CompareBookVersions(ParseBookVersion(a), ParseBookVersion(b)), order);
        // Swapping the arguments must negate the result, so every row checks the order both ways.
        QCOMPARE(CompareBookVersions(ParseBookVersion(b), ParseBookVersion(a)), -order);
    }

    void groups_data()
    {
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QStringList>("roles");
        // Each recipe is one book; the roles give the expected group number and role of each row,
        // in row order.
        QTest::newRow("identical bytes loose and zipped")
            << QStringList{"id=a", "id=a;zip"} << QStringList{"1 newest", "1 copy"};
        // Without an id, identical bytes still make copies, and the first row of the group is the
        // newest even when it is the zipped one.
        QTest::newRow("identical bytes without an id, zipped first")
            << QStringList{"t=X;zip", "t=X"} << QStringList{"1 newest", "1 copy"};
        QTest::newRow("versions 1.0, 1.10, 1.9")
            << QStringList{"id=a;v=1.0", "id=a;v=1.10", "id=a;v=1.9"} << QStringList{"1 older", "1 newest", "1 older"};
        // A shared id joins books only when the author and the title also agree.
        QTest::newRow("same id, another author: not a version")
            << QStringList{"id=a;au=Иванов", "id=a;au=Петров;v=2"} << QStringList{"-", "-"};
        QTest::newRow("same id, another title: not a version")
            << QStringList{"id=a;t=Одна", "id=a;t=Другая;v=2"} << QStringList{"-", "-"};
        QTest::newRow("same title without an id: not a duplicate")
            << QStringList{"t=Книга;body=1", "t=Книга;body=2"} << QStringList{"-", "-"};
        QTest::newRow("a missing version is the oldest")
            << QStringList{"id=a;v=", "id=a;v=0.1"} << QStringList{"1 older", "1 newest"};
        QTest::newRow("case and ё folded in author, title and id")
            << QStringList{"id=ABC-1;au=Алёшин;t=Ёлка", "id=abc-1;au=АЛЕШИН;t= елка ;v=2"}
            << QStringList{"1 older", "1 newest"};
        QTest::newRow("same version: the later date")
            << QStringList{"id=a;d=2011-02-03", "id=a;d=2010-05-01"} << QStringList{"1 newest", "1 older"};
        QTest::newRow("same version and date: the bigger book")
            << QStringList{"id=a;body=x", "id=a;body=xxxxxxxx"} << QStringList{"1 older", "1 newest"};
        // Only copies of the newest book are called copy; the zipped copy of version 1 is older,
        // like its loose twin.
        QTest::newRow("copies of the newest and of an older one")
            << QStringList{"id=a;v=1", "id=a;v=2", "id=a;v=1;zip", "id=a;v=2;zip"}
            << QStringList{"1 older", "1 newest", "1 older", "1 copy"};
        // When version, date and size tell two books apart from nothing else, the earlier row is
        // the newest.
        QTest::newRow("equal versions of different bytes: the first is newest")
            << QStringList{"id=a;body=ab", "id=a;body=ba"} << QStringList{"1 newest", "1 older"};
        QTest::newRow("a version in another code page")
            << QStringList{"id=a;au=Иванов;t=Война", "id=a;au=Иванов;t=Война;v=2;cp1251"}
            << QStringList{"1 older", "1 newest"};
        // The two cut files are byte-identical and group as copies, but with the id cut away they
        // do not join the whole book that carries the same id.
        QTest::newRow("cut off in the description: bytes still compared, the id not")
            << QStringList{"id=a;cut", "id=a;cut;zip", "id=a"} << QStringList{"1 newest", "1 copy", "-"};
        // A row whose file is not there has no bytes or id to match, so even a same-id book stays
        // alone.
        QTest::newRow("a missing file is no one's copy")
            << QStringList{"id=a;missing", "id=a"} << QStringList{"-", "-"};
        // A's group starts at row 0 and is numbered 1, B's starts at row 1 and is 2, and C stays
        // alone.
        QTest::newRow("groups numbered by their first rows")
            << QStringList{"t=A", "t=B", "t=C", "t=B;zip", "t=A;zip"}
            << QStringList{"1 newest", "2 newest", "-", "2 copy", "1 copy"};
    }
    void groups()
    {
        QFETCH(QStringList, books);
        QFETCH(QStringList, roles);
        // A fresh directory per row keeps the book file names of one row apart from the next.
        QTemporaryDir dir;
        QCOMPARE(Roles(WriteBooks(dir, books)), roles);
    }

    // What the listing prints comes from the description as written.
    void texts()
    {
        TIdentityText text;
        // A second id element is spliced in after the first; the text keeps only the first,
        // trimmed, and the version as written, 1.10.
        const TBookIdentity id = BytesIdentity(
            TBookRecipe("id= {X-1} ;v=1.10;d=2012-03-04").Bytes().replace("</id>", "</id><id>second</id>"), &text);
        QCOMPARE(text.Id, QStringLiteral("{X-1}"));
        QCOMPARE(text.Version, QStringLiteral("1.10"));
        // The date is held as its Julian day number in 32 bits.
        QCOMPARE(id.Date, qint32(QDate(2012, 3, 4).toJulianDay()));
        QVERIFY(id.HasDocument);
    }

    // Reading stops at the end of the description: what follows may be anything.
    void afterTheDescription()
    {
        QByteArray bytes = TBookRecipe("id=a").Bytes();
        const TBookIdentity whole = BytesIdentity(bytes);
        // The <<< makes everything after <body> unparsable; the document part, read from the
        // description, stays the same while the content identity differs.
        bytes.replace("<body>", "<body><<<");
        const TBookIdentity broken = BytesIdentity(bytes);
        QVERIFY(broken.HasDocument);
        QCOMPARE(broken.Document, whole.Document);
        QVERIFY(broken.Content != whole.Content);
    }

    // A book fed in pieces of any size reads as the same book.
    void pieces_data()
    {
        QTest::addColumn<int>("piece");
        // Pieces of 1 byte split every tag and every two-byte letter; pieces of 100 split only
        // some.
        for (int piece : {1, 3, 7, 100})
            QTest::newRow(qPrintable(QString::number(piece))) << piece;
    }
    void pieces()
    {
        QFETCH(int, piece);
        const QByteArray bytes = TBookRecipe("id=a;au=Ёжиков;v=3.2").Bytes();
        TIdentityReader reader;
        // The last piece is shorter: a 250-byte book in pieces of 100 reaches the reader as 100,
        // 100 and 50 bytes.
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            reader.Add(bytes.constData() + at, qMin<qsizetype>(piece, bytes.size() - at));
        QCOMPARE(reader.Finish(), BytesIdentity(bytes));
    }

    // "Оставить только новейшие копии" over the list as it is ordered now.
    void newestInTheList()
    {
        QTemporaryDir dir;
        TBookList list;
        // Rows 0, 2 and 4 share id a, and 2 and 4 are exact copies of version 2; rows 1 and 3 are
        // exact copies of X; row 5 is alone.
        list.Append(WriteBooks(dir, {"id=a;v=1", "t=X", "id=a;v=2", "t=X;zip", "id=a;v=2;zip", "t=Y"}), Qt::Checked);
        TListDuplicates dups;
        TRowIdentityReader reader;
        // Identities are keyed by row id, which stays with a row when the list is re-sorted.
        for (int i = 0; i < list.Count(); ++i)
            dups.SetIdentity(list.At(i).Id, reader.Read(list.At(i).Entry));
        const QList<TBookList::RowId> id = list.Ids();
        // Regrouping before each query lets the grouping follow the current row order; indices are
        // turned into row ids and sorted so the result does not depend on that order.
        const auto untick = [&] {
            dups.Regroup(list);
            QList<TBookList::RowId> rows;
            for (const int i : dups.TickedButNewest(list))
                rows << list.At(i).Id;
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        // Row 2 is the newest of group a, being the first of the two version-2 copies, and row 1
        // the first of the X copies; every other grouped row is unticked.
        QCOMPARE(untick(), (QList<TBookList::RowId>{id[0], id[3], id[4]}));
        // The count text gives the group size; a row in no group shows none.
        QCOMPARE(dups.CountText(id[2]), QStringLiteral("3"));
        QCOMPARE(dups.CountText(id[5]), QString());
        // The tip of an older row names the newest one's source and also lists the other members,
        // here row 4's archive.
        const QString tip = dups.Tip(list, id[0]);
        QVERIFY2(tip.contains("Новейшая: " + IdentitySourceText(list.At(2).Entry)), qPrintable(tip));
        QVERIFY2(tip.contains(IdentitySourceText(list.At(4).Entry)), qPrintable(tip));
        QVERIFY(dups.Tip(list, id[2]).contains(QStringLiteral("Новейшая: эта")));

        // Sorted the other way, the first of two exact copies is another row.
        list.Sort(lcFileName, Qt::DescendingOrder);
        // As expected here, row 4 now comes before row 2 and row 3 before row 1, so those two are
        // the newest and rows 0, 1 and 2 are unticked.
        QCOMPARE(untick(), (QList<TBookList::RowId>{id[0], id[1], id[2]}));
        // A row already unticked stays so; the newest keeps its tick.
        list.SetChecked(id[0], false);
        // Only ticked rows are offered for unticking, so row 0 drops out of the result.
        QCOMPARE(untick(), (QList<TBookList::RowId>{id[1], id[2]}));
    }
};

QTEST_GUILESS_MAIN(TestDups)
#include "test_dups.moc"
