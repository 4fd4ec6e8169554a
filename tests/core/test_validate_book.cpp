/*
 * Checks ValidateBook and the loaders that share its schema check, using FictionBook books written
 * into one temporary folder from a small UTF-8 template; each data row swaps one fragment of that
 * template. For every book, the verdict and four-line error text of ValidateBook are compared with
 * those of XmlValidateFile, ValidatedBookTree, LoadValidBookDom and LoadValidBookDescription, so
 * all paths must agree. The streaming check XmlStreamFindsValid is held to a separate rule: it may
 * vouch only for books it can judge by itself. Tests that edit or delete schema files work on
 * per-row copies, so the files under kUtils stay intact for every other test.
 */
#include "BookFixtures.h"
#include "globals/Errors.h"
#include "validate/ValidBook.h"
#include "validate/ValidateBook.h"
#include "xml/XmlSchema.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The build tree's utils folder holding FictionBook.xsd and the schemas it includes; it ends with
// a slash, so file names are appended directly.
const QString kUtils = QStringLiteral(ORVANE_BIN_DIR "/utils/");

// A small valid book; rows of the tables below change one piece of it.
// moc reads raw string literals as code, so the book is written line by line.
const char kBook[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\">\n"
    "<description>\n"
    "<title-info>\n"
    "<genre>prose_contemporary</genre>\n"
    "<author><first-name>Антон</first-name><last-name>Чехов</last-name></author>\n"
    "<book-title>Рассказы</book-title>\n"
    "<coverpage><image l:href=\"#cover.png\"/></coverpage>\n"
    "<lang>ru</lang>\n"
    "</title-info>\n"
    "<document-info>\n"
    "<author><nickname>maker</nickname></author>\n"
    "<date value=\"2024-05-01\">1 мая 2024</date>\n"
    "<id>book-1</id>\n"
    "<version>1.0</version>\n"
    "</document-info>\n"
    "</description>\n"
    "<body>\n"
    "<section id=\"s1\"><title><p>Глава</p></title><p>Текст <emphasis>главы</emphasis>.</p></section>\n"
    "</body>\n"
    "<binary id=\"cover.png\" content-type=\"image/png\">iVBORw0KGgo=</binary>\n"
    "</FictionBook>\n";

// A book's verdict and error text as the validator without a tree and the tree give them
// together (every book read as it is read, whatever its size).
bool ValidatedAsRead(const QString &path, const QString &utils, QString &errorText)
{
    // Filled only on failure, so on success errorText keeps whatever the caller put there;
    // validBookLeavesTextAlone relies on that when it checks for "untouched".
    XmlParseError error;
    if (XmlValidateFile(path, utils + QStringLiteral("FictionBook.xsd"), FictionBookNamespace, error, 0))
        return true;
    // ValidationErrorText gives the same CRLF-ended lines that ValidateBook writes;
    // invalidBookGivesFirstError compares the two strings exactly.
    errorText = ValidationErrorText(error);
    return false;
}

// True only when the streaming check claims the book valid on its own; false means the decision is
// left to the tree, not that the book is invalid, as the valid rows with streamed false show.
bool StreamVouches(const QString &path, const QString &utils = kUtils)
{
    return XmlStreamFindsValid(path, utils + QStringLiteral("FictionBook.xsd"), FictionBookNamespace);
}

}  // namespace

// All fixtures live in m_dir, one folder per test object; fixed names such as valid.fb2 are
// overwritten row by row, while schema copies get one subfolder per data tag.
class TestValidateBook : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path of the written fixture, which every check below reads.
    QString Write(const QString &name, const QByteArray &bytes) { return WriteFixture(m_dir, name, bytes); }

    // Builds a book from the template by replacing every occurrence of from with to; an empty from
    // returns the template unchanged. For example, Book("UTF-8", "windows-1251") changes only the
    // declaration, and the bytes stay UTF-8 until InCp1251 converts them.
    static QByteArray Book(const QString &from, const QString &to)
    {
        QString text = QString::fromUtf8(kBook);
        if (!from.isEmpty()) {
            // A fragment missing from the template would leave the book unchanged and let a row
            // pass for the wrong reason, so the run stops instead.
            if (!text.contains(from))
                qFatal("fixture lacks %s", qPrintable(from));
            text.replace(from, to);
        }
        return text.toUtf8();
    }

    // The author's first name from an entity of the document type.
    static QByteArray WithInternalEntity()
    {
        // Adds an internal DTD in front of the root and moves the first name into an entity; the
        // tree accepts the book, while the streaming check leaves it to the tree.
        return Book(QStringLiteral("<FictionBook "),
                    QStringLiteral("<!DOCTYPE FictionBook [<!ENTITY a \"Антон\">]>\n<FictionBook "))
            .replace("<first-name>Антон", "<first-name>&a;");
    }

    // Converts the whole text to the code page; the result is empty if the encoder is unknown or
    // any character has no mapping, which validBookLeavesTextAlone catches with its non-empty
    // check.
    static QByteArray InCp1251(const QByteArray &utf8)
    {
        QStringEncoder cp1251("windows-1251");
        const QByteArray bytes = cp1251(QString::fromUtf8(utf8));
        return cp1251.isValid() && !cp1251.hasError() ? bytes : QByteArray();
    }

    // Utils folder holding a copy of the schema files, for tests that break them.
    QString CopyOfUtils(const QString &name)
    {
        // Each name must be fresh: QFile::copy does not overwrite, so a reused folder would keep
        // an earlier row's edited files. Callers pass the data tag for this reason.
        const QString dir = m_dir.filePath(name) + QLatin1Char('/');
        QDir().mkpath(dir);
        // Only top-level *.xsd files are copied, which is all that FictionBook.xsd and its
        // includes need.
        for (const QString &f : QDir(kUtils).entryList({QStringLiteral("*.xsd")}, QDir::Files))
            QFile::copy(kUtils + f, dir + f);
        return dir;
    }

private slots:
    // streamed: the validator without a tree vouches for the book itself (a document type is
    // left to the tree).
    void validBookLeavesTextAlone_data()
    {
        // Each row is a book that must validate; streamed says whether the streaming check may
        // vouch for it by itself.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("streamed");
        QTest::newRow("utf-8") << Book({}, {}) << true;
        // The UTF-8 byte-order mark comes before the declaration and must not count as content.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + Book({}, {}) << true;
        // The declaration is changed first and the text converted after, so the declared and
        // actual encodings match.
        QTest::newRow("windows-1251") << InCp1251(Book(QStringLiteral("UTF-8"), QStringLiteral("windows-1251")))
                                      << true;
        QTest::newRow("genre of the published list")
            << Book(QStringLiteral("prose_contemporary"), QStringLiteral("sf")) << true;
        // Valid, but the streaming check leaves books with a document type to the tree.
        QTest::newRow("internal entity") << WithInternalEntity() << false;
        // Never read: the reference stays empty.
        QTest::newRow("external entity")
            << Book(QStringLiteral("<FictionBook "),
                    QStringLiteral(
                        "<!DOCTYPE FictionBook [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n<FictionBook "))
                   .replace("<nickname>maker", "<nickname>maker&x;")
            << false;
        // Covers an empty section and a second body named notes, which has its own section id that
        // must not clash with s1.
        QTest::newRow("empty section and notes body") << Book(
            QStringLiteral("</body>"),
            QStringLiteral("<section/></body><body name=\"notes\"><section id=\"n1\"><p>1</p></section></body>"))
                                                      << true;
        // Numeric and predefined references do not stop the streaming check from vouching, unlike
        // a declared entity.
        QTest::newRow("character references")
            << Book(QStringLiteral("<p>Текст"), QStringLiteral("<p>&#x422;&amp;")) << true;
    }

    // All three judges must call the book valid, and neither error-text output may be touched on
    // success.
    void validBookLeavesTextAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, streamed);
        // Guards against InCp1251 having failed to convert, which would otherwise turn the row
        // into an empty-file test.
        QVERIFY(!bytes.isEmpty());
        const QString path = Write(QStringLiteral("valid.fb2"), bytes);
        QString text = QStringLiteral("untouched");
        QVERIFY(ValidateBook(path, text, kUtils));
        QVERIFY(ValidatedAsRead(path, kUtils, text));
        QCOMPARE(text, QStringLiteral("untouched"));
        QCOMPARE(StreamVouches(path), streamed);
    }

    // Each kind of first error: its code, where it stands, and the start of libxml2's reason.
    void invalidBookGivesFirstError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("reason");

        QTest::newRow("missing element") << Book(QStringLiteral("<book-title>Рассказы</book-title>\n"), {}) << 1871 << 7
                                         << 11
                                         << QStringLiteral("Элемент 'coverpage': этот элемент здесь не ожидается; "
                                                           "ожидается один из: author, book-title.");
        QTest::newRow("misplaced element")
            << Book(QStringLiteral("<lang>ru</lang>\n"), QStringLiteral("<lang>ru</lang>\n<keywords>k</keywords>\n"))
            << 1871 << 10 << 10 << QStringLiteral("Элемент 'keywords': этот элемент здесь не ожидается");
        QTest::newRow("missing child at the end")
            << Book(QStringLiteral("<lang>ru</lang>\n"), {}) << 1871 << 4 << 12
            << QStringLiteral("Элемент 'title-info': не хватает вложенного элемента");
        // Column 25 is the end of the start tag <date value="2024-13-01">: 5 for "<date", 7 for "
        // value=", 12 for the quoted value and 1 for ">".
        QTest::newRow("attribute value")
            << Book(QStringLiteral("2024-05-01"), QStringLiteral("2024-13-01")) << 1824 << 13 << 25
            << QStringLiteral("Элемент 'date', атрибут 'value': '2024-13-01' не является допустимым значением");
        QTest::newRow("unknown genre")
            << Book(QStringLiteral("prose_contemporary"), QStringLiteral("no_such_genre")) << 1840 << 5 << 7
            << QStringLiteral("Элемент 'genre': значение 'no_such_genre' не входит в список допустимых");
        QTest::newRow("broken base64") << Book(QStringLiteral("iVBORw0KGgo="), QStringLiteral("iVBORw0KGgo")) << 1824
                                       << 21 << 48
                                       << QStringLiteral(
                                              "Элемент 'binary': 'iVBORw0KGgo' не является допустимым значением");
        QTest::newRow("duplicate id")
            << Book(QStringLiteral("</FictionBook>"),
                    QStringLiteral("<binary id=\"cover.png\" content-type=\"image/png\">AAAA</binary>\n</FictionBook>"))
            << 1824 << 22 << 48
            << QStringLiteral("Элемент 'binary', атрибут 'id': 'cover.png' не является допустимым значением");
        // Ids compare as the schema reads them, without the white space around them.
        QTest::newRow("duplicate id with white space around")
            << Book(QStringLiteral("</body>"), QStringLiteral("<section id=\" s1\t\"><p>2</p></section></body>"))
            << 1824 << 20 << 19
            << QStringLiteral("Элемент 'section', атрибут 'id': ' s1 ' не является допустимым значением");
        QTest::newRow("not well-formed")
            << Book(QStringLiteral("</emphasis>"), QStringLiteral("</emph>")) << 76 << 19 << 76
            << QStringLiteral("Открывающий и закрывающий теги не совпадают: emphasis (строка 19) и emph");
        QTest::newRow("byte the declared code page lacks")
            << InCp1251(Book(QStringLiteral("UTF-8"), QStringLiteral("windows-1251"))).replace("\xD0\xE0\xF1", "\x98")
            << 6003 << 7 << 13 << QStringLiteral("Байты не из кодировки, объявленной в документе: 0x98");
        QTest::newRow("not xml") << QByteArray("plain text") << 4 << 1 << 1
                                 << QStringLiteral("Ожидался открывающий тег: не найден символ '<'");
        QTest::newRow("empty file") << QByteArray() << 4 << 1 << 1 << QStringLiteral("Документ пуст");
        // A well-formed document whose root the schema does not describe; the reason is worded in
        // terms of the FictionBook schema.
        QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?>\n<html/>") << 1845 << 2 << 6
                                    << QStringLiteral(
                                           "Элемент 'html': такой корневой элемент схема FictionBook не описывает.");
        QTest::newRow("entity loop") << QByteArray(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>\n<a>&a;</a>")
                                     << 89 << 3 << 7 << QStringLiteral("Ссылки на сущности образуют цикл");
    }

    // Checks the four-line text line by line, then requires the streaming check to refuse and the
    // tree path to produce the identical text.
    void invalidBookGivesFirstError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(int, line);
        QFETCH(int, pos);
        QFETCH(QString, reason);
        const QString path = Write(QStringLiteral("invalid.fb2"), bytes);
        QString text;
        QVERIFY(!ValidateBook(path, text, kUtils));
        // The text ends with CRLF, so splitting yields four lines plus an empty last element,
        // hence the check for at least five pieces.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QVERIFY2(lines.size() >= 5 && lines.last().isEmpty(), qPrintable(text));
        QCOMPARE(lines[0], QStringLiteral("Код ошибки %1").arg(code));
        QCOMPARE(lines[1], QStringLiteral("Строка %1").arg(line));
        QCOMPARE(lines[2], QStringLiteral("Символ %1").arg(pos));
        QVERIFY2(lines[3].startsWith(reason), qPrintable(lines[3]));
        // The streaming check must never vouch for an invalid book.
        QVERIFY(!StreamVouches(path));
        QString asRead;
        QVERIFY(!ValidatedAsRead(path, kUtils, asRead));
        QCOMPARE(asRead, text);
    }

    // A book of several megabytes is read as it is validated; its verdict and error are the tree's.
    void bigBookIsJudgedAsTheTreeJudgesIt_data()
    {
        // An empty change keeps the big book valid; the other rows place a duplicate id or an
        // unknown element after the long section, so the error comes at the end.
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("valid") << QByteArray();
        QTest::newRow("id given twice") << QByteArray("<section id=\"s1\"><p>2</p></section>");
        QTest::newRow("schema error at the end") << QByteArray("<section><bogus/></section>");
    }
    void bigBookIsJudgedAsTheTreeJudgesIt()
    {
        QFETCH(QByteArray, change);
        // Each paragraph line is 78 bytes in UTF-8 (70 bytes of text, 7 of tags, 1 newline), so
        // 100,000 of them give about 7.8 MB.
        const QByteArray paragraphs = QByteArray("<p>Строка текста книги, довольно длинная.</p>\n").repeated(100000);
        const QString path =
            Write(QStringLiteral("big.fb2"),
                  Book(QStringLiteral("</body>"),
                       QString::fromUtf8("<section>" + paragraphs + "</section>" + change + "</body>")));
        // 4 << 20 is 4,194,304 bytes; the book must be bigger than that for the test to exercise
        // the large-book path.
        QVERIFY(QFileInfo(path).size() > qint64(4) << 20);
        QString text, treeText;
        const bool valid = ValidateBook(path, text, kUtils);
        // ValidatedBookTree returns a tree only for a valid book and fills treeText otherwise; its
        // text must match ValidateBook's exactly.
        const XmlDocPtr tree = ValidatedBookTree(path, treeText, kUtils);
        QCOMPARE(valid, change.isEmpty());
        QCOMPARE(valid, tree != nullptr);
        QCOMPARE(text, treeText);
    }

    // The validator without a tree tells ids apart by the name "id": only under a schema whose
    // ids are all such attributes does it vouch for a book.
    void streamVouchesUnderASchemaOfIdAttributesOnly_data()
    {
        // Rows edit FictionBook.xsd in a private copy; streamed says whether the streaming check
        // may still vouch for the unchanged valid book.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("streamed");
        QTest::newRow("as shipped") << QString() << QString() << true;
        // The same id attribute typed through a second prefix bound to the schema namespace must
        // still be recognised as the id attribute.
        QTest::newRow("id type through another prefix")
            << QStringLiteral("<xs:attribute name=\"id\" type=\"xs:ID\" use=\"optional\"/>")
            << QStringLiteral("<xs:attribute xmlns:x=\"http://www.w3.org/2001/XMLSchema\" name=\"id\" type=\"x:ID\" "
                              "use=\"optional\"/>")
            << true;
        // Once an attribute not named id is typed as an id, ids cannot be told apart by name, so
        // the streaming check must defer.
        QTest::newRow("another attribute typed as an id")
            << QStringLiteral("<xs:attribute name=\"name\" type=\"xs:token\" use=\"required\"/>")
            << QStringLiteral("<xs:attribute xmlns:x=\"http://www.w3.org/2001/XMLSchema\" name=\"name\" type=\"x:ID\" "
                              "use=\"required\"/>")
            << false;
        // A declared type derived from the id type has the same effect, even though nothing uses
        // it.
        QTest::newRow("a type derived from ids")
            << QStringLiteral("</xs:schema>")
            << QStringLiteral(
                   "<xs:simpleType name=\"key\"><xs:restriction base=\"xs:ID\"/></xs:simpleType></xs:schema>")
            << false;
        // Qualified attributes change how attribute names appear, so the streaming check must
        // defer.
        QTest::newRow("qualified attributes") << QStringLiteral("attributeFormDefault=\"unqualified\"")
                                              << QStringLiteral("attributeFormDefault=\"qualified\"") << false;
    }
    void streamVouchesUnderASchemaOfIdAttributesOnly()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, streamed);
        // Data tags contain spaces; underscores make each one a folder name of its own.
        const QString utils = CopyOfUtils(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        if (!from.isEmpty()) {
            // The schema is read, edited and written back in place.
            QFile f(utils + QStringLiteral("FictionBook.xsd"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QString xsd = QString::fromUtf8(f.readAll());
            // A from text missing from the schema would test the unedited schema, so the row fails
            // instead.
            QVERIFY(xsd.contains(from));
            xsd.replace(from, to);
            // Truncation comes before writing so that a shorter schema leaves no old tail behind.
            f.resize(0);
            f.write(xsd.toUtf8());
        }
        const QString path = Write(QStringLiteral("ids.fb2"), Book({}, {}));
        QCOMPARE(StreamVouches(path, utils), streamed);
        QString text, asRead;
        // Whatever the streaming check decides, the verdict and text of ValidateBook must equal
        // those of XmlValidateFile under the edited schema.
        QCOMPARE(ValidatedAsRead(path, utils, asRead), ValidateBook(path, text, utils));
        QCOMPARE(asRead, text);
    }

    // Compares the whole text at once, including the final CRLF, so no extra line or trailing text
    // can slip in.
    void errorTextIsFourLinesExactly()
    {
        const QString path =
            Write(QStringLiteral("four.fb2"), Book(QStringLiteral("<book-title>Рассказы</book-title>\n"), {}));
        QString text;
        QVERIFY(!ValidateBook(path, text, kUtils));
        QCOMPARE(
            text,
            QStringLiteral("Код ошибки 1871\r\nСтрока 7\r\nСимвол 11\r\nЭлемент 'coverpage': этот элемент здесь не "
                           "ожидается; ожидается один из: author, book-title.\r\n"));
    }

    // The loader's tree of a book is judged as ValidateBook judges its file: white space that the
    // schema refuses counts before the loader drops it, and an invalid book gets the same text.
    // The loader for the description alone judges alike; its tree of a valid book ends with the
    // description (cut) unless the book has a document type.
    void loadingGivesValidateBooksVerdict_data()
    {
        // cut says whether the description loader's tree of a valid book must stop after the
        // description element; rows with a document type or an invalid book set it false.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        QTest::newRow("valid") << Book({}, {}) << true;
        // The schema refuses white space inside the cover image, so it must be judged before the
        // loader drops blank text.
        QTest::newRow("blank in the cover's image") << Book(QStringLiteral("<image l:href=\"#cover.png\"/>"),
                                                            QStringLiteral("<image l:href=\"#cover.png\"> </image>"))
                                                    << false;
        QTest::newRow("line break in a picture of the text")
            << Book(QStringLiteral("<p>Текст"), QStringLiteral("<image l:href=\"#cover.png\">\n</image><p>Текст"))
            << false;
        // empty-line accepts any content, so a blank inside it keeps the book valid whether or not
        // it is dropped.
        QTest::newRow("blank in an empty-line, which takes anything")  // valid either way
            << Book(QStringLiteral("<p>Текст"), QStringLiteral("<empty-line> </empty-line><p>Текст")) << true;
        QTest::newRow("schema error") << Book(QStringLiteral("<lang>ru</lang>\n"), {}) << false;
        QTest::newRow("schema error after the description")
            << Book(QStringLiteral("<p>Текст"), QStringLiteral("<bogus/><p>Текст")) << false;
        QTest::newRow("id given twice after the description")
            << Book(QStringLiteral("</body>"), QStringLiteral("<section id=\"s1\"><p>2</p></section></body>")) << false;
        QTest::newRow("internal entity") << WithInternalEntity() << false;
        QTest::newRow("not well-formed") << Book(QStringLiteral("</emphasis>"), QStringLiteral("</emph>")) << false;
        // Extra markup after the root end tag must still fail, even though the description loader
        // could stop early.
        QTest::newRow("not well-formed after the end")
            << Book(QStringLiteral("</FictionBook>"), QStringLiteral("</FictionBook><a/>")) << false;
        QTest::newRow("not xml") << QByteArray("plain text") << false;
    }

    void loadingGivesValidateBooksVerdict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        const QString path = Write(QStringLiteral("verdict.fb2"), bytes);
        QString expected, text, headText;
        // The expected verdict and text come from ValidateBook; both loaders must reproduce them
        // exactly.
        const bool valid = ValidateBook(path, expected, kUtils);
        const XmlDocPtr dom = LoadValidBookDom(path, kUtils, text);
        // The description loader takes the bytes and the path together, and its error text must
        // still match the file-based ValidateBook.
        const XmlDocPtr head = LoadValidBookDescription(bytes, path, kUtils, headText);
        QCOMPARE(dom != nullptr, valid);
        QCOMPARE(head != nullptr, valid);
        QCOMPARE(text, expected);
        QCOMPARE(headText, expected);
        if (!dom)
            return;
        // The loader's tree has no white-space-only text left.
        xmlNode *root = xmlDocGetRootElement(dom.get());
        // Only the root's direct children are checked for leftover white-space text nodes.
        for (xmlNode *n = root->children; n; n = n->next)
            QVERIFY(n->type != XML_TEXT_NODE);
        // Everything after description is unlinked and freed from the full tree, so its
        // serialization can be compared with the description-only tree.
        if (cut) {
            xmlNode *description = root->children;
            // QCOMPARE of C strings compares their contents, which confirms that the first child
            // is the description.
            QCOMPARE(reinterpret_cast<const char *>(description->name), "description");
            while (xmlNode *after = description->next) {
                xmlUnlinkNode(after);
                xmlFreeNode(after);
            }
        }
        // When cut is false (a book with a document type), the description loader's tree must
        // equal the whole book.
        QCOMPARE(XmlNodeText(xmlDocGetRootElement(head.get())), XmlNodeText(root));
    }

    // A missing book is an ordinary invalid result with code 1549 and place 0/0, not an exception.
    void missingFileIsAResult()
    {
        QString text;
        QVERIFY(!ValidateBook(m_dir.filePath(QStringLiteral("absent.fb2")), text, kUtils));
        QVERIFY2(text.startsWith(QStringLiteral("Код ошибки 1549\r\nСтрока 0\r\nСимвол 0\r\nНе удалось открыть")),
                 qPrintable(text));
    }

    void unusableSchemaRaises_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");  // empty: the file is removed
        QTest::addColumn<QString>("message");
        // Each row breaks one schema file in its own copy; message is a fragment that the EOrvane
        // text must contain, such as the missing include's file name or the foreign target
        // namespace.
        QTest::newRow("missing") << QStringLiteral("FictionBook.xsd") << QByteArray()
                                 << QStringLiteral("does not exist");
        QTest::newRow("not xml") << QStringLiteral("FictionBook.xsd") << QByteArray("schema?")
                                 << QStringLiteral("FictionBook.xsd");
        QTest::newRow("missing include") << QStringLiteral("FictionBookGenres.xsd") << QByteArray()
                                         << QStringLiteral("FictionBookGenres.xsd");
        QTest::newRow("other namespace")
            << QStringLiteral("FictionBook.xsd")
            << QByteArray("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:x\"/>")
            << QStringLiteral("urn:x");
    }

    void unusableSchemaRaises()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString utils = CopyOfUtils(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        // The file is removed first, so a row with empty content leaves it absent and the others
        // replace it whole.
        QFile::remove(utils + file);
        if (!content.isEmpty()) {
            QFile f(utils + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QString book = Write(QStringLiteral("any.fb2"), Book({}, {}));
        // Two calls in a row: a failed schema load must not be remembered as a usable schema or as
        // a silent verdict.
        for (int call = 0; call < 2; ++call) {  // every call, not only the first
            QString text = QStringLiteral("untouched");
            try {
                ValidateBook(book, text, utils);
                QFAIL("no error raised");
            } catch (const EOrvane &e) {
                QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
            }
            // A raised error must leave the caller's text as it was.
            QCOMPARE(text, QStringLiteral("untouched"));
        }
    }

    // The schema read by the first call is not reused once its file is gone, and restoring the
    // file makes validation work again.
    void schemaChangeIsNoticed()
    {
        const QString utils = CopyOfUtils(QStringLiteral("changing"));
        const QString book = Write(QStringLiteral("changing.fb2"), Book({}, {}));
        QString text;
        // The first call reads the schema from the copy and keeps it.
        QVERIFY(ValidateBook(book, text, utils));
        QFile::remove(utils + QStringLiteral("FictionBook.xsd"));
        // Deleting the file must raise, so the kept schema cannot outlive its file.
        QVERIFY_THROWS_EXCEPTION(EOrvane, ValidateBook(book, text, utils));
        QVERIFY(QFile::copy(kUtils + QStringLiteral("FictionBook.xsd"), utils + QStringLiteral("FictionBook.xsd")));
        QVERIFY(ValidateBook(book, text, utils));
    }
};

// Runs the tests without a GUI application; the moc include follows because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestValidateBook)
#include "test_validate_book.moc"
