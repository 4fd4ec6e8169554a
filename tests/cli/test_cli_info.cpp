/*
 * Runs the command-line program's info verb as a child process against three FB2 fixtures that
 * initTestCase writes once into a temporary folder: a full book, one whose XML breaks on its
 * second line, and one with an empty root. initTestCase must run first, because every test reads
 * the fixture paths it stores. The tests check the order and names of the printed fields. They
 * also check that failing books go to standard error while later books still print, the exit
 * status of each usage error, and how a named settings file is handled.
 */
#include "BookFixtures.h"
#include "CliRunner.h"

#include <QtTest>

class TestCliInfo : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_good, m_bad, m_foreign;

private slots:
    void initTestCase()
    {
        m_good = WriteFixture(m_dir, QStringLiteral("Толстой.fb2"),
                              Fb2BookWithDescription("<title-info><genre>prose_classic</genre><author><first-name>Лев</"
                                                     "first-name><last-name>Толстой</last-name></author>"
                                                     "<book-title>Война и мир</book-title><lang>ru</lang><sequence "
                                                     "name=\"Эпопеи\" number=\"3\"/></title-info>"
                                                     "<publish-info><year>2005</year></publish-info>"));
        m_bad = WriteFixture(m_dir, QStringLiteral("bad.fb2"), "<FictionBook>\n<description></FictionBook>");
        m_foreign = WriteFixture(m_dir, QStringLiteral("foreign.fb2"), "<FictionBook/>");
    }

    void printsTheRecordInFieldOrder()
    {
        const CliResult r = RunCli({QStringLiteral("info"), m_good});
        QCOMPARE(r.status, 0);
        // The record opens with the path itself, and fields absent from the description (middle
        // name, publisher, city) still print with an empty value, so the count and order of lines
        // stay fixed.
        QCOMPARE(r.out,
                 m_good
                     + QStringLiteral("\nLastName: Толстой\nFirstName: Лев\nMiddleName: \nTitle: Война и мир\n"
                                      "Sequence: Эпопеи\nSeqNum: 3\nLang: ru\nPublisher: \nGenre: prose_classic\n"
                                      "City: \nYear: 2005\n"));
    }

    void reportsEachFailureAndGoesOn()
    {
        const CliResult r = RunCli({QStringLiteral("info"), m_bad, m_foreign, m_good});
        // Any failed book makes the status 1, even though the last book printed its record.
        QCOMPARE(r.status, 1);
        // Standard output holds the records of the books read, standard error the failures.
        QVERIFY2(r.out.startsWith(m_good + QStringLiteral("\nLastName: Толстой\n")), qPrintable(r.out));
        QVERIFY(!r.out.contains(m_bad) && !r.out.contains(m_foreign));
        QVERIFY2(r.err.startsWith(QStringLiteral("orvane-cli info: ") + m_bad + QStringLiteral(": ")),
                 qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("\nLine: 2\n<description></FictionBook>\n")));
        QVERIFY(!r.err.contains(u'\r'));
        // The empty root is refused with its own message, and it comes last in standard error
        // because books are handled in the order given.
        QVERIFY(r.err.endsWith(QStringLiteral("orvane-cli info: ") + m_foreign
                               + QStringLiteral(": Interface not supported\n")));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("help") << QStringList{QStringLiteral("info"), QStringLiteral("--help")} << 0;
        QTest::newRow("no book") << QStringList{QStringLiteral("info")} << 2;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("info"), QStringLiteral("--frobnicate"),
                                                       QStringLiteral("x.fb2")}
                                        << 2;
        QTest::newRow("config without file") << QStringList{QStringLiteral("info"), QStringLiteral("--config")} << 2;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const CliResult r = RunCli(args);
        QCOMPARE(r.status, status);
        // Help goes to standard output with status 0, while each usage error prints the same usage
        // line to standard error with status 2.
        QVERIFY((status == 0 ? r.out : r.err).contains(QLatin1String("Usage: orvane-cli info [options] PATH...")));
    }

    void acceptsAConfigFile()
    {
        const QString config = m_dir.filePath(QStringLiteral("empty.ini"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const CliResult r = RunCli({QStringLiteral("info"), QStringLiteral("--config"), config, m_good});
        QCOMPARE(r.status, 0);
    }

    // A settings file named but missing is an error: its defaults would send books elsewhere.
    void missingConfigFileIsAnError()
    {
        const QString config = m_dir.filePath(QStringLiteral("none.ini"));
        const CliResult r = RunCli({QStringLiteral("info"), QStringLiteral("--config"), config, m_good});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(config), qPrintable(r.err));
        // Besides failing, the run must not create the missing settings file.
        QVERIFY(!QFileInfo::exists(config));
    }
};

QTEST_GUILESS_MAIN(TestCliInfo)
#include "test_cli_info.moc"
