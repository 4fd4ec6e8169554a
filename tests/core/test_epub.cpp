/*
 * Converts FB2 books to EPUB through LoadBookDom and EpubFromBook and checks the archive that
 * comes out. Test books are built from a shared description plus section content, or from a rich
 * book with every element kind, and Entries unpacks the EPUB into memory through a temporary file.
 * The tests look for exact XHTML and package fragments, compare the words of the FB2 bodies with
 * those of the spine documents, and check byte-for-byte repeatability and the stored mimetype
 * entry. When an epubcheck command is found, the validator must also report nothing.
 */
#include "BookFixtures.h"
#include "epub/EpubBook.h"
#include "fb2/fictionbook_21.h"
#include "globals/Errors.h"
#include "xml/XmlServices.h"
#include "zip/ZipArchive.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The genre list handed to every conversion; the metadata test expects known codes to come out by
// their Russian names and an unknown code as written.
const QString kGenres = QStringLiteral(ORVANE_BIN_DIR "/utils/genres.list");

// Base64 text put straight into binary elements. In the rich book lying.png carries the kJpeg data
// under an image/png content type, and the metadata test expects it listed as image/jpeg, so a
// picture's type comes from its bytes.
const QByteArray kPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mP8/x8AAwMCAO+pWuoAAAAASUVORK5CYII=";
const QByteArray kJpeg =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19iZ2hnPk1xeXBkeF"
    "xlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2P/wAARCAACAAIDASIA"
    "AhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAX/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFQEBAQAAAAAAAAAAAAAAAAAABQb/xAAUEQEAAAAAAA"
    "AAAAAAAAAAAAAA/9oADAMBAAIRAxEAPwCKALXj/9k=";

// A minimal description shared by the small test books: one author, a title, a language and a
// plain id.
const QByteArray kDescription =
    "<description><title-info><genre>sf</genre><author><first-name>Анна</first-name><last-name>Петрова</last-name>"
    "</author><book-title>Книга</book-title><lang>ru</lang></title-info>"
    "<document-info><author><nickname>maker</nickname></author><date value=\"2021-03-04\">2021</date>"
    "<id>plain-id-7</id><version>1</version></document-info></description>";

// A book with every kind of element, notes, pictures, a cover and a series.
const QByteArray kRichBook = R"(<description>
<title-info>
<genre>prose_contemporary</genre><genre>sf_humor</genre><genre>no_such_code</genre>
<author><first-name>Антон</first-name><middle-name>Павлович</middle-name><last-name>Чехов</last-name></author>
<author><nickname>Соавтор</nickname></author>
<book-title>Весёлые &amp; рассказы</book-title>
<annotation><p>Сборник <emphasis>смешных</emphasis> историй.</p></annotation>
<coverpage><image l:href="#cover.jpg"/></coverpage>
<lang>ru</lang>
<translator><first-name>Пётр</first-name><last-name>Иванов</last-name></translator>
<sequence name="Избранное" number="3"/>
</title-info>
<document-info><author><nickname>maker</nickname></author><date value="2024-05-06">6 мая 2024</date>
<id>{0F3E2A6C-1B2D-4C5E-8F90-A1B2C3D4E5F6}</id><version>1</version></document-info>
<publish-info><publisher>Азбука</publisher><city>Москва</city><year>2005</year><isbn>978-5-00</isbn></publish-info>
</description>
<body>
<image l:href="#pic.png"/>
<title><p>Весёлые рассказы</p><empty-line/><p>Сборник</p></title>
<epigraph><p>Краткость — сестра таланта.</p><text-author>А. Ч.</text-author></epigraph>
<section id="s1">
<title><p>Глава первая</p></title>
<epigraph><poem><stanza><v>Эпиграф стихом</v></stanza></poem><cite><p>И цитатой</p></cite><empty-line/></epigraph>
<annotation><p>О главе.</p></annotation>
<p>Жил-был <strong>чиновник</strong>, <emphasis>звали</emphasis> <strikethrough>его</strikethrough> H<sub>2</sub>O
x<sup>2</sup> <code>код</code> <style name="red">стиль</style><a l:href="#n1" type="note">1</a>.</p>
<subtitle>Подзаголовок</subtitle>
<empty-line/>
<poem id="poem1"><title><p>Стихи</p></title><epigraph><p>Эпиграф стихов</p></epigraph>
<stanza><title><p>Строфа</p></title><subtitle>Подстрофа</subtitle><v>Мороз и солнце;</v><v>день чудесный!</v></stanza>
<text-author>Пушкин</text-author><date>1829</date></poem>
<cite id="cite1"><p>Цитата из <a l:href="javascript:alert(1);">письма</a> (<a l:href="mailto:chekhov@example.org">адрес</a>,
<a l:href="https://example.org/a b">сайт</a>).</p><subtitle>В цитате</subtitle><text-author>Автор цитаты</text-author></cite>
<table><tr><th>Год</th><th align="center">Город</th></tr><tr><td colspan="2" valign="top">1883 <emphasis>Москва</emphasis></td></tr></table>
<image l:href="#pic.png" alt="Рисунок"/>
<p>Картинка <image l:href="#lying.png"/> в строке, ссылка <a l:href="#s2.1">вперёд</a> и <a l:href="#nowhere">в никуда</a>.</p>
</section>
<section id="s2">
<title><p>Глава вторая</p></title>
<section id="s2.1"><title><p>Часть <strong>одна</strong></p></title><p>Текст части<a l:href="#n1" type="note">1</a><a l:href="#n2">2</a>.</p></section>
<section><p>Часть без заглавия</p><section><title><p>Вложенная</p></title><p>Глубже.</p></section></section>
</section>
</body>
<body name="notes">
<title><p>Примечания</p></title>
<section id="n1"><title><p>1</p></title><p>Примечание о <emphasis>чиновнике</emphasis>.</p></section>
<section id="n2"><p>Примечание без заглавия.</p></section>
</body>
<binary id="cover.jpg" content-type="image/jpeg">)"
    + kJpeg + R"(</binary>
<binary id="pic.png" content-type="image/png">)"
    + kPng + R"(</binary>
<binary id="lying.png" content-type="image/png">)"
    + kJpeg + R"(</binary>
<binary id="junk" content-type="image/png">AAAAAAAA</binary>
)";

// Puts the given content into the only section of the only body, which the element tests read from
// OEBPS/c0001.xhtml, and adds a usable p.png and an unusable broken.jpg for image references to
// point at.
QByteArray SectionBook(const QByteArray &sectionContent)
{
    // A JPEG start without a frame header: no picture a reader could show.
    const QByteArray broken = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10).toBase64() + "AAAAAAAAAAAAAAAA";
    // The first operand is a QByteArray, so each + appends the string literals to a QByteArray.
    return Fb2Book(kDescription + "<body><section>" + sectionContent + "</section></body><binary id=\"p.png\" "
                   + "content-type=\"image/png\">" + kPng + "</binary><binary id=\"broken.jpg\" "
                   + "content-type=\"image/jpeg\">" + broken + "</binary>");
}

// A JPEG grown past 5 MB by comment segments: a picture every reader still opens.
QByteArray BigJpegBase64()
{
    // The extra segments go right after the first two bytes of the small picture, and the rest of
    // it follows unchanged.
    const QByteArray jpeg = QByteArray::fromBase64(kJpeg);
    QByteArray big = jpeg.left(2);
    // Each segment is a 4-byte marker and length followed by 65533 filler bytes; the length 0xFFFF
    // counts its own two bytes, so 2 + 65533 = 65535. 81 segments add 81 × 65537 = 5,308,497
    // bytes, past 5 MB (5,242,880).
    const QByteArray filler(65533, 'x');
    for (int i = 0; i < 81; ++i)
        big += QByteArray("\xFF\xFE\xFF\xFF", 4) + filler;
    return (big + jpeg.mid(2)).toBase64(QByteArray::Base64Encoding);
}

// Paragraphs enough to make a section larger than one document should be.
QByteArray LongText(int kilobytes)
{
    QByteArray text;
    // The size is counted in bytes, and each Cyrillic letter takes two in UTF-8; paragraphs are
    // added until kilobytes × 1024 is reached, so the text may pass it by up to one paragraph.
    for (int i = 0; text.size() < kilobytes * 1024; ++i)
        text += "<p>Абзац номер " + QByteArray::number(i) + " длинной главы, в которой много слов.</p>\n";
    return text;
}

QByteArray Convert(const QByteArray &book)
{
    // EpubFromBook works on the parsed document and returns the whole EPUB as bytes.
    XmlDocPtr dom = LoadBookDom(book, QStringLiteral("book.fb2"));
    return EpubFromBook(dom.get(), kGenres);
}

// The entries of an EPUB, in the order of its archive.
struct TEntries {
    QStringList Names;
    QHash<QString, QByteArray> Data;
    QString Text(const QString &name) const { return QString::fromUtf8(Data.value(name)); }
};

TEntries Entries(const QByteArray &epub)
{
    // TZipArchive reads from a file, so the EPUB is written into a temporary directory that is
    // removed once every entry is in memory.
    QTemporaryDir dir;
    const QString path = WriteFixture(dir, QStringLiteral("book.epub"), epub);
    TZipArchive zip;
    zip.FileName = path;
    zip.OpenArchive(TZipArchive::omRead);
    TEntries entries;
    TZipArchiveItem item;
    // The pattern * matches every entry, and FindNext goes on until none is left, so Names keeps
    // the archive order.
    for (bool found = zip.FindFirst(QStringLiteral("*"), item); found; found = zip.FindNext(item)) {
        // The full name joins the stored folder to the file name, as in OEBPS/content.opf.
        const QString name = item.StoredPath + item.FileName;
        QByteArray data;
        // An entry that cannot be read stops the whole run.
        if (!zip.ReadEntry(item.EntryIndex, name, data))
            qFatal("cannot read %s", qPrintable(name));
        entries.Names << name;
        entries.Data.insert(name, data);
    }
    return entries;
}

void CollectText(const xmlNode *node, QString &out)
{
    // Depth first, in document order; each text node adds a trailing space so that words of
    // adjacent nodes do not run together, and node types other than text and element, such as
    // comments and CDATA, add nothing.
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE)
            out += QString::fromUtf8(reinterpret_cast<const char *>(c->content)) + QLatin1Char(' ');
        else if (c->type == XML_ELEMENT_NODE)
            CollectText(c, out);
    }
}

QStringList Words(const QString &text)
{
    // Unicode properties make \w match Cyrillic letters; punctuation and the added spaces fall
    // away, so only the sequence of words is compared.
    static const QRegularExpression word(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured();
    return words;
}

// The text below every element named `name` of a parsed document.
QString TextOf(const QByteArray &xml, const char *name)
{
    XmlParseError error;
    // A document that fails to parse ends the run, so every document read this way is also checked
    // to be well-formed XML.
    XmlDocPtr doc = XmlLoadBytes(xml, QStringLiteral("doc.xml"), error, XmlBlanks::Keep);
    if (!doc)
        qFatal("not well-formed: %s", qPrintable(error.LoadMessage()));
    QString text;
    // Recursion stops at a matching element: its whole text is collected, nested elements of the
    // same name included, and the walk goes on with its siblings.
    std::function<void(const xmlNode *)> walk = [&](const xmlNode *n) {
        for (const xmlNode *c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (!std::strcmp(reinterpret_cast<const char *>(c->name), name))
                CollectText(c, text);
            else
                walk(c);
        }
    };
    // A libxml2 document begins with the same fields as a node, so its children are the top-level
    // nodes of the document.
    walk(reinterpret_cast<const xmlNode *>(doc.get()));
    return text;
}

// The spine's documents in reading order.
QStringList SpineFiles(const TEntries &epub)
{
    // Each itemref idref is looked up in the manifest by a pattern that expects id before href, as
    // the package writes them; an id without a match gives just OEBPS/.
    const QString opf = epub.Text(QStringLiteral("OEBPS/content.opf"));
    QStringList files;
    static const QRegularExpression itemref(QStringLiteral("<itemref idref=\"([^\"]+)\""));
    for (auto it = itemref.globalMatch(opf); it.hasNext();) {
        const QString id = it.next().captured(1);
        const QRegularExpression item(QStringLiteral("<item id=\"%1\" href=\"([^\"]+)\"").arg(id));
        files << QStringLiteral("OEBPS/") + item.match(opf).captured(1);
    }
    return files;
}

// How epubcheck is started here, or empty when it is not installed.
QStringList EpubcheckCommand()
{
    // A jar at the fixed path, run by a java found on PATH, comes first; then an epubcheck program
    // on PATH; with neither the test is skipped.
    const QString jar = QStringLiteral("/usr/share/java/epubcheck.jar");
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (QFile::exists(jar) && !java.isEmpty())
        return {java, QStringLiteral("-jar"), jar};
    const QString program = QStandardPaths::findExecutable(QStringLiteral("epubcheck"));
    return program.isEmpty() ? QStringList() : QStringList{program};
}

}  // namespace

class TestEpub : public QObject {
    Q_OBJECT

private slots:
    void epubcheckFindsNothing_data()
    {
        // Each row is a whole book that stresses another part of the converter: empty metadata,
        // empty elements, notes referred to twice or never, a picture over 5 MB, broken references
        // and ids, and a section too long for one document.
        QTest::addColumn<QByteArray>("book");
        QTest::newRow("every element kind") << Fb2Book(kRichBook);
        QTest::newRow("no cover, no notes") << SectionBook("<p>Просто текст.</p>");
        // Every author, title, language, date and id element is there but empty.
        QTest::newRow("no title, no author, no language, no id") << Fb2Book(
            "<description><title-info><genre>sf</genre><author><nickname/></author><book-title/><lang/></title-info>"
            "<document-info><author><nickname/></author><date/><id/><version>1</version></document-info></description>"
            "<body><section><p>Текст книги без заглавия.</p></section></body>");
        QTest::newRow("empty sections and titles") << Fb2Book(
            kDescription
            + "<body><title/><section/><section><title/></section><section><title><empty-line/></title><section/>"
              "</section><section><epigraph/><poem><stanza><v/></stanza></poem><p/><table><tr/></table></section></"
              "body>");
        // n1 is referred to twice, n2 only from inside another link and from n1's title, and n3,
        // inside an untitled group section of the notes, by nothing.
        QTest::newRow("a note referred to twice, one never") << Fb2Book(
            kDescription
            + "<body><section><p>Раз<a l:href=\"#n1\" type=\"note\">1</a>, два<a l:href=\"#n1\" "
              "type=\"note\">1</a>.</p>"
              "<p>Ссылка <a l:href=\"#n1\">на <a l:href=\"#n2\">вложенную</a></a>.</p></section></body>"
              "<body name=\"notes\"><section id=\"n1\"><title><p>1 <a l:href=\"#n2\">см.</a></p></title>"
              "<p>Сноска.</p></section><section id=\"n2\"><p>Никто не ссылается.</p></section>"
              "<section><title><p>Группа</p></title><section id=\"n3\"><p>Вложенная сноска.</p></section></section>"
              "</body>");
        QTest::newRow("a 5 MB picture") << Fb2Book(
            kDescription + "<body><section><image l:href=\"#big\"/></section></body><binary id=\"big\" "
            + "content-type=\"image/jpeg\">" + BigJpegBase64() + "</binary>");
        // The id "1 bad" is no XML name, x is used twice, one link is empty and one has no host,
        // and the images point at a missing binary, an outside address and junk data.
        QTest::newRow("broken references and odd ids") << Fb2Book(
            kDescription
            + "<body><section id=\"1 bad\"><p id=\"x\">Один</p><p id=\"x\">Два <a l:href=\"#1 bad\">назад</a>"
              "<a l:href=\"#x\">сюда</a> <a l:href=\"http://\">пусто</a> <a l:href=\"\">ничего</a></p>"
              "<image l:href=\"#missing\"/><image l:href=\"http://example.org/p.png\"/><image l:href=\"#junk\"/>"
              "<p>Символ&#xFFFD; и <a l:href=\"#id1\">ссылка</a></p><p id=\"id1\">Цель</p></section></body>"
              "<binary id=\"junk\" content-type=\"image/png\">QUJD</binary>");
        // Each of the two subsections carries 200 KB of paragraphs, and each links to the other
        // across the split.
        QTest::newRow("a long section split at its subsections") << Fb2Book(
            kDescription + "<body><section><title><p>Большая</p></title><p>Начало.</p><section id=\"a\"><title><p>А</p>"
            + "</title>" + LongText(200) + "<p><a l:href=\"#b\">к Б</a></p></section><section id=\"b\"><title><p>Б</p>"
            + "</title>" + LongText(200) + "<p><a l:href=\"#a\">к А</a></p></section></section></body>");
    }
    void epubcheckFindsNothing()
    {
        QFETCH(QByteArray, book);
        const QStringList command = EpubcheckCommand();
        if (command.isEmpty())
            QSKIP("epubcheck is not installed (scripts/setup installs it)");
        QTemporaryDir dir;
        const QString path = WriteFixture(dir, QStringLiteral("book.epub"), Convert(book));
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        // The book's path goes after any arguments, such as -jar and the jar path.
        check.start(command.first(), command.mid(1) << path);
        // Five minutes (300000 ms) leaves room for the large picture and the long sections;
        // running longer fails the row.
        QVERIFY(check.waitForFinished(300000));
        const QString report = QString::fromUtf8(check.readAll());
        // A clean exit is not enough: the report must also contain the phrase for a clean run, and
        // it is shown when either check fails.
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("No errors or warnings detected")), qPrintable(report));
    }

    void elementKinds_data()
    {
        // Each row gives FB2 content for one section and an XHTML fragment that c0001.xhtml must
        // contain verbatim, whitespace and line breaks included.
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("xhtml");
        QTest::newRow("p") << QByteArray("<p>Слово</p>") << "<p>Слово</p>";
        QTest::newRow("strong") << QByteArray("<p><strong>ж</strong></p>") << "<p><strong>ж</strong></p>";
        QTest::newRow("emphasis") << QByteArray("<p><emphasis>к</emphasis></p>") << "<p><em>к</em></p>";
        QTest::newRow("strikethrough") << QByteArray("<p><strikethrough>з</strikethrough></p>") << "<p><s>з</s></p>";
        QTest::newRow("sub") << QByteArray("<p>H<sub>2</sub>O</p>") << "<p>H<sub>2</sub>O</p>";
        QTest::newRow("sup") << QByteArray("<p>x<sup>2</sup></p>") << "<p>x<sup>2</sup></p>";
        QTest::newRow("code") << QByteArray("<p><code>a &lt; b</code></p>") << "<p><code>a &lt; b</code></p>";
        // A named style adds nothing to the XHTML: the text stays, the style element goes.
        QTest::newRow("style") << QByteArray("<p>до <style name=\"r\">в</style> после</p>") << "<p>до в после</p>";
        // Title paragraphs join into one heading, and the empty line becomes a second <br/>
        // between them; a top-level section's title is h2, a nested one's h3.
        QTest::newRow("title") << QByteArray("<title><p>Часть</p><empty-line/><p>первая</p></title><p>т</p>")
                               << "<h2 class=\"title\">Часть<br/><br/>первая</h2>";
        QTest::newRow("nested section") << QByteArray(
            "<section id=\"in\"><title><p>Вложенная</p></title><p>т</p></section>")
                                        << "<section id=\"in\">\n<h3 class=\"title\">Вложенная</h3>";
        QTest::newRow("subtitle") << QByteArray("<subtitle>* * *</subtitle>") << "<p class=\"subtitle\">* * *</p>";
        QTest::newRow("empty-line") << QByteArray("<p>а</p><empty-line/><p>б</p>")
                                    << "<p>а</p>\n<div class=\"empty-line\"></div>\n<p>б</p>";
        QTest::newRow("epigraph")
            << QByteArray("<epigraph><p>Э</p><text-author>А</text-author></epigraph><p>т</p>")
            << "<blockquote class=\"epigraph\">\n<p>Э</p>\n<p class=\"text-author\">А</p>\n</blockquote>";
        QTest::newRow("annotation") << QByteArray("<annotation><p>О</p></annotation><p>т</p>")
                                    << "<div class=\"annotation\">\n<p>О</p>\n</div>";
        QTest::newRow("cite") << QByteArray("<cite><p>Ц</p><text-author>А</text-author></cite>")
                              << "<blockquote class=\"cite\">\n<p>Ц</p>\n<p class=\"text-author\">А</p>\n</blockquote>";
        QTest::newRow("poem")
            << QByteArray("<poem><title><p>С</p></title><stanza><title><p>1</p></title><subtitle>п</subtitle>"
                          "<v>В1</v><v>В2</v></stanza><text-author>А</text-author><date>1829</date></poem>")
            << "<div class=\"poem\">\n<div class=\"poem-title\">С</div>\n<div class=\"stanza\">\n"
               "<div class=\"stanza-title\">1</div>\n<p class=\"subtitle\">п</p>\n<p class=\"v\">В1</p>\n"
               "<p class=\"v\">В2</p>\n</div>\n<p class=\"text-author\">А</p>\n<p class=\"date\">1829</p>\n</div>";
        // Only usable attributes survive: colspan 2 stays, rowspan x and the row's align are
        // dropped, and the cell's align and valign become CSS in a style attribute.
        QTest::newRow("table")
            << QByteArray("<table><tr align=\"left\"><th>А</th><td colspan=\"2\" rowspan=\"x\" align=\"center\" "
                          "valign=\"bottom\">Б</td></tr></table>")
            << "<table>\n<tr><th>А</th><td colspan=\"2\" style=\"text-align: center; vertical-align: "
               "bottom;\">Б</td></tr>\n</table>";
        // Pictures are renamed by number, so p.png becomes images/img1.png, and the alt text keeps
        // its escaped quotes.
        QTest::newRow("image") << QByteArray("<image l:href=\"#p.png\" alt=\"a &quot;b&quot;\"/>")
                               << "<div class=\"image\"><img src=\"images/img1.png\" alt=\"a &quot;b&quot;\"/></div>";
        QTest::newRow("inline image") << QByteArray("<p>до <image l:href=\"#p.png\"/> после</p>")
                                      << "<p>до <img src=\"images/img1.png\" alt=\"\"/> после</p>";
        // A picture that cannot be shown leaves an empty image div rather than a broken img.
        QTest::newRow("image of no binary")
            << QByteArray("<image l:href=\"#none.png\"/>") << "<div class=\"image\"></div>";
        QTest::newRow("image of a broken JPEG")
            << QByteArray("<image l:href=\"#broken.jpg\"/>") << "<div class=\"image\"></div>";
        // Internal links name the document that holds the target, even when it is the same one.
        QTest::newRow("internal link") << QByteArray("<p id=\"t\">Ц</p><p><a l:href=\"#t\">к цели</a></p>")
                                       << "<p><a href=\"c0001.xhtml#t\">к цели</a></p>";
        // The space in the address becomes %20 and the ampersand stays escaped.
        QTest::newRow("external link") << QByteArray(
            "<p><a l:href=\"https://example.org/a b?q=1&amp;r=2\">сайт</a></p>")
                                       << "<p><a href=\"https://example.org/a%20b?q=1&amp;r=2\">сайт</a></p>";
        // A script address, a target that does not exist and a link inside a link each become a
        // span that keeps the text.
        QTest::newRow("script link") << QByteArray("<p><a l:href=\"javascript:alert(1)\">нет</a></p>")
                                     << "<p><span>нет</span></p>";
        QTest::newRow("link to nowhere") << QByteArray("<p><a l:href=\"#nowhere\">нет</a></p>")
                                         << "<p><span>нет</span></p>";
        QTest::newRow("link in a link") << QByteArray("<p id=\"t\"><a l:href=\"#t\">а <a l:href=\"#t\">б</a></a></p>")
                                        << "<p id=\"t\"><a href=\"c0001.xhtml#t\">а <span>б</span></a></p>";
        // An id that is no XML name is replaced by a generated one, here id2, and links to it
        // follow the new name.
        QTest::newRow("id that is no name") << QByteArray("<p id=\"2 x\">Ц</p><p><a l:href=\"#2 x\">к цели</a></p>")
                                            << "<p id=\"id2\">Ц</p>\n<p><a href=\"c0001.xhtml#id2\">к цели</a></p>";
        // Double quotes in text come out as &quot;.
        QTest::newRow("markup in text") << QByteArray("<p>&lt;b&gt; &amp; \"q\"</p>")
                                        << "<p>&lt;b&gt; &amp; &quot;q&quot;</p>";
    }
    void elementKinds()
    {
        QFETCH(QByteArray, section);
        QFETCH(QString, xhtml);
        const QString doc = Entries(Convert(SectionBook(section))).Text(QStringLiteral("OEBPS/c0001.xhtml"));
        QVERIFY2(doc.contains(xhtml), qPrintable(doc));
    }

    void notesBecomeFootnotesWithABackLink()
    {
        // The second reference has no type="note" but points into the notes body; the comments
        // body holds a link to n2 in the notes body.
        const TEntries epub = Entries(Convert(Fb2Book(
            kDescription
            + "<body><section><p>Раз<a l:href=\"#n1\" type=\"note\">1</a>, два<a l:href=\"#n1\">[1]</a>.</p></section>"
              "</body><body name=\"notes\"><section id=\"n1\"><title><p>1</p></title><p>Сноска.</p></section>"
              "<section id=\"n2\"><p>Вторая.</p></section></body>"
              "<body name=\"comments\"><section id=\"c1\"><p>Комментарий<a "
              "l:href=\"#n2\">*</a>.</p></section></body>")));
        const QString text = epub.Text(QStringLiteral("OEBPS/c0001.xhtml"));
        // References are numbered ref1, ref2, ... in document order, the untyped one included, and
        // point into n0001.xhtml, which holds the notes body.
        QVERIFY2(text.contains(QStringLiteral("Раз<a epub:type=\"noteref\" class=\"noteref\" id=\"ref1\" "
                                              "href=\"n0001.xhtml#n1\">1</a>, два<a epub:type=\"noteref\" "
                                              "class=\"noteref\" id=\"ref2\" href=\"n0001.xhtml#n1\">[1]</a>")),
                 qPrintable(text));
        const QString notes = epub.Text(QStringLiteral("OEBPS/n0001.xhtml"));
        // The title leads back to the first reference; a note without a title gets a link of its own.
        QVERIFY2(notes.contains(QStringLiteral("<aside epub:type=\"footnote\" id=\"n1\" class=\"note\">\n<div "
                                               "class=\"note-title\"><a href=\"c0001.xhtml#ref1\">1</a></div>\n"
                                               "<p>Сноска.</p>\n</aside>")),
                 qPrintable(notes));
        // n2 has no title, so it ends with a back link to its one reference, ref3, which sits in
        // the comments document n0002.xhtml.
        QVERIFY2(notes.contains(QStringLiteral("<p>Вторая.</p>\n<p class=\"note-back\"><a href=\"n0002.xhtml#ref3\">")),
                 qPrintable(notes));
        QVERIFY2(epub.Text(QStringLiteral("OEBPS/n0002.xhtml"))
                     .contains(QStringLiteral("id=\"ref3\" href=\"n0001.xhtml#n2\"")),
                 qPrintable(epub.Text(QStringLiteral("OEBPS/n0002.xhtml"))));
    }

    // Every word of every body reaches the documents, in the same order.
    void noWordIsLost()
    {
        const QByteArray book = Fb2Book(kRichBook);
        // The FB2 text comes from every body element directly under the root, the notes body
        // included, in document order.
        XmlDocPtr dom = LoadBookDom(book, QStringLiteral("book.fb2"));
        QString bodies;
        for (const xmlNode *c = xmlDocGetRootElement(dom.get())->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && !std::strcmp(reinterpret_cast<const char *>(c->name), "body"))
                CollectText(c, bodies);
        const TEntries epub = Entries(EpubFromBook(dom.get(), kGenres));
        QString documents;
        // Spine order is reading order; the cover and title pages are skipped, so only the
        // documents made from the bodies are compared.
        for (const QString &file : SpineFiles(epub))
            if (!file.endsWith(QStringLiteral("cover.xhtml")) && !file.endsWith(QStringLiteral("title.xhtml")))
                documents += TextOf(epub.Data.value(file), "body") + QLatin1Char(' ');
        QCOMPARE(Words(documents), Words(bodies));
        QVERIFY(Words(bodies).contains(QStringLiteral("чиновнике")));  // the notes are compared too
    }

    void sameBookSameBytes()
    {
        // Converting twice must give identical bytes, so the output cannot depend on the current
        // time or on random values.
        const QByteArray first = Convert(Fb2Book(kRichBook));
        QCOMPARE(Convert(Fb2Book(kRichBook)), first);
    }

    void archiveStartsWithItsStoredMimetype()
    {
        const QByteArray epub = Convert(Fb2Book(kRichBook));
        // These are the fields of a ZIP local file header: the signature at offset 0, the
        // compression method at 8, the name and extra-field lengths at 26 and 28, and the name
        // from 30.
        QCOMPARE(epub.left(4), QByteArray("PK\x03\x04"));
        QCOMPARE(epub.mid(8, 2), QByteArray(2, '\0'));  // method: stored
        QCOMPARE(epub.mid(26, 4), QByteArray::fromHex("08000000"));  // name of 8 bytes, no extra field
        // With no compression and no extra field, the 8-byte name mimetype is followed at once by
        // the 20 bytes of its content, 28 bytes in all.
        QCOMPARE(epub.mid(30, 28), QByteArray("mimetypeapplication/epub+zip"));
        const TEntries entries = Entries(epub);
        QCOMPARE(entries.Names.first(), QStringLiteral("mimetype"));
        QVERIFY(entries.Names.contains(QStringLiteral("META-INF/container.xml")));
    }

    void metadata_data()
    {
        // Each row is a fragment that the package of the rich book must contain.
        QTest::addColumn<QString>("opf");
        // The braced GUID of the FB2 id becomes a lowercase urn:uuid identifier.
        QTest::newRow("identifier")
            << "<dc:identifier id=\"uid\">urn:uuid:0f3e2a6c-1b2d-4c5e-8f90-a1b2c3d4e5f6</dc:identifier>";
        QTest::newRow("title") << "<dc:title>Весёлые &amp; рассказы</dc:title>";
        QTest::newRow("language") << "<dc:language>ru</dc:language>";
        // The display name puts the given names first, while file-as puts the last name first,
        // after which come a comma and the given names.
        QTest::newRow("author") << "<dc:creator id=\"author1\">Антон Павлович Чехов</dc:creator>\n"
                                   "<meta refines=\"#author1\" property=\"role\" scheme=\"marc:relators\">aut</meta>\n"
                                   "<meta refines=\"#author1\" property=\"file-as\">Чехов, Антон Павлович</meta>";
        QTest::newRow("author by nickname") << "<dc:creator id=\"author2\">Соавтор</dc:creator>";
        QTest::newRow("translator")
            << "<dc:contributor id=\"translator1\">Пётр Иванов</dc:contributor>\n"
               "<meta refines=\"#translator1\" property=\"role\" scheme=\"marc:relators\">trl</meta>\n"
               "<meta refines=\"#translator1\" property=\"file-as\">Иванов, Пётр</meta>";
        QTest::newRow("publisher") << "<dc:publisher>Азбука</dc:publisher>";
        QTest::newRow("year") << "<dc:date>2005</dc:date>";
        QTest::newRow("isbn") << "<dc:identifier id=\"isbn\">978-5-00</dc:identifier>";
        QTest::newRow("annotation") << "<dc:description>Сборник смешных историй.</dc:description>";
        QTest::newRow("genre by its Russian name") << "<dc:subject>Юмористическая фантастика</dc:subject>";
        QTest::newRow("unknown genre by its code") << "<dc:subject>no_such_code</dc:subject>";
        QTest::newRow("series") << "<meta property=\"belongs-to-collection\" id=\"series1\">Избранное</meta>\n"
                                   "<meta refines=\"#series1\" property=\"collection-type\">series</meta>\n"
                                   "<meta refines=\"#series1\" property=\"group-position\">3</meta>";
        // Taken from the date value of document-info, at midnight UTC, so the package does not
        // change from run to run.
        QTest::newRow("modified: the document's date")
            << "<meta property=\"dcterms:modified\">2024-05-06T00:00:00Z</meta>";
        // Pictures are numbered in binary order: cover.jpg is img1, pic.png img2 and lying.png
        // img3, so the junk binary would have been img4.
        QTest::newRow("cover") << "<item id=\"img1\" href=\"images/img1.jpg\" media-type=\"image/jpeg\" "
                                  "properties=\"cover-image\"/>";
        QTest::newRow("picture typed by its bytes")
            << "<item id=\"img3\" href=\"images/img3.jpg\" media-type=\"image/jpeg\"/>";
        // The cover page comes first in the spine, then the title page.
        QTest::newRow("cover page first")
            << "<spine toc=\"ncx\">\n<itemref idref=\"cover\"/>\n<itemref idref=\"title\"/>";
    }
    void metadata()
    {
        QFETCH(QString, opf);
        const QString package = Entries(Convert(Fb2Book(kRichBook))).Text(QStringLiteral("OEBPS/content.opf"));
        QVERIFY2(package.contains(opf), qPrintable(package));
        // The junk binary holds no picture, so img4 must not appear anywhere in the package.
        QVERIFY2(!package.contains(QStringLiteral("img4")), "a binary that is no picture is left out");
    }

    void navigationFollowsTheSections()
    {
        const TEntries epub = Entries(Convert(Fb2Book(kRichBook)));
        const QString nav = epub.Text(QStringLiteral("OEBPS/nav.xhtml"));
        // The chapters start at c0002.xhtml, and markup in titles is dropped. The untitled
        // subsection of the second chapter gets no entry; its titled child is listed beside the
        // first subsection under a generated id, and the notes body follows the chapters at the
        // top level.
        QVERIFY2(nav.contains(QStringLiteral("<ol>\n<li><a href=\"c0002.xhtml#s1\">Глава первая</a></li>\n"
                                             "<li><a href=\"c0003.xhtml#s2\">Глава вторая</a>\n<ol>\n"
                                             "<li><a href=\"c0003.xhtml#s2.1\">Часть одна</a></li>\n"
                                             "<li><a href=\"c0003.xhtml#id")),
                 qPrintable(nav));
        QVERIFY2(nav.contains(QStringLiteral("\">Вложенная</a></li>\n</ol>\n</li>\n<li><a href=\"n0001.xhtml#")),
                 qPrintable(nav));
        const QString ncx = epub.Text(QStringLiteral("OEBPS/toc.ncx"));
        QVERIFY2(ncx.contains(QStringLiteral("<meta name=\"dtb:uid\" content=\"urn:uuid:0f3e2a6c-")), qPrintable(ncx));
        // The NCX numbers its points in one play order, and the second chapter's point holds its
        // subsection's point nested inside it.
        QVERIFY2(ncx.contains(QStringLiteral("<navPoint id=\"nav2\" playOrder=\"2\"><navLabel><text>Глава вторая</text>"
                                             "</navLabel><content src=\"c0003.xhtml#s2\"/>\n<navPoint id=\"nav3\"")),
                 qPrintable(ncx));
    }

    void aLongSectionIsSplitAtItsSubsections()
    {
        // Each subsection carries 200 KB, too much for one document, so the big section is split:
        // its title alone in c0001, each subsection in a document of its own, and the small
        // section after it in c0004.
        const TEntries epub = Entries(Convert(Fb2Book(
            kDescription + "<body><section><title><p>Большая</p></title><section id=\"a\"><title><p>А</p></title>"
            + LongText(200) + "</section><section id=\"b\"><title><p>Б</p></title>" + LongText(200)
            + "<p><a l:href=\"#a\">к А</a></p></section></section><section><p>Малая</p></section></body>")));
        QVERIFY2(epub.Text(QStringLiteral("OEBPS/c0001.xhtml")).contains(QStringLiteral("Большая")), "");
        QVERIFY(!epub.Text(QStringLiteral("OEBPS/c0001.xhtml")).contains(QStringLiteral("Абзац")));
        QVERIFY(epub.Text(QStringLiteral("OEBPS/c0002.xhtml")).contains(QStringLiteral("<h3 class=\"title\">А</h3>")));
        // The link from b to a crosses documents, so it names c0002.xhtml.
        QVERIFY(epub.Text(QStringLiteral("OEBPS/c0003.xhtml"))
                    .contains(QStringLiteral("<a href=\"c0002.xhtml#a\">к А</a>")));
        QVERIFY(epub.Text(QStringLiteral("OEBPS/c0004.xhtml")).contains(QStringLiteral("Малая")));
    }
};

QTEST_GUILESS_MAIN(TestEpub)
#include "test_epub.moc"
