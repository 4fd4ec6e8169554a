// orvane-cli run, journal and undo: a run is listed, undone to the very tree of before, the undo
// itself can be undone, and "undo" without a journal says when there is nothing to undo.

#include "CliRunner.h"
#include "RunFixtures.h"
#include "ZipFixtures.h"

#include <QtTest>

using namespace RunFixtures;

// Each test function gets a fresh temporary root from init, so the journals of one test are never
// seen by another.
class TestCliUndo : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_root;
    // m_tree ends in "/", so relative names are appended directly; the journals and the config lie
    // outside the tree, so tree() never includes them.
    QString m_tree, m_src, m_journals, m_config;

    // Every call passes the same config and journal folder, so run, journal and undo all share one
    // journal store; any extra arguments come after these options.
    CliResult cli(const QString &verb, const QStringList &args = {})
    {
        return RunCli(
            QStringList{verb, QStringLiteral("--config"), m_config, QStringLiteral("--journal-dir"), m_journals}
            + args);
    }

    // Maps each relative path below the tree to its contents, so two snapshots compare equal only
    // when the same files hold the same bytes.
    QMap<QString, QByteArray> tree() const
    {
        QMap<QString, QByteArray> t;
        for (const QString &rel : ZipFixtures::FilesBelow(m_tree))
            t.insert(rel, ZipFixtures::ReadFile(m_tree + rel));
        return t;
    }

private slots:
    // init runs before each test function; resetting the pointer deletes the previous temporary
    // folder and everything in it.
    void init()
    {
        m_root.reset(new QTemporaryDir);
        m_tree = m_root->filePath(QStringLiteral("tree/"));
        m_src = m_tree + QStringLiteral("src/");
        m_journals = m_root->filePath(QStringLiteral("journal"));
        m_config = m_root->filePath(QStringLiteral("config.ini"));
        // Good books go to end/, bad ones to bad/, and archiving is switched on, so a run both
        // moves and packs files.
        WriteConfig(m_config,
                    {{QStringLiteral("EndDir"), m_tree + QStringLiteral("end/")},
                     {QStringLiteral("BadDir"), m_tree + QStringLiteral("bad/")},
                     {QStringLiteral("Archive"), QStringLiteral("1")}});
        // The target folders exist before the run, so that they are part of the "before" snapshot
        // as well.
        QDir().mkpath(m_tree + QStringLiteral("end"));
        QDir().mkpath(m_tree + QStringLiteral("bad"));
        PutFile(m_src + QStringLiteral("a.fb2"),
                ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир")));
        PutFile(m_src + QStringLiteral("x.fb2"), SchemaInvalidBook());
        MakeZip(m_src + QStringLiteral("books.zip"),
                {{QStringLiteral("b.fb2"),
                  ValidBook(QStringLiteral("Чехов"), QStringLiteral("Антон"), QStringLiteral("Дом"))}});
    }

    // The steps depend on one another: an empty journal first, then the run, its listing, its
    // undo, and an undo of that undo.
    void runListUndo()
    {
        QCOMPARE(cli(QStringLiteral("journal")).out, QString());
        const CliResult none = cli(QStringLiteral("undo"));
        QCOMPARE(none.status, 1);
        QCOMPARE(none.err, QStringLiteral("orvane-cli undo: нет обработки, которую можно отменить\n"));

        const auto before = tree();
        // The schema-invalid x.fb2 makes the run exit 1, yet the run still changes the tree.
        const CliResult run = cli(QStringLiteral("run"), {m_src});
        QCOMPARE(run.status, 1);  // the invalid book
        QVERIFY(tree() != before);

        // journal prints one tab-separated line per entry: field 0 is the identifier that the run
        // also printed on standard error, field 2 the verb, and field 4 the state.
        const QStringList listed = cli(QStringLiteral("journal")).out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), 1);
        const QStringList fields = listed[0].split(u'\t');
        QCOMPARE(fields.size(), 5);
        QVERIFY2(run.err.contains(QStringLiteral("Журнал: ") + fields[0]), qPrintable(run.err));
        QCOMPARE(fields[2], QStringLiteral("run"));
        QCOMPARE(fields[4], QStringLiteral("done"));

        // undo without an identifier acts on the newest listed entry, and its message reports a
        // count of 0.
        const CliResult undo = cli(QStringLiteral("undo"));
        QCOMPARE(undo.status, 0);
        QVERIFY2(undo.err.contains(QStringLiteral("оставлено: 0")), qPrintable(undo.err));
        QCOMPARE(tree(), before);

        // The run is no longer listed; the undo is, and undoing it gives the run's outcome back.
        const QStringList after = cli(QStringLiteral("journal")).out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(after.size(), 1);
        QCOMPARE(after[0].split(u'\t').value(2), QStringLiteral("undo"));
        // --all also lists the entry that was undone, so the run and the undo make two lines.
        QCOMPARE(cli(QStringLiteral("journal"), {QStringLiteral("--all")}).out.count(u'\n'), 2);
        // Undoing the undo by its identifier brings the run's outcome back; the next plain undo
        // reverses that again.
        QCOMPARE(cli(QStringLiteral("undo"), {after[0].split(u'\t').value(0)}).status, 0);
        QVERIFY(tree() != before);
        QCOMPARE(cli(QStringLiteral("undo")).status, 0);
        QCOMPARE(tree(), before);
    }

    // An existing file that is not a journal is a usage error, status 2, and the message quotes
    // the path.
    void notAJournal()
    {
        const QString path = m_root->filePath(QStringLiteral("notes.txt"));
        PutFile(path, "shopping list\n");
        const CliResult r = cli(QStringLiteral("undo"), {path});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QStringLiteral("orvane-cli undo: Файл \"%1\" не является журналом обработки\n").arg(path));
    }
};

QTEST_GUILESS_MAIN(TestCliUndo)
#include "test_cli_undo.moc"
