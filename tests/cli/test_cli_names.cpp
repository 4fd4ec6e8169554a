/*
 * Checks the names verb, which prints each book's path, the file name it would get and the folder
 * it would go in, separated by tabs. Each test writes its own settings file through Config, whose
 * text starts with an [AUTO] section, so the verb's choices can be switched one key at a time. The
 * same book is run under several settings and the output is compared whole. Failures go to
 * standard error and make the status 1, while the other books still print.
 */
#include "BookFixtures.h"
#include "CliRunner.h"

#include <QtTest>

class TestCliNames : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_tolstoy, m_bad;

    QString Config(const QByteArray &autoSection)
    {
        // The static counter gives each settings file a new name (config1.ini, config2.ini, ...)
        // that keeps rising across all calls, so no data row overwrites a file written earlier.
        static int n = 0;
        return WriteFixture(m_dir, QStringLiteral("config%1.ini").arg(++n), "[AUTO]\n" + autoSection);
    }

private slots:
    void initTestCase()
    {
        // The book of the worked example.
        m_tolstoy = WriteFixture(
            m_dir, QStringLiteral("book.fb2"),
            Fb2BookWithDescription(
                "<title-info><genre>prose_classic</genre><author><first-name>Лев</first-name>"
                "<middle-name>Николаевич</middle-name><last-name>Толстой</last-name></author>"
                "<book-title>Война и мир</book-title><lang>ru</lang></title-info>"
                "<publish-info><publisher>Эксмо</publisher><city>Москва</city><year>2010</year></publish-info>"));
        m_bad = WriteFixture(m_dir, QStringLiteral("bad.fb2"), "<FictionBook>\n<description></FictionBook>");
    }

    void workedExample_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // The folder uses a backslash separator: first the initial of the last name, then last and
        // first name; the book's middle name shows in neither part.
        QTest::newRow("defaults") << QByteArray() << "Толстой Лев - Война и мир.fb2"
                                  << "Т\\Толстой Лев";
        QTest::newRow("folder transliterated") << QByteArray("TranslitDir=1\n") << "Толстой Лев - Война и мир.fb2"
                                               << "T\\Tolstoj Lev";
        // The SortPattern words mean genre and alphabet; by default the genre code prose_classic
        // prints as its full Russian name, and GenreFull=0 in the next row keeps the code.
        QTest::newRow("genre and letter")
            << QByteArray("SortPattern=Жанр\\Алфавит\n") << "Толстой Лев - Война и мир.fb2"
            << "Классическая проза\\Т";
        QTest::newRow("genre code") << QByteArray("SortPattern=Жанр\\Алфавит\nGenreFull=0\n")
                                    << "Толстой Лев - Война и мир.fb2"
                                    << "prose_classic\\Т";
        QTest::newRow("name transliterated") << QByteArray("TranslitName=1\n") << "Tolstoj Lev - Vojna i mir.fb2"
                                             << "Т\\Толстой Лев";
    }

    void workedExample()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        const CliResult r = RunCli({QStringLiteral("names"), QStringLiteral("--config"), Config(settings), m_tolstoy});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, m_tolstoy + u'\t' + name + u'\t' + folder + u'\n');
        QCOMPARE(r.status, 0);
    }

    // A settings file without settings names by the defaults (a missing one is an error).
    void emptyConfigMeansDefaults()
    {
        const QString config = m_dir.filePath(QStringLiteral("empty.ini"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const CliResult r = RunCli({QStringLiteral("names"), QStringLiteral("--config"), config, m_tolstoy});
        QCOMPARE(r.out, m_tolstoy + QStringLiteral("\tТолстой Лев - Война и мир.fb2\tТ\\Толстой Лев\n"));
        QCOMPARE(r.status, 0);
    }

    void pathsAsGivenAndFailuresReported()
    {
        // A path relative to the working folder must come back exactly as given, not made
        // absolute.
        const QString relative = QDir(QDir::currentPath()).relativeFilePath(m_tolstoy);
        const CliResult r = RunCli({QStringLiteral("names"), QStringLiteral("--config"), Config(QByteArray()), m_bad,
                                    relative, m_dir.filePath(QStringLiteral("missing.fb2"))});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, relative + QStringLiteral("\tТолстой Лев - Война и мир.fb2\tТ\\Толстой Лев\n"));
        QVERIFY2(r.err.startsWith(QStringLiteral("orvane-cli names: ") + m_bad + QStringLiteral(": ")),
                 qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("\nLine: 2\n<description></FictionBook>\n")));
        // A missing file gets its own "file not found" message rather than a parse error, and it
        // comes last because paths are handled in order.
        QVERIFY(r.err.endsWith(QStringLiteral("orvane-cli names: Файл \"")
                               + m_dir.filePath(QStringLiteral("missing.fb2")) + QStringLiteral("\" не найден\n")));
    }
};

QTEST_GUILESS_MAIN(TestCliNames)
#include "test_cli_names.moc"
