// Small books written the way real ones are: each is judged as the published FictionBook schema
// judges it, with a short reason when it fails; the words of its text survive every conversion
// and the description page, whatever markup stands between them; its author's folder letter is
// a whole character.

#include "BookFixtures.h"
#include "book/ExtractBookInfo.h"
#include "config/AppSettings.h"
#include "convert/BookConversion.h"
#include "fb2/fictionbook_21.h"
#include "globals/CodePage.h"
#include "info/BookInfo.h"
#include "names/TargetNames.h"
#include "validate/ValidBook.h"
#include "validate/ValidateBook.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <cctype>

namespace {

const QString kUtils = QStringLiteral(ORVANE_BIN_DIR "/utils/");

struct TParts {
    QByteArray genre = "prose_contemporary";
    QByteArray lastName = "Чехов";
    QByteArray annotation = "<p>Сборник рассказов.</p>";
    QByteArray body = "<p>Текст главы.</p>";
};

QByteArray Book(const TParts &parts)
{
    return Fb2Book("<description><title-info><genre>" + parts.genre + "</genre><author><first-name>Антон</first-name>"
                   + "<last-name>" + parts.lastName + "</last-name></author><book-title>Рассказы</book-title>"
                   + "<annotation>" + parts.annotation + "</annotation><lang>ru</lang></title-info>"
                   + "<document-info><author><nickname>maker</nickname></author><date>2024</date><id>b1</id>"
                   + "<version>1.0</version></document-info></description>\n<body><section>\n" + parts.body
                   + "\n</section></body>");
}

// The words of a text: what white space separates, without the signs a format puts between
// words (a table's " | ", a no-break space standing for an empty line).
QStringList Words(const QString &text)
{
    QStringList words;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            words << word;
    return words;
}

// The words of an element of the book as a reader sees them: inline markup joins, every other
// element boundary separates.
QStringList BookWords(const QByteArray &book, const QString &element)
{
    static const QStringList inlineNames{"strong", "emphasis", "style", "a", "strikethrough", "sub", "sup", "code"};
    QXmlStreamReader xml(book);
    QString text;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (depth || xml.name() == element)
                ++depth;
            if (!inlineNames.contains(xml.name()))
                text += u' ';
        } else if (xml.isEndElement()) {
            if (depth)
                --depth;
            if (!inlineNames.contains(xml.name()))
                text += u' ';
        } else if (depth && xml.isCharacters()) {
            text += xml.text();
        }
    }
    return Words(text);
}

// The words of an HTML page: inline tags join, the others separate.
QStringList HtmlWords(const QByteArray &html)
{
    QString text = QString::fromUtf8(html);
    text.remove(QRegularExpression(QStringLiteral("<(style|title)\\b[^>]*>.*?</\\1>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(QStringLiteral("</?(a|strong|em|b|i|sup|sub|span|del|s|code)\\b[^>]*>")));
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return Words(text);
}

// The words of an RTF document: control words dropped (those that end a paragraph or cell
// separate), escapes decoded, braces and raw line breaks ignored.
QStringList RtfWords(const QByteArray &rtf)
{
    QString text;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            text += DecodeCodePage(rtf.mid(i, 1), TCodePage::Ansi1251);
            continue;
        }
        const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (next == '\'') {
            text += DecodeCodePage(QByteArray::fromHex(rtf.mid(i + 2, 2)), TCodePage::Ansi1251);
            i += 3;
        } else if (!std::isalpha(static_cast<unsigned char>(next))) {
            text += QChar::fromLatin1(next);
            ++i;
        } else {
            qsizetype end = i + 1;
            while (end < rtf.size() && (std::isalnum(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-'))
                ++end;
            const QByteArray word = rtf.mid(i + 1, end - i - 1);
            if (word == "par" || word == "cell" || word == "row" || word == "page" || word == "line")
                text += u' ';
            i = end < rtf.size() && rtf[end] == ' ' ? end : end - 1;  // the delimiting blank is the word's
        }
    }
    return Words(text);
}

bool HoldsInOrder(const QStringList &words, const QStringList &part)
{
    for (qsizetype at = 0; at + part.size() <= words.size(); ++at)
        if (words.mid(at, part.size()) == part)
            return true;
    return false;
}

}  // namespace

class TestBooksAsWritten : public QObject {
    Q_OBJECT
    FixtureFolder m_books;

private slots:
    void books_data()
    {
        QTest::addColumn<QByteArray>("book");
        QTest::addColumn<QString>("reason");  // the validator's reason; empty for a valid book
        QTest::addColumn<QString>("letter");  // the folder of "Алфавит"

        const auto row = [](const char *name, const TParts &parts, const QString &reason = {},
                            const QString &letter = QStringLiteral("Ч")) {
            QTest::newRow(name) << Book(parts) << reason << letter;
        };
        TParts parts;

        // Genre codes of the published list that the list of genres.list once lacked.
        for (const char *genre : {"city_fantasy", "foreign_sf", "psy_generic", "essays", "sketch", "narrative"}) {
            parts = {};
            parts.genre = genre;
            row(genre, parts);
        }
        // An unknown or empty genre: the reason names the value, not the 700 codes there are.
        parts = {};
        parts.genre = "no_such_genre";
        row("unknown genre", parts,
            QStringLiteral("Элемент 'genre': значение 'no_such_genre' не входит в список допустимых."));
        parts.genre = "";
        row("empty genre", parts, QStringLiteral("Элемент 'genre': значение '' не входит в список допустимых."));

        // XLink's type is "simple" or absent.
        parts = {};
        parts.body = "<p>См. <a l:href=\"#s1\" l:type=\"simple\">главу</a>.</p>";
        row("link of type simple", parts);
        parts.body = "<p>См. <a l:href=\"#s1\">главу</a>.</p>";
        row("link without a type", parts);
        parts.body = "<p>См. <a l:href=\"#s1\" l:type=\"extended\">главу</a>.</p>";
        row("link of another type", parts,
            QStringLiteral("Элемент 'a', атрибут 'type': значение 'extended' не совпадает с обязательным 'simple'."));

        // Blanks between words at the edges of inline markup.
        parts = {};
        parts.body = "<p>работал с <emphasis>нечеловеческим </emphasis>мастерством</p>";
        row("blank at the end of markup", parts);
        parts.body = "<p>работал с<emphasis> нечеловеческим</emphasis> мастерством</p>";
        row("blank at the start of markup", parts);
        parts.body = "<p><strong>силой</strong> <emphasis>духа</emphasis> и <a l:href=\"#s1\">волей</a> "
                     "<sup>2</sup></p>";
        row("blank alone between markup", parts);
        parts.body = "<p>раз<strong> </strong>два<emphasis> </emphasis> <style name=\"x\"> </style>три</p>";
        row("blanks in markup and around it", parts);
        parts.body = "<subtitle><strong>Часть</strong> <emphasis>первая</emphasis></subtitle>\n"
                     "<poem><stanza><v><emphasis>Мороз</emphasis> <strong>и</strong> солнце</v></stanza>"
                     "<text-author><emphasis>А.</emphasis> <strong>Пушкин</strong></text-author></poem>\n"
                     "<table><tr><td><strong>левая</strong> <emphasis>ячейка</emphasis></td>"
                     "<th><sub>правая</sub> <code>ячейка</code></th></tr></table>";
        row("subtitle, verse, author of a poem, cells", parts);
        parts = {};
        parts.annotation = "<p><strong>силой</strong> <emphasis>духа</emphasis></p>\n  <p>и <emphasis>воли </emphasis>"
                           "тоже</p>";
        row("annotation", parts);
        parts.body = "<p>Первый</p>\n   \n<p>второй</p><empty-line/><p>  третий  </p>";
        row("blank text between paragraphs", parts);

        // The folder letter is the author's whole first character.
        parts = {};
        parts.lastName = "𠮷田";
        row("letter outside the basic plane", parts, {}, QStringLiteral("𠮷"));
        parts.lastName = "И\u0306ванов";
        row("letter with a combining accent", parts, {}, QStringLiteral("И\u0306"));
    }

    void books()
    {
        QFETCH(QByteArray, book);
        QFETCH(QString, reason);
        QFETCH(QString, letter);
        const QString path = m_books.Write(book);

        QString errorText;
        const bool valid = ValidateBook(path, errorText, kUtils);
        if (!reason.isEmpty()) {
            QVERIFY(!valid);
            const QStringList lines = errorText.split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines[3], reason);
            return;
        }
        QVERIFY2(valid, qPrintable(errorText));

        TAppSettings letterOnly = DefaultAppSettings();
        letterOnly.SortPattern = QStringLiteral("Алфавит");
        // As the run converts a book (validated tree) and as the command line does (loaded book).
        const QStringList body = BookWords(book, QStringLiteral("body"));
        QVERIFY(!body.isEmpty());
        for (const bool runsTree : {true, false}) {
            QString loadError;
            const IXMLFictionBook doc =
                runsTree ? BookFromDom(LoadValidBookDom(path, kUtils, loadError)) : OpenBookDocument(path);
            for (int type : {0, 1, 2}) {
                TBookConversion conversion;
                conversion.PrepareConversion(type, kUtils);
                const QByteArray bytes = conversion.ConvertedData(doc);
                const QStringList words = type == 0 ? Words(QString::fromUtf8(bytes))
                    : type == 1                     ? HtmlWords(bytes)
                                                    : RtfWords(bytes);
                QVERIFY2(HoldsInOrder(words, body),
                         qPrintable(QStringLiteral("type %1: %2\n--- in ---\n%3")
                                        .arg(type)
                                        .arg(body.join(u' '), words.join(u' '))));
            }
            QCOMPARE(BookSort(BookRecord(doc), letterOnly), letter);
        }

        QTemporaryDir temp;
        QString link;
        TBookInfo info;
        BookInfo(path, link, info, temp.path() + QLatin1Char('/'), kUtils);
        QFile page(link);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QStringList annotation = BookWords(book, QStringLiteral("annotation"));
        const QStringList words = HtmlWords(page.readAll());
        QVERIFY2(HoldsInOrder(words, annotation),
                 qPrintable(annotation.join(u' ') + QStringLiteral("\n--- in ---\n") + words.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestBooksAsWritten)
#include "test_books_as_written.moc"
