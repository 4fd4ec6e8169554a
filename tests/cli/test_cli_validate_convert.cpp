/*
 * Runs the validate and convert verbs of orvane-cli on three fixtures written once: a complete
 * book, one whose title-info is empty, and one that is not well-formed XML. The tests check that
 * verdicts go to standard output and reasons to standard error, one line per book, in the order
 * the paths were given. The status is 1 when some book failed and 2 when the schema is missing or
 * an option is wrong. Each conversion is checked only by the first bytes of the file written for
 * each format.
 */
#include "BookFixtures.h"
#include "CliRunner.h"

#include <QFile>
#include <QtTest>

class TestCliValidateConvert : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Full paths returned by WriteFixture inside m_dir; the tests use them as arguments and expect
    // them echoed back verbatim.
    QString m_good, m_invalid, m_broken;

private slots:
    void initTestCase()
    {
        // The file is named after the author, and the converted files keep that stem, so it
        // becomes Чехов.txt, Чехов.html and so on.
        m_good = WriteFixture(
            m_dir, QStringLiteral("Чехов.fb2"),
            Fb2Book(
                "<description><title-info><genre>prose_classic</genre><author><first-name>Антон</first-name>"
                "<last-name>Чехов</last-name></author><book-title>Рассказы</book-title><lang>ru</lang></title-info>"
                "<document-info><author><nickname>x</nickname></author><date>2024</date><id>1</id><version>1</version>"
                "</document-info></description><body><section><p>Текст.</p></section></body>"));
        m_invalid = WriteFixture(m_dir, QStringLiteral("invalid.fb2"), Fb2BookWithDescription("<title-info/>"));
        // The description element is never closed, so the XML cannot be parsed.
        m_broken = WriteFixture(m_dir, QStringLiteral("broken.fb2"), "<FictionBook>\n<description></FictionBook>");
    }

    void validateReportsEachBook()
    {
        CliResult r = RunCli({QStringLiteral("validate"), m_good});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, "OK " + m_good + "\n");

        // The verdicts on standard output, the reasons on standard error: one line a book.
        r = RunCli({QStringLiteral("validate"), m_invalid, m_good, m_broken});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, "OK " + m_good + "\n");
        // Two lines that both end in "\n" split into three parts, the last one empty; that is why
        // three parts means exactly two lines.
        const QStringList lines = r.err.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QStringLiteral("orvane-cli validate: ") + m_invalid + QStringLiteral(": "))
                     && lines[0].contains(QStringLiteral("title-info"))
                     && lines[0].contains(QStringLiteral(" (строка 3, символ ")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("orvane-cli validate: ") + m_broken + QStringLiteral(": ")),
                 qPrintable(lines[1]));
        QCOMPARE(lines[2], QString());
        // Standard error uses bare "\n" line ends, even though the text format itself writes CRLF.
        QVERIFY(!r.err.contains(u'\r'));
    }

    void validateWithoutSchemaIsAnError()
    {
        // A copy of the program without its utils folder beside it.
        QTemporaryDir bare;
        const QString program = bare.filePath(QStringLiteral("orvane-cli"));
        // The program is copied into a fresh empty folder, so the copy finds no schema beside it.
        QVERIFY(QFile::copy(QStringLiteral(ORVANE_BIN_DIR "/orvane-cli"), program));
        const CliResult r = RunCli({QStringLiteral("validate"), m_good}, program);
        QCOMPARE(r.status, 2);
        // The missing schema is named on standard error, and nothing at all goes to standard
        // output.
        QVERIFY2(r.err.contains(QStringLiteral("FictionBook.xsd")), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void convertWritesEachBookIntoTheFolder_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start");
        // The text output starts with these bytes, then the author's first and last name and a
        // CRLF.
        QTest::newRow("txt") << QStringLiteral("txt") << QStringLiteral("Чехов.txt")
                             << QByteArray("\xEF\xBB\xBF"
                                           "Антон Чехов\r\n");
        QTest::newRow("html") << QStringLiteral("html") << QStringLiteral("Чехов.html")
                              << QByteArray("\xEF\xBB\xBF<!DOCTYPE html");
        QTest::newRow("rtf") << QStringLiteral("rtf") << QStringLiteral("Чехов.rtf") << QByteArray("{\\rtf1\\ansi");
        // An EPUB starts with its mimetype entry, stored (flags 0, method 0).
        QTest::newRow("epub") << QStringLiteral("epub") << QStringLiteral("Чехов.epub")
                              << QByteArray::fromHex("504b0304140000000000");
    }
    void convertWritesEachBookIntoTheFolder()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        // Each format writes into its own folder, so the rows cannot see each other's files.
        const QString out = m_dir.filePath(QStringLiteral("out-") + format);
        const CliResult r = RunCli({QStringLiteral("convert"), QStringLiteral("--to"), format, QStringLiteral("--out"),
                                    out, m_broken, m_good});
        QCOMPARE(r.status, 1);  // the broken book failed, the other was converted
        QVERIFY2(r.err.startsWith(QStringLiteral("orvane-cli convert: ") + m_broken + QStringLiteral(": ")),
                 qPrintable(r.err));
        // The output path is the --out folder joined with the book's stem and the format's
        // extension.
        QCOMPARE(r.out, "OK " + m_good + " -> " + out + "/" + file + "\n");
        QFile f(out + "/" + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().startsWith(start), qPrintable(file));
    }

    void convertNeedsAFormatAndAFolder()
    {
        // An unsupported target format and a missing --out folder are both usage errors, status 2.
        QCOMPARE(RunCli({QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("pdf"),
                         QStringLiteral("--out"), m_dir.path(), m_good})
                     .status,
                 2);
        QCOMPARE(RunCli({QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("txt"), m_good}).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliValidateConvert)
#include "test_cli_validate_convert.moc"
