// orvane-cli dups: the groups of a folder tree, each with its newest row first.

#include "BookFixtures.h"
#include "CliRunner.h"
#include "zip/BookArchive.h"

#include <QtTest>

namespace {

// Every book made here shares the id "ID<tab>1", the author and the title, so they all fall into
// one group; only the version and the paragraph text differ.
QByteArray Book(const QByteArray &version, const QByteArray &text)
{
    return Fb2BookWithDescription("<title-info><genre>prose</genre><author><last-name>Толстой</last-name></author>"
                                  "<book-title>Война и мир</book-title><lang>ru</lang></title-info>"
                                  "<document-info><author><nickname>n</nickname></author><date>2010</date>"
                                  "<id>ID\t1</id><version>"
                                  + version + "</version></document-info>")
        .replace("<p>x</p>", "<p>" + text + "</p>");
}

}  // namespace

class TestCliDups : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_root;

private slots:
    void initTestCase()
    {
        m_root = m_dir.path() + QStringLiteral("/lib/");
        QVERIFY(QDir().mkpath(m_root + "sub"));
        QVERIFY(QDir().mkpath(m_root + "pack"));
        WriteFixture(m_dir, "lib/old.fb2", Book("1.9", "a"));
        // other.fb2 has no id of this group, so it never appears in the output.
        WriteFixture(m_dir, "lib/other.fb2",
                     Fb2BookWithDescription("<title-info><book-title>Одна</book-title>"
                                            "</title-info>"));
        WriteFixture(m_dir, "lib/sub/new.fb2", Book("1.10", "b"));
        // The archive entry is packed under an inner path with a space and Cyrillic letters. The
        // loose file is then removed, so only the zipped copy is found.
        const QString copy = WriteFixture(m_dir, "lib/pack/new.fb2", Book("1.10", "b"));
        QCOMPARE(PackBookAs(m_root + "pack/new.zip", copy, "в папке/new.fb2"), 0);
        QVERIFY(QFile::remove(copy));
    }

    void groupsOfATree()
    {
        const CliResult r = RunCli({"dups", "--recursive", m_root});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // The newest first, then the others in list order.
        const QString lines[] = {
            "1\tnewest\t" + m_root + "pack/new.zip#в папке/new.fb2\tID\\t1\t1.10\n",
            "1\tolder\t" + m_root + "old.fb2\tID\\t1\t1.9\n",
            "1\tcopy\t" + m_root + "sub/new.fb2\tID\\t1\t1.10\n",
        };
        QCOMPARE(r.out, lines[0] + lines[1] + lines[2]);
    }

    void aFolderAloneGivesItsOwnBooks()
    {
        // Without --recursive the folder gives only its top-level books, and the file named beside
        // it joins them; sub/new.fb2 is then the newest.
        const CliResult r = RunCli({"dups", m_root, m_root + "sub/new.fb2"});
        QCOMPARE(r.status, 0);
        const QString lines[] = {
            "1\tnewest\t" + m_root + "sub/new.fb2\tID\\t1\t1.10\n",
            "1\tolder\t" + m_root + "old.fb2\tID\\t1\t1.9\n",
        };
        QCOMPARE(r.out, lines[0] + lines[1]);
    }

    // run --skip-present: the book the output folder holds stays, the newer version goes.
    void runLeavesWhatTheOutputHolds()
    {
        QTemporaryDir d;
        const QString end = d.path() + "/end/", src = d.path() + "/src/";
        QVERIFY(QDir().mkpath(end) && QDir().mkpath(src));
        WriteFixture(d, "end/held.fb2", Book("1.10", "b"));
        WriteFixture(d, "src/same.fb2", Book("1.10", "b"));
        WriteFixture(d, "src/newer.fb2", Book("2.0", "c"));
        // Validation and sorting are off, and EndDir is the output folder that --skip-present
        // looks in.
        const QString config = WriteFixture(
            d, "config.ini", ("[AUTO]\nValid=0\nSort=0\nEndDir=" + end + "\nBadDir=" + d.path() + "/bad/\n").toUtf8());
        const QStringList common{"--config",       config,           "--journal-dir",  d.path() + "/journal",
                                 "--skip-present", src + "same.fb2", src + "newer.fb2"};

        const CliResult dry = RunCli(QStringList{"run", "--dry-run"} + common);
        QCOMPARE(dry.status, 0);
        // The dry run must report same.fb2 as a copy of held.fb2, which the output folder already
        // holds.
        QVERIFY2(dry.out.startsWith(src + "same.fb2\tcopy\t" + src + "same.fb2\tуже есть: " + end + "held.fb2\n"),
                 qPrintable(dry.out));

        const CliResult r = RunCli(QStringList{"run"} + common);
        QCOMPARE(r.status, 0);
        // The summary on stderr counts one book that was already in the output folder.
        QVERIFY2(r.err.contains(", уже были в папке вывода: 1\n"), qPrintable(r.err));
        QVERIFY(QFile::exists(src + "same.fb2"));
        // newer.fb2 has left the source folder, while same.fb2 stays where it was.
        QVERIFY(!QFile::exists(src + "newer.fb2"));
        QVERIFY(QFile::exists(end + "held.fb2"));  // the older version is the user's to remove
    }
};

QTEST_GUILESS_MAIN(TestCliDups)
#include "test_cli_dups.moc"
