// The processing run end to end, in temporary folders: what it does to the files for each kind
// of row and setting, the log, the percentages, cancellation, changes to the list during a run,
// and the cases where a careless run would lose a book.

#include "MountFixtures.h"
#include "RunFixtures.h"
#include "ZipFixtures.h"

#include "config/AppSettings.h"
#include "config/Folders.h"
#include "globals/Errors.h"
#include "globals/FileIdentity.h"
#include "list/BookList.h"
#include "list/BookSources.h"
#include "run/RowSnapshot.h"
#include "run/RunSession.h"
#include "validate/ValidateBook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace RunFixtures;
using ZipFixtures::ReadFile;

namespace {

// Name the run should give the test book by Толстой, Лев, "Война и мир" when renaming is on; with
// kTolstoyDir it makes the expected target, e.g. m_end + "Т/Толстой Лев/" + this name, and the
// ".zip", ".txt" and ".epub" cases below are built from the same stem.
const QString kTolstoy = QStringLiteral("Толстой Лев - Война и мир.fb2");
// Sorting folder the run should make for that author: the surname's first letter, then "Surname
// Name/". The Чехов book checked near the end follows the same shape: "Ч/Чехов Антон/".
const QString kTolstoyDir = QStringLiteral("Т/Толстой Лев/");

// Before any thread starts: the bind-mount cases need a mount namespace of their own.
const bool g_ownMounts = MountFixtures::EnterOwnMountNamespace();

}  // namespace

// Drives the processing run end to end against real files: before every test, init makes a fresh
// temporary root holding src/, end/, bad/, a log path and a config path, and settings writes the
// config and loads it, so CurrentRunSetup() sees that test's values. The row helpers build loose
// or archive list entries over files placed in src/. After the run, verifyNothingLost and
// verifyNoScratchFiles check the three folders. Some cases hook TRunCallbacks (Checkpoint,
// RowDone, Progress, CurrentPath) to cancel, edit the list or remove files while the run is in
// progress.
class TestRun : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_root;
    // Every folder path ends in "/", so file names are joined by plain concatenation; all five are
    // set again by init for each test.
    QString m_src, m_end, m_bad, m_log, m_config;

    // Resolves a path under the current test's temporary root, so it is only usable after init has
    // created m_root.
    QString path(const QString &rel) const { return m_root->filePath(rel); }

    // Settings on top of the defaults: output, bad-files folder and log in the test's folder.
    void settings(const QMap<QString, QString> &keys = {})
    {
        // Keys passed by the test are inserted over these, so a test can even blank one, as
        // outputFolderNotSet does with EndDir. SaveLog is not among the defaults here, so the
        // tests that check the log pass it themselves, and logOffLeavesLogAlone relies on its
        // absence.
        QMap<QString, QString> all{
            {QStringLiteral("EndDir"), m_end}, {QStringLiteral("BadDir"), m_bad}, {QStringLiteral("LogFile"), m_log}};
        for (auto it = keys.begin(); it != keys.end(); ++it)
            all.insert(it.key(), it.value());
        // The whole map is written first; UpdateSetting then loads that file, so a later
        // CurrentRunSetup() reflects exactly these values.
        WriteConfig(m_config, all);
        UpdateSetting(m_config);
    }

    // Builds a row for a file that should already be in src/; its size is read from disk at this
    // moment. For a missing file, as in the nested-run case's second list, QFileInfo reports 0.
    TListEntry looseRow(const QString &name) const
    {
        TListEntry e;
        e.FileName = name;
        e.FileDir = m_src;
        e.FileSize = QFileInfo(m_src + name).size();
        return e;
    }

    // Splits the entry path at its last "/": "y/z/book.fb2" gives FileName "book.fb2" and
    // StoredPath "y/z/"; for "a.fb2" lastIndexOf is -1, so left(0) leaves StoredPath empty.
    // FileDir and FileSize keep their defaults.
    static TListEntry archiveRow(const QString &archive, const QString &stored)
    {
        TListEntry e;
        e.FileName = stored.section(QLatin1Char('/'), -1);
        e.InArchive = true;
        e.ArchivePath = archive;
        e.StoredPath = stored.left(stored.lastIndexOf(QLatin1Char('/')) + 1);
        return e;
    }

    // Returns the name it was given, so calls nest as looseRow(loose(name, data)) and the file
    // exists before looseRow reads its size.
    QString loose(const QString &name, const QByteArray &data)
    {
        PutFile(m_src + name, data);
        return name;
    }

    // Every loose book is found exactly once among the outputs, the bad-files folder and the
    // folder it started from; a book from an archive at most once among the outputs and the
    // bad-files folder (a run never changes an archive, so its books stay there as well).
    void verifyNothingLost(const QList<QByteArray> &looseBooks, const QList<QByteArray> &archiveBooks = {})
    {
        // Contents found in end/ and bad/ count as placed; contents still in src/ count as left
        // where they started.
        QList<QByteArray> placed, left;
        // Without this, a hard link in src/ and its twin in end/ would count one book twice and
        // fail the exactly-once check.
        QSet<QPair<dev_t, ino_t>> seen;  // one file under two names (a hard link) is one book
        for (const QString &folder : {m_src, m_end, m_bad}) {
            const auto files = ContentsBelow(folder);
            for (auto it = files.begin(); it != files.end(); ++it) {
                // Files whose identity is not known are never deduplicated; each such file counts
                // on its own.
                if (const TFileId id = EntryIdOf(it.key()); id.Known) {
                    if (seen.contains({id.Device, id.Inode}))
                        continue;
                    seen.insert({id.Device, id.Inode});
                }
                // The folder strings are the same objects as the loop list, so plain string
                // equality picks out src/.
                QList<QByteArray> &into = folder == m_src ? left : placed;
                // A zip in src/ is a source archive and is not opened, since its entries are books
                // the run only reads; a zip in end/ or bad/ is run output, so each of its entries
                // counts as a placed book.
                if (!it.key().endsWith(QLatin1String(".zip")))
                    into += it.value();
                else if (folder != m_src)
                    into += ZipContents(it.key()).values();
            }
        }
        // For a loose book, 0 means it was lost, and 2 means it was copied to its target while the
        // source also stayed behind.
        for (const QByteArray &b : looseBooks) {
            const int n = int(placed.count(b) + left.count(b));
            QVERIFY2(n == 1,
                     qPrintable(QStringLiteral("found %1 times: %2").arg(n).arg(QString::fromUtf8(b.right(60)))));
        }
        // Archive books are checked only for duplicates among outputs, because the source archive
        // in src/ is not opened and its copies are not in `left`.
        for (const QByteArray &b : archiveBooks)
            QVERIFY2(placed.count(b) <= 1, qPrintable(QString::fromUtf8(b.right(60))));
    }

    // No half-made file is ever left in the output (names of files being written begin with ".").
    void verifyNoScratchFiles()
    {
        // Scans all three folders, including src/, because a scratch file may be left beside the
        // source as well as in the outputs.
        for (const QString &folder : {m_src, m_end, m_bad})
            for (const QString &f : ContentsBelow(folder).keys())
                QVERIFY2(!QFileInfo(f).fileName().startsWith(QLatin1Char('.')), qPrintable(f));
    }

private slots:
    // Qt Test calls init before every test function, so each starts with an empty root; resetting
    // the pointer destroys the previous QTemporaryDir, which by default removes its folder and
    // everything in it.
    void init()
    {
        m_root.reset(new QTemporaryDir);
        QVERIFY(m_root->isValid());
        m_src = path(QStringLiteral("src/"));
        m_end = path(QStringLiteral("end/"));
        m_bad = path(QStringLiteral("bad/"));
        m_log = path(QStringLiteral("log.txt"));
        m_config = path(QStringLiteral("config.ini"));
        QDir().mkpath(m_src);
        QDir().mkpath(m_end);
        QDir().mkpath(m_bad);
        // Runs after the folders exist. It takes the build's binary folder and a tmp folder inside
        // this test's root, so each test has its own tmp folder.
        SetUpFolders(QStringLiteral(ORVANE_BIN_DIR), path(QStringLiteral("tmp")));
    }

    // The table "what the run does to the files", one row per case.
    void whatTheRunDoes_data()
    {
        QTest::addColumn<bool>("inArchive");
        QTest::addColumn<QString>("kind");  // valid, invalid
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QString>("output");  // below EndDir, or below BadDir for invalid books
        QTest::addColumn<bool>("sourceStays");

        // Each case is generated twice, for a loose file and for an entry in books.zip. An archive
        // entry's source always stays, because the run never changes an archive.
        for (bool inArchive : {false, true}) {
            const char *src = inArchive ? "archive entry" : "loose file";
            // A plain move takes a loose file out of src/, so sourceStays is false only for the
            // loose moved, packed and invalid rows.
            QTest::addRow("%s, valid, moved", src)
                << inArchive << "valid" << false << false << kTolstoyDir + kTolstoy << inArchive;
            // Conversion writes a new .txt file and leaves the .fb2 source in place, whatever kind
            // of source it is.
            QTest::addRow("%s, valid, converted", src)
                << inArchive << "valid" << true << false
                << kTolstoyDir + QStringLiteral("Толстой Лев - Война и мир.txt") << true;
            QTest::addRow("%s, valid, packed", src) << inArchive << "valid" << false << true
                                                    << kTolstoyDir + kTolstoy + QStringLiteral(".zip") << inArchive;
            QTest::addRow("%s, valid, converted and packed", src)
                << inArchive << "valid" << true << true
                << kTolstoyDir + QStringLiteral("Толстой Лев - Война и мир.txt.zip") << true;
            // Invalid books keep their own name, "b.fb2", directly under BadDir, with no renaming
            // or sorting folders.
            QTest::addRow("%s, invalid", src)
                << inArchive << "invalid" << false << false << QStringLiteral("b.fb2") << inArchive;
        }
    }
    void whatTheRunDoes()
    {
        QFETCH(bool, inArchive);
        QFETCH(QString, kind);
        QFETCH(bool, convert);
        QFETCH(bool, pack);
        QFETCH(QString, output);
        QFETCH(bool, sourceStays);
        settings({{QStringLiteral("Convert"), convert ? "1" : "0"},
                  {QStringLiteral("Archive"), pack ? "1" : "0"},
                  {QStringLiteral("SaveLog"), "1"}});
        // The two kinds get different file names, so the invalid row's expected "b.fb2" in BadDir
        // cannot be mistaken for the valid source "a.fb2".
        const QByteArray book = kind == QLatin1String("valid")
            ? ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"))
            : SchemaInvalidBook();
        const QString name = kind == QLatin1String("valid") ? QStringLiteral("a.fb2") : QStringLiteral("b.fb2");

        TBookList rows;
        QString source;
        if (inArchive) {
            source = m_src + QStringLiteral("books.zip");
            MakeZip(source, {{name, book}});
            rows.Append(archiveRow(source, name));
        } else {
            source = m_src + loose(name, book);
            rows.Append(looseRow(name));
        }
        // Taken before the run so the source can later be checked byte for byte, not just for
        // existence.
        const QByteArray sourceBytes = ReadFile(source);

        TRunSession run(rows, CurrentRunSetup());
        const TRunReport s = run.Execute();
        QCOMPARE(s.Processed(), 1);
        QCOMPARE(s.Count(TRowOutcome::NotPlaced), 0);

        // `output` is relative: valid books are looked up below EndDir, invalid ones below BadDir.
        const QString out = (kind == QLatin1String("valid") ? m_end : m_bad) + output;
        QVERIFY2(QFile::exists(out), qPrintable(out));
        if (output.endsWith(QLatin1String(".zip"))) {
            // completeBaseName drops only the last suffix: "Толстой Лев - Война и мир.fb2.zip"
            // gives "Толстой Лев - Война и мир.fb2", the single entry the archive must hold.
            const QString inner = QFileInfo(output).completeBaseName();
            const auto contents = ZipContents(out);
            QCOMPARE(contents.keys(), QStringList{inner});
            // Converted output differs from the source by design, so its bytes are compared only
            // when packing without conversion.
            if (!convert)
                QCOMPARE(contents.value(inner), book);
            // chopped(4) strips ".zip", giving the file that was packed; it must not be left
            // beside its archive.
            QVERIFY(!QFile::exists(out.chopped(4)));  // the packed file itself is gone
        } else if (convert) {
            // Converted text is checked only for its first three bytes, the same prefix every log
            // in these tests starts with.
            QVERIFY(ReadFile(out).startsWith("\xEF\xBB\xBF"));
        } else {
            QCOMPARE(ReadFile(out), book);
        }
        QCOMPARE(QFile::exists(source), sourceStays);
        if (sourceStays)
            QCOMPARE(ReadFile(source), sourceBytes);

        const QByteArray log = ReadFile(m_log);
        if (kind == QLatin1String("valid")) {
            QCOMPARE(s.Count(TRowOutcome::Placed), 1);
            // A valid book adds nothing to the log; with SaveLog on the file still holds the
            // three-byte prefix.
            QCOMPARE(log, QByteArray("\xEF\xBB\xBF"));
        } else {
            QCOMPARE(s.Count(TRowOutcome::Invalid), 1);
            // An invalid row's entry is its file name, " => ", then the validator's message.
            QVERIFY2(log.startsWith("\xEF\xBB\xBF"
                                    "b.fb2 => Код ошибки "),
                     log.constData());
            // The message itself ends in CRLF and the entry adds another, which gives the blank
            // line at the end, as the expected log in logHoldsValidatorTextInRowOrder also shows.
            QVERIFY(log.endsWith("\r\n\r\n"));
        }
        verifyNoScratchFiles();
    }

    // An EPUB is a zip archive already: with packing on it is placed as it is, and the report
    // says so once for the run.
    void epubIsPlacedAsItIs_data()
    {
        // Four rows: loose or archive source, each with packing off and on.
        QTest::addColumn<bool>("inArchive");
        QTest::addColumn<bool>("pack");
        for (bool inArchive : {false, true})
            for (bool pack : {false, true})
                QTest::addRow("%s, %s", inArchive ? "archive entry" : "loose file", pack ? "packing on" : "packing off")
                    << inArchive << pack;
    }
    void epubIsPlacedAsItIs()
    {
        QFETCH(bool, inArchive);
        QFETCH(bool, pack);
        // Conversion on with the type that makes .epub output; packing is varied to show it has no
        // effect on the file.
        settings({{QStringLiteral("Convert"), "1"},
                  {QStringLiteral("ConvertType"), "3"},
                  {QStringLiteral("Archive"), pack ? "1" : "0"}});
        const QByteArray book =
            ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"));
        TBookList rows;
        if (inArchive) {
            MakeZip(m_src + QStringLiteral("books.zip"), {{QStringLiteral("a.fb2"), book}});
            rows.Append(archiveRow(m_src + QStringLiteral("books.zip"), QStringLiteral("a.fb2")));
        } else
            rows.Append(looseRow(loose(QStringLiteral("a.fb2"), book)));
        TRunSession run(rows, CurrentRunSetup());
        QCOMPARE(run.Execute().Count(TRowOutcome::Placed), 1);
        const QString out = m_end + kTolstoyDir + QStringLiteral("Толстой Лев - Война и мир.epub");
        // Exactly one file below EndDir, so even with packing on there is no .epub.zip and no
        // leftover scratch.
        QCOMPARE(ContentsBelow(m_end).keys(), QStringList{out});
        // The .epub must read as an archive whose mimetype entry holds the EPUB media type.
        QVERIFY(ReadFile(out).startsWith("PK\x03\x04"));
        QCOMPARE(ZipContents(out).value(QStringLiteral("mimetype")), QByteArray("application/epub+zip"));
        // The row reports the .epub path itself as its output.
        QCOMPARE(run.Report().Rows.first().OutputPath, out);
        // A notice appears only when packing was asked for and skipped.
        QCOMPARE(run.Report().Notice.isEmpty(), !pack);
        verifyNoScratchFiles();
    }

    // Rows are z.fb2, ok.fb2, a.fb2: the log follows list order, not name order, and the valid
    // middle row writes nothing.
    void logHoldsValidatorTextInRowOrder()
    {
        settings({{QStringLiteral("SaveLog"), "1"}});
        TBookList rows;
        rows.Append(looseRow(loose(QStringLiteral("z.fb2"), NotXmlBook())));
        rows.Append(looseRow(
            loose(QStringLiteral("ok.fb2"), ValidBook(QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")))));
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), SchemaInvalidBook())));
        QStringList messages;
        TRunCallbacks cb;
        // Only invalid rows are collected, so messages[0] belongs to z.fb2 and messages[1] to
        // a.fb2.
        cb.RowDone = [&](const TRowReport &r) {
            if (r.Outcome == TRowOutcome::Invalid)
                messages << r.Message;
        };
        TRunSession run(rows, CurrentRunSetup(), cb);
        run.Execute();
        QCOMPARE(messages.size(), 2);
        for (const QString &m : messages) {
            // A validator message splits on CRLF into at least five pieces: an error-code line, a
            // line-number line and a character-position line first ("Код ошибки ", "Строка ",
            // "Символ ").
            const QStringList lines = m.split(QStringLiteral("\r\n"));
            QVERIFY2(lines.size() >= 5 && lines[0].startsWith(QStringLiteral("Код ошибки "))
                         && lines[1].startsWith(QStringLiteral("Строка "))
                         && lines[2].startsWith(QStringLiteral("Символ ")),
                     qPrintable(m));
        }
        // The exact log: the prefix, then "name => message" plus CRLF for each invalid row in row
        // order, with nothing for ok.fb2.
        const QByteArray expected = "\xEF\xBB\xBF"
            + (QStringLiteral("z.fb2 => ") + messages[0] + QStringLiteral("\r\n") + QStringLiteral("a.fb2 => ")
               + messages[1] + QStringLiteral("\r\n"))
                  .toUtf8();
        QCOMPARE(ReadFile(m_log), expected);
    }

    // The run judges a book as ValidateBook does, on the file as it is: a blank in the cover's
    // image is refused by the schema even though the loader would drop it. A big book is
    // validated as it is parsed, its tree built only as far as the description: same verdicts.
    void verdictIsValidateBooks_data()
    {
        QTest::addColumn<QByteArray>("book");
        QByteArray cover = ValidBook(QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"));
        // Puts a coverpage before <lang> whose image element holds one space, the blank the schema
        // refuses.
        cover.replace("<lang>", "<coverpage><image l:href=\"#c\"> </image></coverpage><lang>");
        QTest::newRow("blank in the cover's image") << cover;
        // A body of 50000 repeated characters makes the book big enough for the
        // validate-while-parsing path.
        const QByteArray big =
            ValidBook(QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QString(50000, QChar(0x0436)));
        QTest::newRow("big") << big;
        QTest::newRow("big, an error after the description")
            << QByteArray(big).replace("</section>", "</section><bogus/>");
        QTest::newRow("big, an id given twice")
            << QByteArray(big).replace("<section>", "<section id=\"s\"><p>1</p></section><section id=\"s\">");
    }
    void verdictIsValidateBooks()
    {
        QFETCH(QByteArray, book);
        settings({{QStringLiteral("SaveLog"), "1"}});
        QString expected;
        // ValidateBook is run first on the same file; its verdict and message are the expected
        // result for the run.
        const bool valid = ValidateBook(m_src + loose(QStringLiteral("b.fb2"), book), expected);
        TBookList rows;
        rows.Append(looseRow(QStringLiteral("b.fb2")));
        TRunSession run(rows, CurrentRunSetup());
        const TRunReport s = run.Execute();
        QCOMPARE(s.Count(TRowOutcome::Invalid), valid ? 0 : 1);
        // The source leaves src/ in both cases: valid books go to EndDir, invalid ones to BadDir.
        QVERIFY(!QFile::exists(m_src + QStringLiteral("b.fb2")));
        if (valid)
            return;
        QCOMPARE(ReadFile(m_bad + QStringLiteral("b.fb2")), book);
        // The run's log entry must carry ValidateBook's message text unchanged.
        QCOMPARE(ReadFile(m_log),
                 "\xEF\xBB\xBF" + (QStringLiteral("b.fb2 => ") + expected + QStringLiteral("\r\n")).toUtf8());
    }

    // Uses settings() with no SaveLog key; the old log stays exactly "old", while the invalid book
    // still goes to BadDir.
    void logOffLeavesLogAlone()
    {
        settings();
        PutFile(m_log, "old");
        TBookList rows;
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), SchemaInvalidBook())));
        TRunSession(rows, CurrentRunSetup()).Execute();
        QCOMPARE(ReadFile(m_log), QByteArray("old"));
        QCOMPARE(ReadFile(m_bad + QStringLiteral("a.fb2")), SchemaInvalidBook());
    }

    // The only row is added unticked, so the run does nothing to files, reports no progress, and
    // yet still rewrites the log.
    void noCheckedRowsRewritesTheLog()
    {
        settings({{QStringLiteral("SaveLog"), "1"}});
        PutFile(m_log, "\xEF\xBB\xBFold.fb2 => old entries\r\n\r\n");
        TBookList rows;
        // The second argument false appends the row unticked.
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), SchemaInvalidBook())), false);
        QList<int> percents;
        TRunCallbacks cb;
        cb.Progress = [&](int p) { percents << p; };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(s.Processed(), 0);
        QVERIFY(percents.isEmpty());
        // The old entries are dropped: only the prefix remains.
        QCOMPARE(ReadFile(m_log), QByteArray("\xEF\xBB\xBF"));
        QVERIFY(QFile::exists(m_src + QStringLiteral("a.fb2")));
    }

    // With Rename and Sort off, the book keeps its own name and lands directly in EndDir, with no
    // letter or author folders.
    void plainMoveWithEverythingOff()
    {
        settings({{QStringLiteral("Rename"), "0"}, {QStringLiteral("Sort"), "0"}});
        TBookList rows;
        const QByteArray book = ValidBook(QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"));
        rows.Append(looseRow(loose(QStringLiteral("Книга.fb2"), book)));
        TRunSession(rows, CurrentRunSetup()).Execute();
        QCOMPARE(ReadFile(m_end + QStringLiteral("Книга.fb2")), book);
        QVERIFY(!QFile::exists(m_src + QStringLiteral("Книга.fb2")));
    }

    void percentages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("percents");
        QTest::newRow("one") << 1 << QList<int>{100};
        // Three rows give 33, 66, 100, consistent with whole-number division: 100/3 = 33, 200/3 =
        // 66, 300/3 = 100.
        QTest::newRow("three") << 3 << QList<int>{33, 66, 100};
    }
    void percentages()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, percents);
        settings();
        TBookList list;
        for (int i = 0; i < rows; ++i)
            list.Append(looseRow(loose(QStringLiteral("%1.fb2").arg(i), SchemaInvalidBook(QString::number(i)))));
        // An extra unticked row must not count in the total, or three rows would report 25, 50, 75
        // and stop short of 100.
        list.Append(looseRow(loose(QStringLiteral("unchecked.fb2"), SchemaInvalidBook())), false);
        QList<int> seen;
        TRunCallbacks cb;
        cb.Progress = [&](int p) { seen << p; };
        TRunSession(list, CurrentRunSetup(), cb).Execute();
        QCOMPARE(seen, percents);
    }

    // Cancel clicked while row `at` is being done: that row is finished, the next checked row is
    // reached (its archive entry extracted) and left untouched, and the log holds the rows so far.
    void cancelAfterRow_data()
    {
        QTest::addColumn<int>("at");
        // `at` is the zero-based row being done when Cancel comes; 3 is the last of the four rows.
        QTest::newRow("after the first") << 0;
        QTest::newRow("after the second") << 1;
        QTest::newRow("at the last") << 3;
    }
    void cancelAfterRow()
    {
        QFETCH(int, at);
        settings({{QStringLiteral("SaveLog"), "1"}});
        TBookList rows;
        QList<QByteArray> books;
        const QString zip = m_src + QStringLiteral("books.zip");
        QList<std::pair<QString, QByteArray>> entries;
        // Even-numbered books are loose files; odd-numbered ones go into books.zip, so the rows
        // alternate loose, archive, loose, archive.
        for (int i = 0; i < 4; ++i) {
            books << SchemaInvalidBook(QString::number(i));
            if (i % 2)
                entries.append({QStringLiteral("%1.fb2").arg(i), books.last()});
        }
        MakeZip(zip, entries);
        const QByteArray zipBytes = ReadFile(zip);
        for (int i = 0; i < 4; ++i)
            rows.Append(i % 2 ? archiveRow(zip, QStringLiteral("%1.fb2").arg(i))
                              : looseRow(loose(QStringLiteral("%1.fb2").arg(i), books[i])));

        int reached = 0;
        TRunCallbacks cb;
        TRunOptions options;
        // Cancels on the checkpoint call whose zero-based count equals at + 1; for at = 0 that is
        // the second call.
        cb.Checkpoint = [&] {
            if (reached++ == at + 1)
                options.Cancel.Cancel();
        };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb, options).Execute();
        // Cancel at the last row leaves nothing unreached, so the run is not reported as
        // cancelled.
        QCOMPARE(s.Cancelled, at < 3);
        QCOMPARE(s.Processed(), qMin(at + 1, 4));
        for (int i = 0; i < 4; ++i) {
            const bool done = i <= at;
            // All four books are schema-invalid, so each processed row, loose or archive, ends up
            // in BadDir under its entry name.
            QCOMPARE(QFile::exists(m_bad + QStringLiteral("%1.fb2").arg(i)), done);
            if (i % 2 == 0)
                QCOMPARE(QFile::exists(m_src + QStringLiteral("%1.fb2").arg(i)), !done);
        }
        // Extracting entries from books.zip and cancelling must not rewrite the archive.
        QCOMPARE(ReadFile(zip), zipBytes);
        const QString log = QString::fromUtf8(ReadFile(m_log));
        QCOMPARE(log.count(QStringLiteral(".fb2 => ")), qMin(at + 1, 4));
        // Loose books 0 and 2 must each be found exactly once; archive books 1 and 3 at most once
        // among outputs.
        verifyNothingLost({books[0], books[2]}, {books[1], books[3]});
    }

    // Packed books leave their place once their archives are on the disk, which the run makes
    // sure of for many archives at once: a row is reported only then, in list order, and a
    // cancelled run still finishes the rows it did.
    void packedBooksGoWhenReported_data()
    {
        // Cancelling at 133 of 140 rows leaves seven rows not done.
        QTest::addColumn<int>("cancelAt");  // -1: to the end
        QTest::newRow("to the end") << -1;
        QTest::newRow("cancelled") << 133;
    }
    void packedBooksGoWhenReported()
    {
        QFETCH(int, cancelAt);
        settings({{QStringLiteral("Archive"), "1"}, {QStringLiteral("SaveLog"), "1"}});
        // Row 3 is the one invalid book; the other titles are all different ("Книга i"), so no two
        // valid books compete for one name.
        const int count = 140, invalidAt = 3;
        TBookList rows;
        QList<TRunRows::RowId> ids;
        QList<QByteArray> books;
        for (int i = 0; i < count; ++i) {
            books << (i == invalidAt ? SchemaInvalidBook()
                                     : ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"),
                                                 QStringLiteral("Книга %1").arg(i)));
            ids << rows.Append(looseRow(loose(QStringLiteral("%1.fb2").arg(i), books.last())));
        }
        QList<TRunRows::RowId> reported;
        int reached = 0;
        TRunCallbacks cb;
        TRunOptions options;
        // Same counting as in cancelAfterRow: cancel on the checkpoint call numbered cancelAt + 1,
        // giving cancelAt + 1 rows done.
        cb.Checkpoint = [&] {
            if (cancelAt >= 0 && reached++ == cancelAt + 1)
                options.Cancel.Cancel();
        };
        // Checked at the moment each row is reported: its source must already be gone and its
        // output file present, so a report never runs ahead of the archive on disk.
        cb.RowDone = [&](const TRowReport &r) {
            reported << r.Row;
            // The outcome is checked by position in the report order, which must be list order, so
            // the fourth report is the invalid one.
            QCOMPARE(r.Outcome, reported.size() - 1 == invalidAt ? TRowOutcome::Invalid : TRowOutcome::Placed);
            QVERIFY2(!QFile::exists(r.WorkingPath), qPrintable(r.WorkingPath));
            QVERIFY2(QFile::exists(r.OutputPath), qPrintable(r.OutputPath));
        };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb, options).Execute();
        // With cancelAt = 133, done = 134; to the end, all 140.
        const int done = cancelAt < 0 ? count : cancelAt + 1;
        QCOMPARE(s.Cancelled, cancelAt >= 0);
        QCOMPARE(reported, ids.mid(0, done));
        // One less than done because row 3 is invalid rather than placed.
        QCOMPARE(s.Count(TRowOutcome::Placed), done - 1);
        // Sources of rows from `done` onward are still in src/, so a cancel loses no book.
        for (int i = 0; i < count; ++i)
            QCOMPARE(QFile::exists(m_src + QStringLiteral("%1.fb2").arg(i)), i >= done);
        verifyNothingLost(books);
        verifyNoScratchFiles();
    }

    // A Cancel clicked for an earlier run (its token) is not this run's.
    void cancelBeforeTheRunDoesNotStopIt()
    {
        // The cancelled token belongs to options that are never given to this run; the session
        // built without options must ignore it.
        settings();
        TRunOptions earlier;
        earlier.Cancel.Cancel();
        TBookList rows;
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), SchemaInvalidBook())));
        const TRunReport s = TRunSession(rows, CurrentRunSetup()).Execute();
        QVERIFY(!s.Cancelled);
        QCOMPARE(s.Count(TRowOutcome::Invalid), 1);
    }

    // The list changes while the run hands control to the message loop.
    void listChangesDuringTheRun()
    {
        settings();
        TBookList rows;
        QList<TRunRows::RowId> ids;
        // Row 3 starts unticked (i != 3); the others start ticked.
        for (int i = 0; i < 5; ++i)
            ids << rows.Append(looseRow(loose(QStringLiteral("%1.fb2").arg(i), SchemaInvalidBook(QString::number(i)))),
                               i != 3);
        int calls = 0;
        QList<int> percents;
        QList<TRunRows::RowId> reported;
        TRunCallbacks cb;
        cb.Progress = [&](int p) { percents << p; };
        cb.RowDone = [&](const TRowReport &r) { reported << r.Row; };
        // Only the first checkpoint changes ticks, before rows 1 and 3 are reached.
        cb.Checkpoint = [&] {
            if (++calls == 1) {
                rows.SetChecked(ids[1], false);  // unchecked before it is reached: skipped
                rows.SetChecked(ids[3], true);  // checked before it is reached: done
            }
        };
        TRunSession(rows, CurrentRunSetup(), cb).Execute();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(QFile::exists(m_bad + QStringLiteral("%1.fb2").arg(i)), i != 1);
        // The progress total changes mid-run, and the last value must still be 100.
        QCOMPARE(percents.last(), 100);
        QCOMPARE(reported, (QList<TRunRows::RowId>{ids[0], ids[2], ids[3], ids[4]}));
    }

    void everyRowUncheckedDuringTheRun()
    {
        settings();
        TBookList rows;
        QList<TRunRows::RowId> ids;
        for (int i = 0; i < 3; ++i)
            ids << rows.Append(looseRow(loose(QStringLiteral("%1.fb2").arg(i), SchemaInvalidBook(QString::number(i)))));
        QList<int> percents;
        TRunCallbacks cb;
        cb.Progress = [&](int p) { percents << p; };
        // Every checkpoint unticks all rows, so only the row already in hand is done, and its
        // progress value is 100.
        cb.Checkpoint = [&] {
            for (auto id : ids)
                rows.SetChecked(id, false);
        };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(s.Processed(), 1);
        QCOMPARE(percents, QList<int>{100});
    }

    void rowsClearedDuringTheRunAreNotWalked()
    {
        settings();
        TBookList rows;
        for (int i = 0; i < 3; ++i)
            rows.Append(looseRow(loose(QStringLiteral("%1.fb2").arg(i), SchemaInvalidBook(QString::number(i)))));
        TRunCallbacks cb;
        // Clearing the list at a checkpoint must leave the run nothing to walk; 0.fb2, the row in
        // hand, is the one finished.
        cb.Checkpoint = [&] { rows.Clear(); };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(s.Processed(), 1);  // the row in hand is finished
        QVERIFY(QFile::exists(m_src + QStringLiteral("1.fb2")));
        QVERIFY(QFile::exists(m_src + QStringLiteral("2.fb2")));
    }

    // A run over a snapshot (the window's, on its worker thread) does the rows ticked when it
    // started, in their order then, whatever becomes of the list meanwhile.
    void snapshotKeepsTheRowsOfTheStart()
    {
        settings();
        TBookList rows;
        QList<TRunRows::RowId> ids;
        for (int i = 0; i < 4; ++i)
            ids << rows.Append(looseRow(loose(QStringLiteral("%1.fb2").arg(i), SchemaInvalidBook(QString::number(i)))),
                               i != 2);
        // The snapshot holds rows 0, 1 and 3 as ticked at this point.
        const TRowSnapshot snapshot(rows);
        QCOMPARE(snapshot.CheckedCount(), 3);
        QList<TRunRows::RowId> done;
        TRunCallbacks cb;
        // The live list is changed and then emptied at each checkpoint; the run over the snapshot
        // must not see either change.
        cb.Checkpoint = [&] {
            rows.SetChecked(ids[3], false);
            rows.Clear();
        };
        cb.RowDone = [&](const TRowReport &r) { done << r.Row; };
        const TRunReport s = TRunSession(snapshot, CurrentRunSetup(), cb).Execute();
        QCOMPARE(done, (QList<TRunRows::RowId>{ids[0], ids[1], ids[3]}));
        QCOMPARE(s.Count(TRowOutcome::Invalid), 3);
        // Row 2 was unticked when the snapshot was taken, so its book stays in src/.
        QVERIFY(QFile::exists(m_src + QStringLiteral("2.fb2")));
    }

    void secondRunInsideARunIsRefused()
    {
        settings();
        TBookList rows, other;
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), SchemaInvalidBook(QStringLiteral("a")))));
        rows.Append(looseRow(loose(QStringLiteral("b.fb2"), SchemaInvalidBook(QStringLiteral("b")))));
        // The nested run's row points at the same b.fb2 the outer run will process, so the two
        // runs would act on one file if the second were let in.
        other.Append(looseRow(QStringLiteral("b.fb2")));
        QString refused;
        TRunCallbacks cb;
        // Inside a running session, IsRunning is true and starting another Execute throws EOrvane
        // with the RunAlreadyGoing text; the exception is caught so the outer run can go on.
        cb.Checkpoint = [&] {
            QVERIFY(TRunSession::IsRunning());
            try {
                TRunSession(other, CurrentRunSetup()).Execute();
            } catch (const EOrvane &e) {
                refused = e.Message();
            }
        };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(refused, TRunSession::RunAlreadyGoing());
        // Both outer rows are still done after the refused nested attempt.
        QCOMPARE(s.Count(TRowOutcome::Invalid), 2);
        QVERIFY(!TRunSession::IsRunning());
    }

    void rowWithoutRecordIsAnAssertion()
    {
        settings();
        // Entry returns null for every row, so the run cannot read any row's record.
        struct NoRecord : TBookList {
            const TListEntry *Entry(RowId) const override { return nullptr; }
        } rows;
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), SchemaInvalidBook())));
        TRunSession run(rows, CurrentRunSetup());
        // Execute throws; the report still holds the error text and counts as failed.
        QVERIFY_THROWS_EXCEPTION(EOrvane, run.Execute());
        QCOMPARE(run.Report().ErrorMessage, QStringLiteral("Assertion failure (_form\\frm_Main, line 1018)"));
        QCOMPARE(int(run.Report().Failed()), 1);
        // The running flag is cleared even when Execute leaves by an exception, so a later run is
        // not refused.
        QVERIFY(!TRunSession::IsRunning());
    }

    // Cases where the steps as written would replace or lose a book. Each row: books put in
    // place before the run, the rows, and what each row must come to.
    void nothingIsLost_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QList<int>>("outcomes");  // TRowOutcome per row
        // Kept as ints so they fit QList<int> and compare directly with the outcomes collected in
        // RowDone.
        const int placed = int(TRowOutcome::Placed), invalid = int(TRowOutcome::Invalid),
                  notPlaced = int(TRowOutcome::NotPlaced);
        // a.fb2 and b.fb2 are different books with the same author and title; the second must be
        // refused, not written over the first.
        QTest::newRow("two books, one name") << "same name" << false << QList<int>{placed, notPlaced};
        QTest::newRow("two books, one name, packed") << "same name" << true << QList<int>{placed, notPlaced};
        QTest::newRow("two books, one name, converted")
            << "same name, converted" << false << QList<int>{placed, notPlaced};
        QTest::newRow("two books, one name, converted and packed")
            << "same name, converted" << true << QList<int>{placed, notPlaced};
        // A .txt already at the target from before the run is replaced, not treated as a name
        // clash.
        QTest::newRow("a converted file from before the run is made anew")
            << "earlier output, converted" << false << QList<int>{placed};
        // A different book already at the target keeps its place; the new one is not placed.
        QTest::newRow("target taken before the run") << "target taken" << false << QList<int>{notPlaced};
        QTest::newRow("archive taken before the run") << "archive taken" << true << QList<int>{notPlaced};
        // A run killed after the book reached its place and before the source went: finished now.
        QTest::newRow("target holds this very book") << "target holds it" << false << QList<int>{placed};
        QTest::newRow("archive holds this very book") << "archive holds it" << true << QList<int>{placed};
        QTest::newRow("bad file taken") << "bad taken" << false << QList<int>{notPlaced};
        // The run makes the bad-files folder as it makes the output folder...
        QTest::newRow("no bad-files folder") << "no bad folder" << false << QList<int>{invalid};
        // ... unless something else has its name.
        QTest::newRow("a file where the bad-files folder should be")
            << "bad folder blocked" << false << QList<int>{notPlaced};
        QTest::newRow("a file where the target folder should be") << "folder blocked" << false << QList<int>{notPlaced};
        // Expected outcomes: a placed, x invalid, b clashes with a, and Чехов's book placed.
        QTest::newRow("mixed, packed") << "mixed" << true << QList<int>{placed, invalid, notPlaced, placed};
        // Longer than a file system takes (255 bytes): said so, and the book stays.
        QTest::newRow("file name too long") << "name too long" << false << QList<int>{notPlaced};
        QTest::newRow("folder name too long") << "folder too long" << false << QList<int>{notPlaced};
        QTest::newRow("folder name too long, packed") << "folder too long" << true << QList<int>{notPlaced};
        // One file reached by two paths is never "a copy already at its place" of itself.
        QTest::newRow("target is this very book under a second name")
            << "target is the book, linked" << false << QList<int>{placed};
        QTest::newRow("output folder reached through a bind mount")
            << "target is the book, mounted" << false << QList<int>{placed};
        QTest::newRow("bad-files folder reached through a bind mount")
            << "bad is the book, mounted" << false << QList<int>{invalid};
        // A link is read through but never moved: the book it leads to stays, so does the link.
        QTest::newRow("a link to a book") << "link" << false << QList<int>{notPlaced};
        QTest::newRow("a link to a book, packed") << "link" << true << QList<int>{notPlaced};
        QTest::newRow("a relative link to a book") << "relative link" << false << QList<int>{notPlaced};
        // No book, and never waited on.
        QTest::newRow("a FIFO named as a book") << "fifo" << false << QList<int>{notPlaced};
        QTest::newRow("a FIFO named as a book, packed") << "fifo" << true << QList<int>{notPlaced};
    }
    void nothingIsLost()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, pack);
        QFETCH(QList<int>, outcomes);
        // Only the "same name, converted" and "earlier output, converted" scenarios end in
        // "converted".
        const bool converted = scenario.endsWith(QLatin1String("converted"));
        // Conversion type "0" is the one whose output is the .txt checked at the end of this test.
        settings({{QStringLiteral("Archive"), pack ? "1" : "0"},
                  {QStringLiteral("SaveLog"), "1"},
                  {QStringLiteral("Convert"), converted ? "1" : "0"},
                  {QStringLiteral("ConvertType"), "0"}});
        // a and b differ only in body text, so they get one target name but stay different books
        // for verifyNothingLost.
        const QByteArray a = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"),
                                       QStringLiteral("Body a"));
        const QByteArray b = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"),
                                       QStringLiteral("Body b"));
        const QByteArray earlier = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"),
                                             QStringLiteral("Война и мир"), QStringLiteral("earlier"));
        const QByteArray broken = SchemaInvalidBook(QStringLiteral("bad"));
        QList<QByteArray> books;
        TBookList rows;
        // Kept alive until the test function returns, so the bind mount lasts through the run and
        // the final checks.
        std::unique_ptr<MountFixtures::TBindMount> mount;
        // Every book added this way is also recorded in `books`, for the exactly-once check at the
        // end.
        auto add = [&](const QString &name, const QByteArray &data) {
            rows.Append(looseRow(loose(name, data)));
            books << data;
        };
        const QString target = m_end + kTolstoyDir + kTolstoy;
        if (scenario.startsWith(QLatin1String("same name"))) {
            add(QStringLiteral("a.fb2"), a);
            add(QStringLiteral("b.fb2"), b);
        } else if (scenario == QLatin1String("earlier output, converted")) {
            // The earlier .txt holds "Body b", so the final check that "Body b" is absent also
            // proves it was replaced.
            PutFile(m_end + kTolstoyDir + QStringLiteral("Толстой Лев - Война и мир.txt"), "Body b, converted before");
            add(QStringLiteral("a.fb2"), a);
        } else if (scenario == QLatin1String("target taken")) {
            PutFile(target, earlier);
            // The book already at the target is counted too and must still be found exactly once
            // after the run.
            books << earlier;
            add(QStringLiteral("a.fb2"), a);
        } else if (scenario == QLatin1String("archive taken")) {
            MakeZip(target + QStringLiteral(".zip"), {{kTolstoy, earlier}});
            books << earlier;
            add(QStringLiteral("a.fb2"), a);
        } else if (scenario == QLatin1String("target holds it")) {
            // Here `a` is recorded once only: after the run the source is removed and the target
            // copy is that one book.
            PutFile(target, a);
            add(QStringLiteral("a.fb2"), a);
        } else if (scenario == QLatin1String("archive holds it")) {
            MakeZip(target + QStringLiteral(".zip"), {{kTolstoy, a}});
            add(QStringLiteral("a.fb2"), a);
        } else if (scenario == QLatin1String("bad taken")) {
            PutFile(m_bad + QStringLiteral("x.fb2"), NotXmlBook(QStringLiteral("earlier")));
            books << NotXmlBook(QStringLiteral("earlier"));
            add(QStringLiteral("x.fb2"), broken);
        } else if (scenario == QLatin1String("no bad folder")) {
            QDir(m_bad).removeRecursively();
            add(QStringLiteral("x.fb2"), broken);
        } else if (scenario == QLatin1String("bad folder blocked")) {
            QDir(m_bad).removeRecursively();
            // chopped(1) drops the trailing "/", so a regular file takes the bad-files folder's
            // name.
            PutFile(m_bad.chopped(1), "a file, not a folder");
            add(QStringLiteral("x.fb2"), broken);
        } else if (scenario == QLatin1String("folder blocked")) {
            // A file named like the letter folder "Т" blocks the sorted path below EndDir.
            PutFile(m_end + QStringLiteral("Т"), "a file, not a folder");
            add(QStringLiteral("a.fb2"), a);
        } else if (scenario == QLatin1String("name too long")) {
            // The long part is the title, which lands in the file name.
            add(QStringLiteral("a.fb2"),
                ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QString(150, QChar(0x416))));
        } else if (scenario == QLatin1String("folder too long")) {
            // The long part is the author's surname, which lands in the folder names.
            add(QStringLiteral("a.fb2"),
                ValidBook(QString(150, QChar(0x416)), QStringLiteral("Лев"), QStringLiteral("Война и мир")));
        } else if (scenario == QLatin1String("target is the book, linked")) {
            PutFile(target, a);
            // A hard link makes src/'s file and the target one file with one inode; the dev/inode
            // set in verifyNothingLost counts it once.
            QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(m_src + kTolstoy).constData())
                    == 0);
            rows.Append(looseRow(kTolstoy));
            books << a;
        } else if (scenario.endsWith(QLatin1String("the book, mounted"))) {
            // A run over the output (or the bad-files folder) reached through another mount: each
            // move there fails with EXDEV and finds "the same bytes" at its target.
            if (!g_ownMounts)
                QSKIP("this process may not mount");
            // The row points at the file through the alias, so the run sees a source path that
            // differs from the target path yet is the same file.
            const bool bad = scenario.startsWith(QLatin1String("bad"));
            const QString alias = path(QStringLiteral("alias/"));
            mount.reset(new MountFixtures::TBindMount(bad ? m_bad : m_end, alias));
            QVERIFY(mount->Mounted());
            const QString name = bad ? QStringLiteral("x.fb2") : kTolstoy;
            const QByteArray book = bad ? broken : a;
            PutFile((bad ? m_bad : m_end + kTolstoyDir) + name, book);
            TListEntry e = looseRow(name);
            e.FileDir = bad ? alias : alias + kTolstoyDir;
            e.FileSize = book.size();
            rows.Append(e);
            books << book;
        } else if (scenario.endsWith(QLatin1String("link"))) {
            // The real book lives outside all three checked folders; only the link in src/ is in
            // the list.
            const QString book = path(QStringLiteral("elsewhere/a.fb2"));
            PutFile(book, a);
            const QString to =
                scenario.startsWith(QLatin1String("relative")) ? QStringLiteral("../elsewhere/a.fb2") : book;
            QVERIFY(QFile::link(to, m_src + QStringLiteral("a.fb2")));
            rows.Append(looseRow(QStringLiteral("a.fb2")));
            books << a;
        } else if (scenario == QLatin1String("fifo")) {
            // A FIFO in src/ named as a book; the final lstat confirms it is still a FIFO.
            QCOMPARE(::mkfifo(QFile::encodeName(m_src + QStringLiteral("f.fb2")).constData(), 0600), 0);
            rows.Append(looseRow(QStringLiteral("f.fb2")));
        } else if (scenario == QLatin1String("mixed")) {
            add(QStringLiteral("a.fb2"), a);
            add(QStringLiteral("x.fb2"), broken);
            add(QStringLiteral("b.fb2"), b);
            add(QStringLiteral("c.fb2"),
                ValidBook(QStringLiteral("Чехов"), QStringLiteral("Антон"), QStringLiteral("Дом")));
        }

        QList<int> seen;
        QStringList messages;
        TRunCallbacks cb;
        // Collects every outcome in report order; for refused rows it also keeps the message and
        // checks the book still lies where it was.
        cb.RowDone = [&](const TRowReport &r) {
            seen << int(r.Outcome);
            if (r.Outcome == TRowOutcome::NotPlaced) {
                messages << r.Message;
                // A book that cannot be placed completely stays where it was.
                QCOMPARE(r.OutputPath, r.WorkingPath);
                QVERIFY2(QFile::exists(r.OutputPath), qPrintable(r.OutputPath));
            }
        };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(seen, outcomes);
        // The report's totals must agree with what RowDone saw.
        QCOMPARE(s.Count(TRowOutcome::NotPlaced), int(outcomes.count(int(TRowOutcome::NotPlaced))));
        QCOMPARE(s.Processed(), int(outcomes.size()));

        // Each failure is in the log, in Russian, naming the row.
        const QString log = QString::fromUtf8(ReadFile(m_log));
        for (const QString &m : messages) {
            // Every refusal message begins "Файл не " ("File not ...").
            QVERIFY2(m.startsWith(QStringLiteral("Файл не ")), qPrintable(m));
            if (scenario.endsWith(QLatin1String("too long")))
                QVERIFY2(m.contains(QStringLiteral("слишком длинное имя")), qPrintable(m));
            // Each message reaches the log right after " => ".
            QVERIFY2(log.contains(QStringLiteral(" => ") + m), qPrintable(log));
        }
        verifyNothingLost(books);
        verifyNoScratchFiles();
        if (scenario.endsWith(QLatin1String("link"))) {
            QCOMPARE(ReadFile(path(QStringLiteral("elsewhere/a.fb2"))), a);
            QVERIFY(QFileInfo(m_src + QStringLiteral("a.fb2")).isSymLink());
        }
        // A row refused for a long name must not leave behind the folders it began to make below
        // EndDir.
        if (scenario.endsWith(QLatin1String("too long")))  // no empty folder left by the row
            QCOMPARE(QDir(m_end).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (scenario == QLatin1String("fifo")) {
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(m_src + QStringLiteral("f.fb2")).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        }
        if (converted) {
            // The first book's text is the one at the target: not replaced by the second's, and
            // replacing what was there before the run.
            const QString txt = m_end + kTolstoyDir + QStringLiteral("Толстой Лев - Война и мир.txt");
            // With packing, the text is read from inside the .txt.zip under the .txt's own file
            // name.
            const QByteArray out =
                pack ? ZipContents(txt + QStringLiteral(".zip")).value(QFileInfo(txt).fileName()) : ReadFile(txt);
            QVERIFY(out.contains("Body a"));
            QVERIFY(!out.contains("Body b"));
        }
    }

    // A book another program takes away while the run works on it: that row is not placed, and
    // the run goes on with the next.
    void bookGoneDuringTheRun_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::newRow("moved") << false;
        QTest::newRow("packed") << true;
    }
    void bookGoneDuringTheRun()
    {
        QFETCH(bool, pack);
        settings({{QStringLiteral("Archive"), pack ? "1" : "0"}});
        TBookList rows;
        rows.Append(looseRow(
            loose(QStringLiteral("a.fb2"),
                  ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир")))));
        rows.Append(
            looseRow(loose(QStringLiteral("b.fb2"),
                           ValidBook(QStringLiteral("Чехов"), QStringLiteral("Антон"), QStringLiteral("Дом")))));
        TRunCallbacks cb;
        // Removes a.fb2 as soon as the run names it as its current path, as if another program
        // took it.
        cb.CurrentPath = [&](const QString &p) {
            if (p.endsWith(QLatin1String("a.fb2")))
                QFile::remove(p);
        };
        QList<int> seen;
        cb.RowDone = [&](const TRowReport &r) { seen << int(r.Outcome); };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb).Execute();
        // A vanished book is a row outcome, not a run failure.
        QVERIFY(!s.Failed());
        // a is not placed; b is still placed afterwards.
        QCOMPARE(seen, (QList<int>{int(TRowOutcome::NotPlaced), int(TRowOutcome::Placed)}));
        QVERIFY(QFile::exists(m_end + QStringLiteral("Ч/Чехов Антон/Чехов Антон - Дом.fb2")
                              + QLatin1String(pack ? ".zip" : "")));
    }

    // Two entries of one name are two books: each row works on its own entry.
    void sameNameTwiceInOneArchive()
    {
        settings();
        const QByteArray one =
            ValidBook(QStringLiteral("Чехов"), QStringLiteral("Антон"), QStringLiteral("Дом"), QStringLiteral("one"));
        const QByteArray two = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"),
                                         QStringLiteral("Война и мир"), QStringLiteral("two"));
        QJsonArray entries;
        // Both entries are stored as "same.fb2", so they differ only in their content.
        for (const QByteArray &book : {one, two})
            entries.append(QJsonObject{{"name", "same.fb2"}, {"data", QString::fromUtf8(book)}});
        const QString zip = m_src + QStringLiteral("twice.zip");
        // Craft builds the archive from a JSON description, which lets one archive hold two
        // entries with one name.
        QVERIFY(
            ZipFixtures::Craft(zip, QJsonDocument(QJsonObject{{"entries", entries}}).toJson(QJsonDocument::Compact)));
        TBookList rows;
        // BookSourceRows lists the archive's books as rows; both come out ticked.
        for (const TListEntry &e : BookSourceRows(zip))
            rows.Append(e);
        QCOMPARE(rows.CheckedCount(), 2);
        QList<QByteArray> placed;
        TRunCallbacks cb;
        cb.RowDone = [&](const TRowReport &r) {
            QCOMPARE(r.Outcome, TRowOutcome::Placed);
            // Reading each output in report order shows that each row took its own entry and not
            // the first one of that name twice.
            placed << ReadFile(r.OutputPath);
        };
        TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(placed, (QList<QByteArray>{one, two}));
    }

    void entryInAFolderOfItsArchive()
    {
        settings();
        const QString zip = m_src + QStringLiteral("books.zip");
        const QByteArray a = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"));
        const QByteArray b = ValidBook(QStringLiteral("Чехов"), QStringLiteral("Антон"), QStringLiteral("Дом"));
        // Entries sit in subfolders of the archive; archiveRow splits each path into StoredPath
        // and FileName.
        MakeZip(zip, {{QStringLiteral("x/book.fb2"), a}, {QStringLiteral("y/z/book.fb2"), b}});
        TBookList rows;
        rows.Append(archiveRow(zip, QStringLiteral("x/book.fb2")));
        rows.Append(archiveRow(zip, QStringLiteral("y/z/book.fb2")));
        const TRunReport s = TRunSession(rows, CurrentRunSetup()).Execute();
        QCOMPARE(s.Count(TRowOutcome::Placed), 2);
        // The archive's folder layout does not carry over: each book is sorted by its own author
        // like a loose file.
        QCOMPARE(ReadFile(m_end + kTolstoyDir + kTolstoy), a);
        QCOMPARE(ReadFile(m_end + QStringLiteral("Ч/Чехов Антон/Чехов Антон - Дом.fb2")), b);
    }

    // "Валидация" off: no validation; a book that cannot be loaded goes to the bad-files folder
    // with the loader's message, and the run goes on.
    void validationOff()
    {
        // Valid "0" turns schema validation off.
        settings({{QStringLiteral("Valid"), "0"}, {QStringLiteral("SaveLog"), "1"}});
        TBookList rows;
        rows.Append(looseRow(loose(QStringLiteral("x.fb2"), NotXmlBook())));
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), SchemaInvalidBook())));
        QStringList messages;
        TRunCallbacks cb;
        cb.RowDone = [&](const TRowReport &r) { messages << r.Message; };
        const TRunReport s = TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(s.Count(TRowOutcome::Invalid), 1);
        // Not validated, so the schema-invalid a.fb2 is placed.
        QCOMPARE(s.Count(TRowOutcome::Placed), 1);  // not validated, so placed although the schema refuses it
        QVERIFY(QFile::exists(m_bad + QStringLiteral("x.fb2")));
        // A book the loader cannot read still goes to BadDir, but its message does not have the
        // validator's error-code form.
        QVERIFY(!messages[0].startsWith(QStringLiteral("Код ошибки")));
        QVERIFY(messages[0].endsWith(QStringLiteral("\r\n")));
        // The log holds only x.fb2's entry, in the usual "name => message" plus CRLF form.
        QCOMPARE(ReadFile(m_log),
                 "\xEF\xBB\xBF" + (QStringLiteral("x.fb2 => ") + messages[0] + QStringLiteral("\r\n")).toUtf8());
    }

    void dryRunChangesNothing()
    {
        settings({{QStringLiteral("Archive"), "1"}, {QStringLiteral("SaveLog"), "1"}});
        TBookList rows;
        const QByteArray a = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"),
                                       QStringLiteral("Body a"));
        const QByteArray b = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"),
                                       QStringLiteral("Body b"));
        rows.Append(looseRow(loose(QStringLiteral("a.fb2"), a)));
        rows.Append(looseRow(loose(QStringLiteral("b.fb2"), b)));
        rows.Append(looseRow(loose(QStringLiteral("x.fb2"), SchemaInvalidBook())));
        // The whole temporary root is recorded, log and config included, and must be identical
        // after the run.
        const auto before = ContentsBelow(m_root->path());
        QList<std::pair<int, QString>> seen;
        TRunCallbacks cb;
        cb.RowDone = [&](const TRowReport &r) { seen.append({int(r.Outcome), r.OutputPath}); };
        // TRunOptions has its first member set to true, the option under which this run must leave
        // every file as it was.
        TRunSession(rows, CurrentRunSetup(), cb, TRunOptions{true}).Execute();
        QCOMPARE(ContentsBelow(m_root->path()), before);
        const QString zip = m_end + kTolstoyDir + kTolstoy + QStringLiteral(".zip");
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0], std::make_pair(int(TRowOutcome::Placed), zip));
        // b is refused because a would take that name, although nothing was written.
        QCOMPARE(seen[1].first, int(TRowOutcome::NotPlaced));  // the first book took the name
        // The report still names the path in BadDir that the invalid book would take.
        QCOMPARE(seen[2], std::make_pair(int(TRowOutcome::Invalid), m_bad + QStringLiteral("x.fb2")));
    }

    // An output folder that is not set (or not a full path) ends the run before a book moves.
    void outputFolderNotSet_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("endDir");
        // An empty EndDir fails whether or not sorting is on, and so does a relative one.
        QTest::newRow("empty, sorting off") << "0" << QString();
        QTest::newRow("empty, sorting on") << "1" << QString();
        QTest::newRow("relative") << "0" << QStringLiteral("out/");
    }
    void outputFolderNotSet()
    {
        QFETCH(QString, sort);
        QFETCH(QString, endDir);
        settings({{QStringLiteral("Sort"), sort}, {QStringLiteral("EndDir"), endDir}});
        TBookList rows;
        rows.Append(looseRow(
            loose(QStringLiteral("a.fb2"), ValidBook(QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")))));
        TRunSession run(rows, CurrentRunSetup());
        QVERIFY_THROWS_EXCEPTION(EOrvane, run.Execute());
        // The run ends with an EOrvane before touching any row, so a.fb2 stays in src/.
        QCOMPARE(run.Report().ErrorMessage, QStringLiteral("Unable to create directory"));
        QVERIFY(QFile::exists(m_src + QStringLiteral("a.fb2")));
    }

    // Folders typed without their "/" still take the books inside, never beside them.
    void foldersWithoutTrailingSlash()
    {
        // chopped(1) drops the trailing "/" from both folder settings.
        settings({{QStringLiteral("EndDir"), m_end.chopped(1)}, {QStringLiteral("BadDir"), m_bad.chopped(1)}});
        TBookList rows;
        rows.Append(looseRow(
            loose(QStringLiteral("a.fb2"), ValidBook(QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")))));
        rows.Append(looseRow(loose(QStringLiteral("x.fb2"), SchemaInvalidBook())));
        QList<TRowReport> seen;
        TRunCallbacks cb;
        cb.RowDone = [&](const TRowReport &r) { seen.append(r); };
        TRunSession(rows, CurrentRunSetup(), cb).Execute();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].Outcome, TRowOutcome::Placed);
        QVERIFY2(seen[0].OutputPath.startsWith(m_end), qPrintable(seen[0].OutputPath));
        QVERIFY(QFile::exists(seen[0].OutputPath));
        QCOMPARE(seen[1].Outcome, TRowOutcome::Invalid);
        QCOMPARE(seen[1].OutputPath, m_bad + QStringLiteral("x.fb2"));
        QVERIFY(QFile::exists(seen[1].OutputPath));
        // Nothing lies beside the folders.
        QCOMPARE(QDir(m_root->path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                     .filter(QRegularExpression(QStringLiteral("^(end|bad)."))),
                 QStringList());
    }

    // Without a bad-files folder an invalid book stays where it was and is reported.
    void badFolderNotSet()
    {
        // An empty BadDir must not turn "x.fb2" into a path relative to the working folder.
        settings({{QStringLiteral("BadDir"), QString()}, {QStringLiteral("SaveLog"), "1"}});
        TBookList rows;
        rows.Append(looseRow(loose(QStringLiteral("x.fb2"), SchemaInvalidBook())));
        const TRunReport s = TRunSession(rows, CurrentRunSetup()).Execute();
        QCOMPARE(s.Count(TRowOutcome::NotPlaced), 1);
        QVERIFY(QFile::exists(m_src + QStringLiteral("x.fb2")));
        // No copy may turn up in the process's current directory, the place an empty folder plus a
        // bare name would point to.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x.fb2"))));
        // The log entry says the file was not moved to the bare name "x.fb2" ("Файл не перемещён
        // в").
        QVERIFY(QString::fromUtf8(ReadFile(m_log)).contains(QStringLiteral("x.fb2 => Файл не перемещён в \"x.fb2\"")));
    }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication with no GUI and runs every private slot of TestRun
// as a test.
QTEST_GUILESS_MAIN(TestRun)
#include "test_run.moc"
