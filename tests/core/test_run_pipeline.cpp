// A run that works on several books at once gives what a run of one book after the other gives:
// the same files with the same bytes, the same log and the same report of every row, on lists
// with name clashes, invalid books, archives, conversion, packing, a cancel after a given row,
// rows removed and settings changed while the run goes on.

#include "RunFixtures.h"
#include "ZipFixtures.h"

#include "config/AppSettings.h"
#include "config/Folders.h"
#include "convert/BookConversion.h"
#include "list/BookList.h"
#include "run/RunAhead.h"
#include "run/RunSession.h"

#include <QtTest>

using namespace RunFixtures;
using ZipFixtures::ReadFile;

namespace {

// What a run left behind, with the folder it ran in written as "<root>".
struct TRunResult {
    // Keyed by the rooted path of every file below the run's folder except those under "tmp", so
    // both the set of files and their bytes can be compared between runs.
    QMap<QString, QByteArray> files;
    // One entry per RowDone call, in the order the calls came, as "position outcome output
    // message"; the position is the row's index in `ids`, so the line does not depend on how row
    // ids are numbered.
    QStringList reports;
    // Six numbers joined by spaces: rows processed, counts of placed, invalid and not-placed rows,
    // failed as 0 or 1, and the cancelled flag.
    QString summary;
    QString error;
};

// Every copy of the root, trailing slash included, is replaced, so "/tmp/qt-XYZ/end/a.fb2" becomes
// "<root>end/a.fb2"; runs in different temporary folders then give equal text.
QString Rooted(QString text, const QString &root) { return text.replace(root, QStringLiteral("<root>")); }

}  // namespace

class TestRunPipeline : public QObject {
    Q_OBJECT

    // Makes the fixture `kind` below a new folder and runs it with `jobs`.
    TRunResult RunFixture(const QString &kind, int jobs)
    {
        // Each call gets a fresh, empty folder that is removed on return, so nothing from an
        // earlier run with another job count is left behind.
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        const QString src = root + QStringLiteral("src/"), end = root + QStringLiteral("end/"),
                      bad = root + QStringLiteral("bad/");
        // The working folder sits under the root; its files are skipped when the results are
        // gathered below.
        SetUpFolders(QStringLiteral(ORVANE_BIN_DIR), root + QStringLiteral("tmp"));
        QMap<QString, QString> keys{{QStringLiteral("EndDir"), end},
                                    {QStringLiteral("BadDir"), bad},
                                    {QStringLiteral("LogFile"), root + QStringLiteral("log.txt")},
                                    {QStringLiteral("SaveLog"), QStringLiteral("1")}};
        // A substring test, so "convert and pack" turns on both keys and "convert" or "pack" alone
        // turns on one.
        if (kind.contains(QLatin1String("convert")))
            keys.insert(QStringLiteral("Convert"), QStringLiteral("1"));
        if (kind.contains(QLatin1String("pack")))
            keys.insert(QStringLiteral("Archive"), QStringLiteral("1"));
        WriteConfig(root + QStringLiteral("config.ini"), keys);
        // Settings go through the file and are then reloaded, so CurrentRunSetup() at the
        // session's construction sees them.
        UpdateSetting(root + QStringLiteral("config.ini"));

        // The same books for every kind: valid ones of which some share author and title (their
        // names clash), invalid and unreadable ones, loose and in two archives, one listed twice.
        TBookList rows;
        // Row ids in append order; reports and the removals below refer to rows by their index
        // here.
        QList<TRunRows::RowId> ids;
        auto loose = [&](const QString &name, const QByteArray &data) {
            PutFile(src + name, data);
            TListEntry e;
            e.FileName = name;
            e.FileDir = src;
            ids << rows.Append(e);
        };
        auto inArchive = [&](const QString &zip, const QString &stored, qsizetype index) {
            TListEntry e;
            e.FileName = stored.section(QLatin1Char('/'), -1);
            e.InArchive = true;
            e.ArchivePath = src + zip;
            // The folder part keeps its trailing slash: "in/deep.fb2" gives "in/" and "deep.fb2";
            // for "w.fb2" lastIndexOf is -1, so left(0) gives an empty folder.
            e.StoredPath = stored.left(stored.lastIndexOf(QLatin1Char('/')) + 1);
            // The index tells apart the two entries that a.zip stores under the same name "w.fb2"
            // (indices 0 and 3).
            e.EntryIndex = index;
            ids << rows.Append(e);
        };
        const QByteArray war =
            ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"), "1");
        MakeZip(src + QStringLiteral("a.zip"),
                {{QStringLiteral("w.fb2"),
                  ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"), "2")},
                 {QStringLiteral("bad.fb2"), SchemaInvalidBook("z")},
                 {QStringLiteral("in/deep.fb2"),
                  ValidBook(QStringLiteral("Гоголь"), QStringLiteral("Н"), QStringLiteral("Нос"))},
                 {QStringLiteral("w.fb2"),
                  ValidBook(QStringLiteral("Чехов"), QStringLiteral("А"), QStringLiteral("Дама"))}});
        MakeZip(src + QStringLiteral("b.zip"), {{QStringLiteral("x.fb2"), NotXmlBook("x")}});
        loose(QStringLiteral("01.fb2"), war);
        inArchive(QStringLiteral("a.zip"), QStringLiteral("w.fb2"), 0);
        loose(QStringLiteral("02.fb2"), SchemaInvalidBook("1"));
        inArchive(QStringLiteral("a.zip"), QStringLiteral("bad.fb2"), 1);
        loose(QStringLiteral("03.fb2"), NotXmlBook("3"));
        inArchive(QStringLiteral("a.zip"), QStringLiteral("in/deep.fb2"), 2);
        loose(QStringLiteral("04.fb2"),
              ValidBook(QStringLiteral("Пушкин"), QStringLiteral("А"), QStringLiteral("Бесы")));
        inArchive(QStringLiteral("a.zip"), QStringLiteral("w.fb2"), 3);
        inArchive(QStringLiteral("b.zip"), QStringLiteral("x.fb2"), 0);
        loose(QStringLiteral("05.fb2"),
              ValidBook(QStringLiteral("Пушкин"), QStringLiteral("А"), QStringLiteral("Бесы"), "5"));
        {  // the first book listed once more: the second row finds it gone
            TListEntry e;
            e.FileName = QStringLiteral("01.fb2");
            e.FileDir = src;
            ids << rows.Append(e);
        }
        // Rows 06 to 13: i divisible by 3 (6, 9, 12) gives a schema-invalid book; the others get
        // author "Автор" plus i % 4, so 7 and 11 both become Автор3 with the title "Книга" and
        // clash.
        for (int i = 6; i < 14; ++i)
            loose(QStringLiteral("%1.fb2").arg(i, 2, 10, QLatin1Char('0')),
                  i % 3 ? ValidBook(QStringLiteral("Автор%1").arg(i % 4), QStringLiteral("И"), QStringLiteral("Книга"),
                                    QString::number(i))
                        : SchemaInvalidBook(QString::number(i)));

        int calls = 0;
        TRunResult result;
        TRunCallbacks cb;
        TRunOptions options;
        // The callbacks count checkpoints and act on a fixed call number, so the change happens at
        // the same point in the run whatever the job count.
        cb.Checkpoint = [&] {
            ++calls;
            if (kind == QLatin1String("cancel after row 4") && calls == 5)
                options.Cancel.Cancel();
            if (kind == QLatin1String("rows removed") && calls == 3) {
                // ids[4] is 03.fb2 and ids[6] is 04.fb2; ids[9], 05.fb2, stays in the list but is
                // unchecked.
                rows.Remove(ids[4]);
                rows.Remove(ids[6]);
                rows.SetChecked(ids[9], false);
            }
            if (kind == QLatin1String("settings changed") && calls == 4) {
                // Renaming is switched off in the middle of the run; rows that come later must
                // follow the new file the same way at every job count.
                keys.insert(QStringLiteral("Rename"), QStringLiteral("0"));
                WriteConfig(root + QStringLiteral("config.ini"), keys);
                UpdateSetting(root + QStringLiteral("config.ini"));
            }
        };
        // Removed rows stay in `ids`, so indexOf still finds every reported row.
        cb.RowDone = [&](const TRowReport &r) {
            result.reports << Rooted(
                QStringLiteral("%1 %2 %3 %4").arg(ids.indexOf(r.Row)).arg(int(r.Outcome)).arg(r.OutputPath, r.Message),
                root);
        };
        // The job count is the only input that differs between the runs being compared.
        options.Jobs = jobs;
        TRunSession run(rows, CurrentRunSetup(), cb, options);
        // An exception ends Execute but is not rethrown; the report and the files are still
        // gathered, and its message reaches `error`.
        try {
            run.Execute();
        } catch (const std::exception &) {
        }
        const TRunReport &s = run.Report();
        result.summary = QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(s.Processed())
                             .arg(s.Count(TRowOutcome::Placed))
                             .arg(s.Count(TRowOutcome::Invalid))
                             .arg(s.Count(TRowOutcome::NotPlaced))
                             .arg(int(s.Failed()))
                             .arg(s.Cancelled);
        result.error = Rooted(s.ErrorMessage, root);
        // The log file and config.ini are included, so the log's text is compared too.
        const QMap<QString, QByteArray> files = ContentsBelow(root);
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it.key().startsWith(root + QStringLiteral("tmp")))
                continue;
            QByteArray bytes = it.value();
            if (it.key().endsWith(QLatin1String(".zip"))) {  // archives by what they hold, not their times
                bytes.clear();
                // Each stored entry becomes "\n" + name + "\n" + bytes, in the order ZipContents
                // gives.
                for (const auto &[name, data] : ZipContents(it.key()).asKeyValueRange())
                    bytes += "\n" + name.toUtf8() + "\n" + data;
            }
            // The bytes are rooted as well, because the log holds full paths.
            result.files.insert(Rooted(it.key(), root), Rooted(QString::fromUtf8(bytes), root).toUtf8());
        }
        return result;
    }

private slots:
    void sameAsOneBookAfterTheOther_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind :
             {"move", "convert", "pack", "convert and pack", "cancel after row 4", "rows removed", "settings changed"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void sameAsOneBookAfterTheOther()
    {
        QFETCH(QString, kind);
        const TRunResult one = RunFixture(kind, 1);
        // A run that reported fewer than four rows, even the cancelled one, would leave too little
        // for the comparison to check.
        QVERIFY(one.reports.size() >= 4);
        QCOMPARE(one.error, QString());
        for (int jobs : {2, 4}) {
            const TRunResult many = RunFixture(kind, jobs);
            QCOMPARE(many.summary, one.summary);
            QCOMPARE(many.reports, one.reports);
            // The key lists are compared first so a missing or extra file fails on its own; the
            // loop then names the path whose bytes differ.
            QCOMPARE(many.files.keys(), one.files.keys());
            for (auto it = one.files.begin(); it != one.files.end(); ++it)
                QVERIFY2(many.files.value(it.key()) == it.value(), qPrintable(it.key()));
        }
    }

    // Memory stays bounded: small books queue deep; a big book goes alone, whatever the workers.
    void rowsInFlightBounded()
    {
        QTemporaryDir dir;
        TBookConversion conversion;
        // The 2 given here is below the window reached further down, which must exceed it.
        TRunAhead ahead(2, conversion);
        // The file is never written; only the size in the entry and the row id matter for the room
        // checks.
        auto submit = [&](TRunRows::RowId row, qint64 size) {
            TRowInput in;
            in.Entry.FileName = QStringLiteral("missing.fb2");
            in.Entry.FileSize = size;
            in.WorkingPath = dir.path() + QStringLiteral("/missing.fb2");
            ahead.Submit(row, std::move(in));
        };
        // 40 << 20 is 41,943,040 bytes and 100 << 10 is 102,400 bytes.
        constexpr qint64 big = 40 << 20, small = 100 << 10;
        QVERIFY(ahead.HasRoom(big));
        submit(1, big);
        // One big row in flight leaves no room for another, nor for a small one.
        QVERIFY(!ahead.HasRoom(big));  // not even for the idle worker
        QVERIFY(!ahead.HasRoom(small));
        // Taking the row back frees its share, so a big row fits again.
        QVERIFY(ahead.Take(1));
        QVERIFY(ahead.HasRoom(big));
        submit(2, big);
        QVERIFY(!ahead.HasRoom(small));
        QVERIFY(ahead.Take(2));
        QVERIFY(ahead.HasRoom(small));

        TRunRows::RowId row = 10;
        // Small rows are added until room runs out; their count must equal Window().
        while (ahead.HasRoom(small))
            submit(row++, small);
        QCOMPARE(int(row - 10), ahead.Window());
        QVERIFY(ahead.Window() > 2);
        // Taking the last row also drops the rows queued before it, which frees all the room.
        QVERIFY(ahead.Take(row - 1));  // the rows before it are dropped
        QVERIFY(ahead.HasRoom(big));
    }
};

QTEST_GUILESS_MAIN(TestRunPipeline)
#include "test_run_pipeline.moc"
