// orvane-cli run: the rows of files, archives and folders, the settings of the given file, the
// summary, the exit status, the dry run that changes nothing, and the report file.

#include "CliRunner.h"
#include "RunFixtures.h"
#include "ZipFixtures.h"

#include <QtTest>

#include <csignal>

using namespace RunFixtures;
using ZipFixtures::ReadFile;

// init gives each test a fresh temporary root with a source folder of two valid books, one
// schema-invalid book and a zip holding a third, plus empty output and bad folders. settings()
// must be called before run(), because run always passes the settings file through --config.
class TestCliRun : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_root;
    // The folder paths end in a slash, so expected targets are built by appending relative names
    // and summary lines compare against them directly.
    QString m_src, m_end, m_bad, m_log, m_config;

    void settings(const QMap<QString, QString> &keys = {})
    {
        // Every settings file names this test's output, bad-file and log paths and turns the log
        // on; keys passed in replace these, for example EndDir set to an empty string.
        QMap<QString, QString> all{{QStringLiteral("EndDir"), m_end},
                                   {QStringLiteral("BadDir"), m_bad},
                                   {QStringLiteral("LogFile"), m_log},
                                   {QStringLiteral("SaveLog"), QStringLiteral("1")}};
        for (auto it = keys.begin(); it != keys.end(); ++it)
            all.insert(it.key(), it.value());
        WriteConfig(m_config, all);
    }

    CliResult run(const QStringList &args)
    {
        return RunCli(QStringList{QStringLiteral("run"), QStringLiteral("--config"), m_config} + args);
    }

private slots:
    void init()
    {
        // Resetting destroys the previous QTemporaryDir together with every file the last test
        // left, so each test starts from the same tree.
        m_root.reset(new QTemporaryDir);
        m_src = m_root->filePath(QStringLiteral("src/"));
        m_end = m_root->filePath(QStringLiteral("end/"));
        m_bad = m_root->filePath(QStringLiteral("bad/"));
        m_log = m_root->filePath(QStringLiteral("log.txt"));
        m_config = m_root->filePath(QStringLiteral("config.ini"));
        QDir().mkpath(m_end);
        QDir().mkpath(m_bad);
        const QByteArray tolstoy =
            ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"));
        PutFile(m_src + QStringLiteral("a.fb2"), tolstoy);
        PutFile(m_src + QStringLiteral("x.fb2"), SchemaInvalidBook());
        // c.fb2 is the same book as a.fb2, so whenever it is run it aims at a.fb2's target and is
        // reported as not placed.
        PutFile(m_src + QStringLiteral("sub/c.fb2"), tolstoy);  // a subfolder is not opened
        MakeZip(m_src + QStringLiteral("books.zip"),
                {{QStringLiteral("b.fb2"),
                  ValidBook(QStringLiteral("Чехов"), QStringLiteral("Антон"), QStringLiteral("Дом"))}});
    }

    void statusAndSummary_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("summary");  // "@end/", "@bad/" stand for the folders
        const QString books = QStringLiteral("\nПапка для книг: @end/"),
                      bad = QStringLiteral("\nПапка для плохих файлов: @bad/");
        // The two paths give a.fb2 and, from the archive, b.fb2: two processed, both placed.
        QTest::newRow("all placed") << "placed" << 0
                                    << "Обработано: 2, не прошли проверку: 0, не размещены: 0, ошибок: 0" + books;
        // From a folder given without --recursive, only a.fb2 and x.fb2 are taken, not books.zip
        // or sub/, so two are processed and one of them is invalid.
        QTest::newRow("folder with an invalid book")
            << "folder" << 1 << "Обработано: 2, не прошли проверку: 1, не размещены: 0, ошибок: 0" + books + bad;
        QTest::newRow("folders made by the run")
            << "new folders" << 1 << "Обработано: 2, не прошли проверку: 1, не размещены: 0, ошибок: 0" + books + bad;
        // a.fb2's target already exists, so the book counts as processed but not placed, and no
        // bad-folder line follows because nothing went there.
        QTest::newRow("target taken") << "taken" << 1
                                      << "Обработано: 1, не прошли проверку: 0, не размещены: 1, ошибок: 0" + books;
        // An error stops the run before any row is counted; the summary names no folder and the
        // status is 2 rather than 1.
        QTest::newRow("error ends the run")
            << "error" << 2 << "Обработано: 0, не прошли проверку: 0, не размещены: 0, ошибок: 1";
    }
    void statusAndSummary()
    {
        QFETCH(QString, case_);
        QFETCH(int, status);
        QFETCH(QString, summary);
        QStringList args;
        if (case_ == QLatin1String("placed")) {
            settings();
            args = QStringList{m_src + QStringLiteral("a.fb2"), m_src + QStringLiteral("books.zip")};
        } else if (case_ == QLatin1String("folder")) {
            settings();
            args = QStringList{m_src};
        } else if (case_ == QLatin1String("new folders")) {
            // Neither folder is there yet: a new user's first run.
            QDir(m_end).removeRecursively();
            QDir(m_bad).removeRecursively();
            settings();
            args = QStringList{m_src};
        } else if (case_ == QLatin1String("taken")) {
            settings();
            PutFile(m_end + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2"), "earlier");
            args = QStringList{m_src + QStringLiteral("a.fb2")};
        } else {
            // Sorting off together with an empty EndDir makes creating the target folder fail,
            // which is the run-ending error this case relies on.
            settings({{QStringLiteral("Sort"), QStringLiteral("0")}, {QStringLiteral("EndDir"), QString()}});
            args = QStringList{m_src + QStringLiteral("a.fb2")};
        }
        const CliResult r = run(args);
        QCOMPARE(r.status, status);
        // Only the tail of standard error is compared, with the placeholders replaced by this
        // test's folders, so the summary must name them exactly, trailing slash included.
        QVERIFY2(r.err.endsWith(
                     QString(summary).replace(QStringLiteral("@end/"), m_end).replace(QStringLiteral("@bad/"), m_bad)
                     + QLatin1Char('\n')),
                 qPrintable(r.err));

        if (case_ == QLatin1String("placed")) {
            QVERIFY(QFile::exists(m_end + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2")));
            QVERIFY(QFile::exists(m_end + QStringLiteral("Ч/Чехов Антон/Чехов Антон - Дом.fb2")));
            // Books are taken out of an archive without removing the archive itself.
            QVERIFY(QFile::exists(m_src + QStringLiteral("books.zip")));
            // With no invalid book, the log holds only its three leading bytes and no entry.
            QCOMPARE(ReadFile(m_log), QByteArray("\xEF\xBB\xBF"));
        } else if (case_ == QLatin1String("folder") || case_ == QLatin1String("new folders")) {
            QVERIFY(QFile::exists(m_bad + QStringLiteral("x.fb2")));
            QVERIFY(QFile::exists(m_end + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2")));
            QVERIFY(QFile::exists(m_src + QStringLiteral("sub/c.fb2")));
            // The log entry names the invalid file without its folder, followed by the words for
            // error code.
            QVERIFY(ReadFile(m_log).startsWith("\xEF\xBB\xBF"
                                               "x.fb2 => Код ошибки "));
        } else if (case_ == QLatin1String("taken")) {
            QVERIFY(QFile::exists(m_src + QStringLiteral("a.fb2")));
            // A taken target leaves the source where it is, and standard error says the file was
            // not moved.
            QVERIFY2(r.err.contains(m_src + QStringLiteral("a.fb2: Файл не перемещён в ")), qPrintable(r.err));
        } else {
            // The error line comes first, before the summary, and the source book stays put.
            QVERIFY2(r.err.startsWith(QStringLiteral("orvane-cli run: Unable to create directory\n")),
                     qPrintable(r.err));
            QVERIFY(QFile::exists(m_src + QStringLiteral("a.fb2")));
        }
    }

    // A path that gives nothing is an error, not a run of no rows; the other paths still run.
    void pathsThatGiveNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The test fills %1 with the path; the messages say the file was not found, or could not
        // be read because its links lead in a circle.
        QTest::newRow("missing folder") << "missing" << QStringLiteral("Файл \"%1\" не найден");
        QTest::newRow("link loop") << "loop" << QStringLiteral("Файл \"%1\" не прочитан: ссылки ведут по кругу");
    }
    void pathsThatGiveNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        settings();
        const QString bad = m_root->filePath(QStringLiteral("nothing"));
        if (kind == QLatin1String("loop")) {
            // Two symbolic links point at each other, so resolving either one never reaches a
            // file.
            QVERIFY(QFile::link(m_root->filePath(QStringLiteral("loop2")), bad));
            QVERIFY(QFile::link(bad, m_root->filePath(QStringLiteral("loop2"))));
        }
        const CliResult r = run({bad, m_src + QStringLiteral("a.fb2")});
        // The status is 1, not 2: the empty path is reported but not counted as an error in the
        // summary, and a.fb2 after it is still placed.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("orvane-cli run: ") + message.arg(bad) + u'\n'), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("ошибок: 0\n")), qPrintable(r.err));
        QVERIFY(QFile::exists(m_end + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2")));
    }

    void dryRunShowsAndChangesNothing()
    {
        // Archive=1 gives placed books a .zip suffix, as the dry-run targets below show.
        settings({{QStringLiteral("Archive"), QStringLiteral("1")}});
        // This is a map of every file under the root to its contents, so any file the dry run
        // creates, moves or changes, the log included, fails the comparison.
        const QMap<QString, QByteArray> before = ContentsBelow(m_root->path());
        const CliResult r = run({QStringLiteral("--dry-run"), m_src, m_src + QStringLiteral("books.zip")});
        // The status is 1 because x.fb2 is invalid, even though nothing was moved.
        QCOMPARE(r.status, 1);
        QCOMPARE(ContentsBelow(m_root->path()), before);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each row holds source, outcome and target separated by tabs, and a book inside an
        // archive is named archive#entry. The folder contributes only a.fb2 and x.fb2, so b.fb2
        // appears once, through the explicit archive path.
        QCOMPARE(lines,
                 (QStringList{
                     m_src + QStringLiteral("a.fb2\tplaced\t") + m_end
                         + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2.zip"),
                     m_src + QStringLiteral("x.fb2\tinvalid\t") + m_bad + QStringLiteral("x.fb2"),
                     m_src + QStringLiteral("books.zip#b.fb2\tplaced\t") + m_end
                         + QStringLiteral("Ч/Чехов Антон/Чехов Антон - Дом.fb2.zip"),
                 }));
    }

    // --report: one line per row of the run, also for the rows an error kept the run from.
    void reportFile_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QStringList>("lines");  // "@src/", "@end/", "@bad/" stand for the folders
        // The folders are written as placeholders and replaced in reportFile, once init has made
        // this test's root.
        const QString tolstoy = QStringLiteral("@end/Т/Толстой Лев/Толстой Лев - Война и мир.fb2");
        // sub/c.fb2 is named directly here, so it runs and finds a.fb2's target taken. Its line is
        // the not-moved message followed by a reason that can vary, which is why only prefixes are
        // compared.
        QTest::newRow("run") << "run"
                             << QStringList{"@src/a.fb2\tplaced\t" + tolstoy,
                                            "@src/x.fb2\tinvalid\tЭлемент 'lang': этот элемент здесь не ожидается",
                                            "@src/books.zip#b.fb2\tplaced\t@end/Ч/Чехов Антон/Чехов Антон - Дом.fb2",
                                            "@src/sub/c.fb2\tnot-placed\tФайл не перемещён в \"" + tolstoy + "\": "};
        // The dry run reports c.fb2 as not placed even though a.fb2 was not really moved, so it
        // counts the targets earlier rows would have filled.
        QTest::newRow("dry run") << "dry"
                                 << QStringList{
                                        "@src/a.fb2\tplaced\t" + tolstoy, "@src/x.fb2\tinvalid\tЭлемент",
                                        "@src/books.zip#b.fb2\tplaced\t@end/Ч/Чехов Антон/Чехов Антон - Дом.fb2",
                                        "@src/sub/c.fb2\tnot-placed\tФайл не перемещён в \"" + tolstoy + "\": "};
        // The first row's error stops the run, yet every later row still gets a line marked not
        // reached, with the message that processing was stopped by an error.
        QTest::newRow("an error ends the run")
            << "error"
            << QStringList{"@src/a.fb2\terror\tUnable to create directory",
                           "@src/x.fb2\tnot-reached\tОбработка остановлена ошибкой",
                           "@src/books.zip#b.fb2\tnot-reached\tОбработка остановлена ошибкой",
                           "@src/sub/c.fb2\tnot-reached\tОбработка остановлена ошибкой"};
    }
    void reportFile()
    {
        QFETCH(QString, case_);
        QFETCH(QStringList, lines);
        if (case_ == QLatin1String("error"))
            settings({{QStringLiteral("Sort"), QStringLiteral("0")}, {QStringLiteral("EndDir"), QString()}});
        else
            settings();
        const QString report = m_root->filePath(QStringLiteral("report.tsv"));
        QStringList args{QStringLiteral("--report"), report};
        if (case_ == QLatin1String("dry"))
            args << QStringLiteral("--dry-run");
        args << m_src + QStringLiteral("a.fb2") << m_src + QStringLiteral("x.fb2")
             << m_src + QStringLiteral("books.zip") << m_src + QStringLiteral("sub/c.fb2");
        const CliResult r = run(args);
        QCOMPARE(r.status, case_ == QLatin1String("error") ? 2 : 1);
        const QByteArray data = ReadFile(report);
        // The report must end in a newline, and each line checked below has exactly two tabs, so
        // no reason field holds a tab.
        QVERIFY(data.endsWith('\n'));
        const QStringList written = QString::fromUtf8(data).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(written.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            QString want = lines[i];
            want.replace(QStringLiteral("@src/"), m_src)
                .replace(QStringLiteral("@end/"), m_end)
                .replace(QStringLiteral("@bad/"), m_bad);
            // Only prefixes are compared, since reasons may carry more text.
            QVERIFY2(written[i].startsWith(want), qPrintable(written[i] + QStringLiteral("\n  wanted: ") + want));
            QCOMPARE(written[i].count(QLatin1Char('\t')), 2);
        }
    }

    // A file named .zip that is no archive is one row in error; the books around it are run.
    void unreadableArchiveAmongBooks_data()
    {
        QTest::addColumn<bool>("dry");
        QTest::newRow("run") << false;
        QTest::newRow("dry run") << true;
    }
    void unreadableArchiveAmongBooks()
    {
        QFETCH(bool, dry);
        settings();
        // The file has a .zip name, but plain text inside.
        PutFile(m_src + QStringLiteral("damaged.zip"), "not an archive at all");
        const QString report = m_root->filePath(QStringLiteral("report.tsv"));
        QStringList args{QStringLiteral("--report"), report};
        if (dry)
            args << QStringLiteral("--dry-run");
        args << m_src + QStringLiteral("a.fb2") << m_src + QStringLiteral("damaged.zip")
             << m_src + QStringLiteral("books.zip");
        const QMap<QString, QByteArray> before = ContentsBelow(m_src);
        const CliResult r = run(args);
        // Two books are processed and one error is counted, yet the status is 1 rather than the 2
        // of an ending error, because the run goes on past the archive.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Обработано: 2, не прошли проверку: 0, не размещены: 0, ошибок: 1\n")),
                 qPrintable(r.err));

        const QString tolstoy = m_end + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2");
        const QString chekhov = m_end + QStringLiteral("Ч/Чехов Антон/Чехов Антон - Дом.fb2");
        const QString damaged = m_src + QStringLiteral("damaged.zip");
        const QString reason = QStringLiteral("Zip: File \"%1\" is not a ZIP archive").arg(damaged);
        const QStringList lines = QString::fromUtf8(ReadFile(report)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], m_src + QStringLiteral("a.fb2\tplaced\t") + tolstoy);
        // The zip reader's reason names the damaged file; the report line starts with it and may
        // continue.
        QVERIFY2(lines[1].startsWith(damaged + QStringLiteral("\terror\t") + reason), qPrintable(lines[1]));
        QCOMPARE(lines[2], m_src + QStringLiteral("books.zip#b.fb2\tplaced\t") + chekhov);
        if (dry) {
            QCOMPARE(ContentsBelow(m_src), before);
            const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(out.size(), 3);
            QCOMPARE(out[0], m_src + QStringLiteral("a.fb2\tplaced\t") + tolstoy);
            // A dry run's standard output puts an empty target field between the outcome and the
            // reason, hence two tabs, while the report file has one.
            QVERIFY2(out[1].startsWith(damaged + QStringLiteral("\terror\t\t") + reason), qPrintable(out[1]));
            QCOMPARE(out[2], m_src + QStringLiteral("books.zip#b.fb2\tplaced\t") + chekhov);
        } else {
            QVERIFY(QFile::exists(tolstoy));
            QVERIFY(QFile::exists(chekhov));
            // The damaged archive stays in the source folder and is not moved to the bad folder.
            QVERIFY(QFile::exists(damaged));
            QVERIFY2(r.err.contains(damaged + QStringLiteral(": ") + reason), qPrintable(r.err));
        }
    }

    // A report that cannot be written is said so, and the run's books are placed all the same.
    void reportFileNotWritable()
    {
        settings();
        const QString report = m_root->filePath(QStringLiteral("no/such/folder/report.tsv"));
        const CliResult r = run({QStringLiteral("--report"), report, m_src + QStringLiteral("a.fb2")});
        // An unwritable report makes the status 2, yet the book is still placed.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("orvane-cli run: Cannot create file \"%1\".").arg(report)),
                 qPrintable(r.err));
        QVERIFY(QFile::exists(m_end + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2")));
    }

    // The dry run of a new user: the folders are not there; the books would be placed and the
    // invalid one moved all the same, and it says which folders the run will make.
    void dryRunNamesTheFoldersItWouldMake()
    {
        QDir(m_end).removeRecursively();
        QDir(m_bad).removeRecursively();
        settings();
        const CliResult r = run({QStringLiteral("--dry-run"), m_src});
        // The targets are listed under folders that do not exist yet.
        QCOMPARE(r.out.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{m_src + QStringLiteral("a.fb2\tplaced\t") + m_end
                                  + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2"),
                              m_src + QStringLiteral("x.fb2\tinvalid\t") + m_bad + QStringLiteral("x.fb2")}));
        // After the rows, standard error names the output folder and then the bad folder as
        // folders the run will create.
        QVERIFY2(r.err.endsWith(QStringLiteral("Будет создана папка: ") + m_end
                                + QStringLiteral("\nБудет создана папка: ") + m_bad + u'\n'),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(m_end) && !QFileInfo::exists(m_bad));
    }

    // Paths as a shell gives them: one that is not there is an error row, never a book; "-"
    // reads them from standard input; --recursive takes the subfolders; --report - writes the
    // report to standard output.
    void pathsAsAShellGivesThem_data()
    {
        QTest::addColumn<QStringList>("args");  // "@src/" stands for the source folder
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("placed");  // below the output folder
        QTest::addColumn<QString>("err");  // a line standard error holds
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("status");
        const QString tolstoy = QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2");
        const QString chekhov = QStringLiteral("Ч/Чехов Антон/Чехов Антон - Дом.fb2");
        // A missing path prints an error line but counts neither as processed nor as an error, so
        // the summary shows one book and the status is 1.
        QTest::newRow("a missing path") << QStringList{"@src/no.fb2", "@src/a.fb2"} << QByteArray()
                                        << QStringList{tolstoy} << "orvane-cli run: Файл \"@src/no.fb2\" не найден"
                                        << "Обработано: 1, не прошли проверку: 0, не размещены: 0, ошибок: 0" << 1;
        // When "-" is the path argument, the paths come from standard input, one per line.
        QTest::newRow("- reads lines") << QStringList{"-"} << QByteArray("@src/a.fb2\n@src/books.zip\n")
                                       << QStringList{tolstoy, chekhov} << ""
                                       << "Обработано: 2, не прошли проверку: 0, не размещены: 0, ошибок: 0" << 0;
        // With --null the paths end in NUL bytes instead; the expected list is sorted in the test
        // before comparing, so its order here does not matter.
        QTest::newRow("- reads NUL-terminated paths")
            << QStringList{"--null", "-"} << QByteArray("@src/books.zip") + '\0' + "@src/sub/c.fb2" + '\0'
            << QStringList{chekhov, tolstoy} << ""
            << "Обработано: 2, не прошли проверку: 0, не размещены: 0, ошибок: 0" << 0;
        // --recursive also opens sub/ and the archive in the folder: four processed, x.fb2
        // invalid, and c.fb2 not placed because a.fb2's target is taken.
        QTest::newRow("--recursive") << QStringList{"--recursive", "@src/"} << QByteArray()
                                     << QStringList{chekhov, tolstoy} << "Файл не перемещён"
                                     << "Обработано: 4, не прошли проверку: 1, не размещены: 1, ошибок: 0" << 1;
    }
    void pathsAsAShellGivesThem()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, placed);
        QFETCH(QString, err);
        QFETCH(QString, summary);
        QFETCH(int, status);
        settings();
        for (QString &arg : args)
            arg.replace(QStringLiteral("@src/"), m_src);
        const CliResult r =
            RunCliWithInput(QStringList{QStringLiteral("run"), QStringLiteral("--config"), m_config} + args,
                            input.replace("@src/", QFile::encodeName(m_src)));
        // An empty expected line matches any standard error.
        QVERIFY2(r.err.contains(err.replace(QStringLiteral("@src/"), m_src)), qPrintable(r.err));
        QVERIFY2(r.err.contains(summary + u'\n'), qPrintable(r.err));
        QCOMPARE(r.status, status);
        QStringList below;
        // This collects every file under the output folder, relative to it; QMap keys come sorted,
        // so sorting the expected list makes the comparison independent of order.
        for (const QString &file : ContentsBelow(m_end).keys())
            below << file.mid(m_end.size());
        placed.sort();
        QCOMPARE(below, placed);
    }

    void reportToStandardOutput()
    {
        settings();
        const CliResult r = run({QStringLiteral("--report"), QStringLiteral("-"), m_src + QStringLiteral("a.fb2"),
                                 m_src + QStringLiteral("x.fb2")});
        QCOMPARE(r.status, 1);
        // Only the report goes to standard output, so splitting on newlines gives the two rows and
        // an empty last piece after the final newline.
        const QStringList lines = r.out.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0],
                 m_src + QStringLiteral("a.fb2\tplaced\t") + m_end
                     + QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2"));
        QVERIFY2(lines[1].startsWith(m_src + QStringLiteral("x.fb2\tinvalid\t")), qPrintable(lines[1]));
        QCOMPARE(lines[2], QString());
    }

    // SIGINT and SIGTERM end a run as Ctrl+C does: the row in hand is finished, the report and
    // the journal are written, and the status says which signal came.
    void signalsStopTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        // The expected statuses are 128 plus the signal number: 2 for SIGINT and 15 for SIGTERM.
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }
    void signalsStopTheRun()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        settings();
        const QString many = m_root->filePath(QStringLiteral("many/"));
        // Each book carries 20000 filler characters and one job is used, so 150 books take long
        // enough for the signal to arrive in the middle of the run.
        const QString filler(20000, u'x');
        constexpr int kBooks = 150;
        for (int i = 0; i < kBooks; ++i)
            PutFile(
                many + QStringLiteral("b%1.fb2").arg(i, 3, 10, QLatin1Char('0')),
                ValidBook(QStringLiteral("Автор%1").arg(i), QStringLiteral("Имя"), QStringLiteral("Книга"), filler));
        const QString report = m_root->filePath(QStringLiteral("report.tsv"));
        const QString journals = m_root->filePath(QStringLiteral("journals"));
        QProcess p;
        p.start(QStringLiteral(ORVANE_BIN_DIR "/orvane-cli"),
                {QStringLiteral("run"), QStringLiteral("--config"), m_config, QStringLiteral("--jobs"),
                 QStringLiteral("1"), QStringLiteral("--report"), report, QStringLiteral("--journal-dir"), journals,
                 many});
        QVERIFY(p.waitForStarted());
        // Once the first book is placed, the run is under way.
        while (p.state() != QProcess::NotRunning && QDir(m_end).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
            p.waitForFinished(2);
        ::kill(pid_t(p.processId()), signal);
        // A normal exit with the expected code shows the program caught the signal and ended
        // itself rather than being killed by it.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == status, qPrintable(err));
        QVERIFY(err.contains(QStringLiteral("Обработка прервана\n")));
        // Every row is in the report, what was placed and what was not reached.
        const QStringList lines = QString::fromUtf8(ReadFile(report)).split(u'\n', Qt::SkipEmptyParts);
        // Each of the 150 books has a report line: at least one placed, the rest not reached, and
        // the output folder holds exactly the placed ones.
        QCOMPARE(lines.size(), kBooks);
        const int placed = int(lines.filter(QStringLiteral("\tplaced\t")).size());
        QVERIFY(placed >= 1);
        QCOMPARE(int(lines.filter(QStringLiteral("\tnot-reached\t")).size()), kBooks - placed);
        QCOMPARE(int(ContentsBelow(m_end).size()), placed);
        const CliResult journal = RunCli({QStringLiteral("journal"), QStringLiteral("--journal-dir"), journals});
        // The journal lists the run, and its last line marks it as partial.
        QVERIFY2(journal.out.contains(QStringLiteral("\trun\t")) && journal.out.endsWith(QStringLiteral("\tpartial\n")),
                 qPrintable(journal.out));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no path") << QStringList{QStringLiteral("run")};
        // --dry is not accepted as a short form of --dry-run.
        QTest::newRow("unknown option") << QStringList{QStringLiteral("run"), QStringLiteral("--dry"),
                                                       QStringLiteral("a.fb2")};
        QTest::newRow("report without a file")
            << QStringList{QStringLiteral("run"), QStringLiteral("a.fb2"), QStringLiteral("--report")};
        // --report= gives an empty file name, which is a usage error just like giving no name.
        QTest::newRow("report to an empty name")
            << QStringList{QStringLiteral("run"), QStringLiteral("--report="), QStringLiteral("a.fb2")};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        // Every usage error exits with status 2.
        QCOMPARE(RunCli(args).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliRun)
#include "test_cli_run.moc"
