// A run that leaves the books its output folder holds already: exact copies and versions as new
// stay where they are, newer versions are placed beside the old ones, and the folder's
// identities are read once and kept in a cache.

#include "RunFixtures.h"
#include "ZipFixtures.h"

#include "config/AppSettings.h"
#include "config/Folders.h"
#include "config/RunSetup.h"
#include "dups/IdentityReader.h"
#include "dups/OutputIndex.h"
#include "list/BookList.h"
#include "list/BookSources.h"
#include "run/RunReport.h"
#include "run/RunSession.h"
#include "zip/BookArchive.h"

#include <QtTest>

using namespace RunFixtures;

namespace {

// Tolstoy's book of that version; `text` changes its bytes.
QByteArray Version(const QString &version, const QString &text = QString())
{
    return ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"), text)
        .replace("<version>1.0</version>", ("<version>" + version + "</version>").toUtf8());
}

}  // namespace

class TestPresentBooks : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> m_root;
    QString m_src, m_end, m_cache;

    QString path(const QString &rel) const { return m_root->filePath(rel); }

    TRunReport run(const QList<TListEntry> &rows, bool dryRun = false)
    {
        TBookList list;
        for (const TListEntry &e : rows)
            list.Append(e);
        TRunOptions options;
        options.SkipPresent = true;
        options.IdentityCache = m_cache;
        options.DryRun = dryRun;
        TRunSession r(list, CurrentRunSetup(), {}, options);
        r.Execute();
        return r.Report();
    }

private slots:
    void init()
    {
        m_root.reset(new QTemporaryDir);
        m_src = path("src/");
        m_end = path("end/");
        m_cache = path("data/identities.cache");
        QDir().mkpath(m_src);
        QDir().mkpath(m_end);
        QDir().mkpath(path("data"));
        SetUpFolders(QStringLiteral(ORVANE_BIN_DIR), path("tmp"));
        WriteConfig(path("config.ini"), {{"EndDir", m_end}, {"BadDir", path("bad/")}, {"Sort", "0"}});
        UpdateSetting(path("config.ini"));
    }

    // The book of the row against what the output folder holds of it.
    void againstTheFolder_data()
    {
        QTest::addColumn<QByteArray>("there");
        QTest::addColumn<bool>("packed");  // the folder holds it in an archive
        QTest::addColumn<QByteArray>("book");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("an older version there") << Version("1.0") << false << Version("1.9") << "placed";
        QTest::newRow("an older version there, packed") << Version("1.9") << true << Version("1.10") << "placed";
        QTest::newRow("an equal version there") << Version("1.9", "a") << false << Version("1.9", "b") << "copy";
        QTest::newRow("a newer version there") << Version("1.10") << false << Version("1.9") << "copy";
        QTest::newRow("the same bytes there, packed") << Version("1.0") << true << Version("1.0") << "copy";
        QTest::newRow("another book there") << ValidBook("Чехов", "Антон", "Степь").replace("<id>1</id>", "<id>2</id>")
                                            << false << Version("1.0") << "placed";
    }
    void againstTheFolder()
    {
        QFETCH(QByteArray, there);
        QFETCH(bool, packed);
        QFETCH(QByteArray, book);
        QFETCH(QString, outcome);
        PutFile(path("stage/held.fb2"), there);
        QString held = m_end + "old/held.fb2";
        QDir().mkpath(m_end + "old");
        if (packed) {
            QCOMPARE(PackBookAs(m_end + "old/held.zip", path("stage/held.fb2"), "held.fb2"), 0);
            held = m_end + "old/held.zip#held.fb2";
        } else {
            PutFile(held, there);
        }
        PutFile(m_src + "book.fb2", book);
        const QMap<QString, QByteArray> before = ContentsBelow(m_end);

        const TRunReport report = run(BookSourceRows(m_src + "book.fb2"));
        QCOMPARE(report.Rows.size(), 1);
        const TRowReport &r = report.Rows.first();
        QCOMPARE(OutcomeWord(r.Outcome), outcome);
        // Nothing that was there is touched either way.
        const QMap<QString, QByteArray> after = ContentsBelow(m_end);
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        if (outcome == "copy") {
            QCOMPARE(RowReportDetail(r), "уже есть: " + held);
            QCOMPARE(ZipFixtures::ReadFile(m_src + "book.fb2"), book);
            QCOMPARE(after.size(), before.size());
        } else {
            QVERIFY(!QFile::exists(m_src + "book.fb2"));
            QCOMPARE(after.value(r.OutputPath), book);
            const bool versionThere = there.contains("<id>1</id>");
            QCOMPARE(RowReportDetail(r),
                     versionThere ? r.OutputPath + " (старая версия осталась: " + held + ")" : r.OutputPath);
        }
    }

    // Books of one run: what an earlier row placed counts as there for the later rows.
    void copiesInTheList()
    {
        PutFile(m_src + "a.fb2", Version("1.0"));
        MakeZip(m_src + "a.zip", {{"in/a.fb2", Version("1.0")}});
        PutFile(m_src + "b.fb2", Version("0.9"));
        QList<TListEntry> rows = BookSourceRows(m_src + "a.fb2");
        rows += BookSourceRows(m_src + "a.zip");
        rows += BookSourceRows(m_src + "b.fb2");
        for (const bool dry : {true, false}) {
            const TRunReport report = run(rows, dry);
            QCOMPARE(report.Rows.size(), 3);
            QCOMPARE(OutcomeWord(report.Rows[0].Outcome), "placed");
            const QString target = report.Rows[0].OutputPath;
            QCOMPARE(OutcomeWord(report.Rows[1].Outcome), "copy");
            QCOMPARE(report.Rows[1].Message, "уже есть: " + target);
            QCOMPARE(OutcomeWord(report.Rows[2].Outcome), "copy");
            // A report that tells of copies is the program's own: the next one replaces it.
            WriteRunReport(path("report.tsv"), report);
        }
        QCOMPARE(ZipFixtures::ReadFile(m_src + "b.fb2"), Version("0.9"));
        QVERIFY(QFile::exists(m_src + "a.zip"));
    }

    // A second index of the same folder reads only what changed since the first.
    void cacheReusedAndInvalidated()
    {
        PutFile(m_end + "a.fb2", Version("1.0", "a"));
        PutFile(m_end + "sub/b.fb2", Version("1.0", "b"));
        MakeZip(m_end + "c.zip", {{"c1.fb2", Version("2.0", "c1")}, {"c2.fb2", Version("3.0", "c2")}});
        TOutputIndex index;
        index.Build(m_end, m_cache, 2);
        QCOMPARE(index.ReadCount(), 4);
        QCOMPARE(index.Count(), 4);

        TOutputIndex again;
        again.Build(m_end, m_cache, 2);
        QCOMPARE(again.ReadCount(), 0);
        QCOMPARE(again.Count(), 4);
        QCOMPARE(again.Find(BytesIdentity(Version("3.0", "c2"))).Present, m_end + "c.zip#c2.fb2");

        // The same size, another time: read again, and the cache says what it holds now.
        QByteArray changed = Version("4.0", "a");
        PutFile(m_end + "a.fb2", changed);
        QFile f(m_end + "a.fb2");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(QFile::remove(m_end + "sub/b.fb2"));
        TOutputIndex third;
        third.Build(m_end, m_cache, 2);
        QCOMPARE(third.ReadCount(), 1);
        QCOMPARE(third.Count(), 3);
        QCOMPARE(third.Find(BytesIdentity(Version("3.5"))).Present, m_end + "a.fb2");

        // A damaged cache is only a cache: the folder is read again.
        PutFile(m_cache, "orvane identities 1\n\xff\xff");
        TOutputIndex fourth;
        fourth.Build(m_end, m_cache, 2);
        QCOMPARE(fourth.ReadCount(), 3);
    }

    // A file at the cache's name that is no cache stays as it is; the folder is only read.
    void cacheLeavesAnotherFile()
    {
        PutFile(m_end + "a.fb2", Version("1.0"));
        PutFile(m_cache, "my notes\n");
        TOutputIndex index;
        index.Build(m_end, m_cache, 2);
        QCOMPARE(index.Count(), 1);
        QCOMPARE(ZipFixtures::ReadFile(m_cache), QByteArray("my notes\n"));
    }
};

QTEST_GUILESS_MAIN(TestPresentBooks)
#include "test_present_books.moc"
