// orvane-cli as a shell user meets it: data on standard output, diagnostics on standard error
// with the program's name, the exit status, paths that are no book, archives in every verb,
// lists of paths from a pipe, --version and each verb's help.

#include "CliRunner.h"
#include "RunFixtures.h"

#include <QtTest>

using namespace RunFixtures;

class TestCliShell : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // Returns a copy of `text` with every "@" replaced by the temporary root, so "@/a.fb2" becomes
    // ROOT/a.fb2; `text` is taken by value, so the caller's string is left as it was.
    QString at(QString text) const { return text.replace(u'@', m_root.path()); }

    // `want` with "*" standing for any text (line breaks included).
    static bool Matches(const QString &text, const QString &want)
    {
        // Escaping first makes every special character literal, so a "*" in `want` becomes the two
        // characters backslash and star, which the next line turns into a wildcard.
        QString pattern = QRegularExpression::escape(want);
        // [\s\S]* is used rather than .* because "." does not match a line break by default, and a
        // wildcard here has to span several output lines.
        pattern.replace(QStringLiteral("\\*"), QStringLiteral("[\\s\\S]*"));
        // \A and \z anchor the whole text, so extra output at either end fails: "OK *\n" matches
        // "OK x\n" but not "OK x\nmore".
        return QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z")).match(text).hasMatch();
    }

private slots:
    // Runs once before all rows, so every row reads the same fixture folder; only the convert row
    // writes into it, under "out".
    void initTestCase()
    {
        const QString root = m_root.path();
        PutFile(root + QStringLiteral("/a.fb2"),
                ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир")));
        // The archive mixes one valid FB2 entry, a non-book entry and a schema-invalid entry in a
        // subfolder, so validate prints one OK, one error line and exits 1, while notes.txt
        // appears in neither stream.
        MakeZip(root + QStringLiteral("/books.zip"),
                {{QStringLiteral("b.fb2"),
                  ValidBook(QStringLiteral("Чехов"), QStringLiteral("Антон"), QStringLiteral("Дом"))},
                 {QStringLiteral("notes.txt"), "not a book"},
                 {QStringLiteral("dir/x.fb2"), SchemaInvalidBook()}});
        MakeZip(root + QStringLiteral("/book.fbz"),
                {{QStringLiteral("c.fb2"),
                  ValidBook(QStringLiteral("Гоголь"), QStringLiteral("Николай"), QStringLiteral("Нос"))}});
        PutFile(root + QStringLiteral("/noext"),
                ValidBook(QStringLiteral("Пушкин"), QStringLiteral("Александр"), QStringLiteral("Выстрел")));
        // Only --null can reach this name, because without it a line break on standard input ends
        // a path.
        PutFile(root + QStringLiteral("/new\nline.fb2"),
                ValidBook(QStringLiteral("Лесков"), QStringLiteral("Николай"), QStringLiteral("Левша")));
        PutFile(root + QStringLiteral("/notes.txt"), "Just a note.\n");
        // The default settings, whatever the machine's config.ini says.
        PutFile(root + QStringLiteral("/defaults.ini"), "");
        // This book is not XML at all, so reading it fails and each verb reports it on standard
        // error.
        PutFile(root + QStringLiteral("/broken.fb2"), NotXmlBook());
    }

    // Going by the rows, status 0 means every path succeeded, 1 means some path failed while the
    // others were still handled, and 2 means a usage error.
    void verbs_data()
    {
        QTest::addColumn<QStringList>("args");  // "@" stands for the fixtures' folder
        QTest::addColumn<QByteArray>("input");  // standard input; "@" as in args
        QTest::addColumn<QString>("out");  // "*" stands for any text
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");

        // The messages are built once and prefixed per row with "orvane-cli VERB: ", since every
        // diagnostic line names the program and the verb.
        const QString notFound = QStringLiteral("Файл \"@/no.fb2\" не найден\n");
        const QString neither = QStringLiteral("Файл \"@/notes.txt\" не является ни книгой FB2, ни архивом ZIP\n");
        // The entry is reported as ARCHIVE#ENTRY; the reason and the position are left as
        // wildcards, so only the line's shape is checked.
        const QString invalidEntry =
            QStringLiteral("orvane-cli validate: @/books.zip#dir/x.fb2: * (строка *, символ *)\n");

        // A path that is not there is an error on standard error, never a book.
        QTest::newRow("list: a missing path")
            << QStringList{"list", "@/no.fb2", "@/a.fb2"} << QByteArray() << "a.fb2\t*\t@/\n"
            << "orvane-cli list: " + notFound << 1;
        // A missing path leaves standard output empty and makes the status 1.
        QTest::newRow("validate: a missing path") << QStringList{"validate", "@/no.fb2"} << QByteArray() << ""
                                                  << "orvane-cli validate: " + notFound << 1;
        QTest::newRow("info: a missing path") << QStringList{"info", "@/no.fb2"} << QByteArray() << ""
                                              << "orvane-cli info: " + notFound << 1;
        // names is given the empty settings file so that its naming depends on the defaults alone.
        QTest::newRow("names: a missing path")
            << QStringList{"names", "--config", "@/defaults.ini", "@/no.fb2"} << QByteArray() << ""
            << "orvane-cli names: " + notFound << 1;
        // A .txt path is rejected as neither a book nor an archive, with status 1 and nothing on
        // standard output.
        QTest::newRow("list: neither a book nor an archive") << QStringList{"list", "@/notes.txt"} << QByteArray() << ""
                                                             << "orvane-cli list: " + neither << 1;
        QTest::newRow("validate: neither a book nor an archive")
            << QStringList{"validate", "@/notes.txt"} << QByteArray() << ""
            << "orvane-cli validate: " + neither << 1;

        // Every FB2 entry of an archive, whatever the archive's name, named ARCHIVE#ENTRY.
        QTest::newRow("validate: an archive")
            << QStringList{"validate", "@/books.zip"} << QByteArray() << "OK @/books.zip#b.fb2\n"
            << invalidEntry << 1;
        // An .fbz is opened as an archive just like a .zip; its single valid entry gives status 0.
        QTest::newRow("validate: an .fbz")
            << QStringList{"validate", "@/book.fbz"} << QByteArray() << "OK @/book.fbz#c.fb2\n"
            << "" << 0;
        // A file without an extension is still validated as a book and reported under its own
        // path.
        QTest::newRow("validate: a book of another name")
            << QStringList{"validate", "@/noext"} << QByteArray() << "OK @/noext\n"
            << "" << 0;
        // The reason is wildcarded, since only the path and the line's shape matter here.
        QTest::newRow("validate: a book that is no XML")
            << QStringList{"validate", "@/broken.fb2"} << QByteArray() << ""
            << "orvane-cli validate: @/broken.fb2: *\n"
            << 1;
        // info prints the path, then one "Key: value" line per field in a fixed order, empty
        // fields included.
        QTest::newRow("info: an .fbz")
            << QStringList{"info", "@/book.fbz"} << QByteArray()
            << "@/book.fbz#c.fb2\nLastName: Гоголь\nFirstName: Николай\nMiddleName: \n"
               "Title: Нос\nSequence: \nSeqNum: \nLang: ru\nPublisher: \nGenre: prose_classic\n"
               "City: \nYear: \n"
            << "" << 0;
        // The failing first path does not stop the second: its record follows on standard output,
        // and the status is still 1.
        QTest::newRow("info: a read error on standard error")
            << QStringList{"info", "@/broken.fb2", "@/a.fb2"} << QByteArray() << "@/a.fb2\nLastName: Толстой\n*"
            << "orvane-cli info: @/broken.fb2: *\n"
            << 1;
        // names prints three tab-separated fields: the source, the new file name, and a folder
        // path with a backslash separator.
        QTest::newRow("names: an archive")
            << QStringList{"names", "--config", "@/defaults.ini", "@/book.fbz"} << QByteArray()
            << "@/book.fbz#c.fb2\tГоголь Николай - Нос.fb2\tГ\\Гоголь Николай\n"
            << "" << 0;
        // The output file takes the entry's name, so c.fb2 becomes c.txt inside the --out folder.
        QTest::newRow("convert: an archive") << QStringList{"convert", "--to", "txt", "--out", "@/out", "@/book.fbz"}
                                             << QByteArray() << "OK @/book.fbz#c.fb2 -> @/out/c.txt\n"
                                             << "" << 0;
        // list prints the entry name, its size (wildcarded) and the archive it lies in.
        QTest::newRow("list: an .fbz") << QStringList{"list", "@/book.fbz"} << QByteArray() << "c.fb2\t*\t@/book.fbz\n"
                                       << "" << 0;

        // "-": the paths on standard input, one a line, or ending in NUL bytes.
        QTest::newRow("validate -: lines") << QStringList{"validate", "-"} << QByteArray("@/a.fb2\n@/book.fbz\n")
                                           << "OK @/a.fb2\nOK @/book.fbz#c.fb2\n"
                                           << "" << 0;
        // Without --null, a NUL byte also ends a path; the found book is OK, the missing one is
        // reported, and the status is 1.
        QTest::newRow("validate -: NUL bytes, a path missing")
            << QStringList{"validate", "-"} << QByteArray("@/a.fb2") + '\0' + "@/no.fb2" + '\0' << "OK @/a.fb2\n"
            << "orvane-cli validate: " + notFound << 1;
        // With --null, only NUL ends a path, so the line break stays part of the file name and is
        // echoed unchanged.
        QTest::newRow("validate --null -: a line break in a name")
            << QStringList{"validate", "--null", "-"} << QByteArray("@/new\nline.fb2") + '\0' << "OK @/new\nline.fb2\n"
            << "" << 0;
        // The literal path is handled before the paths read from "-", as the order of the two
        // output lines shows.
        QTest::newRow("names - beside a path")
            << QStringList{"names", "--config", "@/defaults.ini", "@/a.fb2", "-"} << QByteArray("@/book.fbz\n")
            << "@/a.fb2\tТолстой Лев - Война и мир.fb2\tТ\\Толстой Лев\n"
               "@/book.fbz#c.fb2\tГоголь Николай - Нос.fb2\tГ\\Гоголь Николай\n"
            << "" << 0;
        // Empty standard input gives no paths: no output and status 0, not a usage error.
        QTest::newRow("list -: nothing on standard input") << QStringList{"list", "-"} << QByteArray() << ""
                                                           << "" << 0;

        // Errors of the archive verbs carry the program's name.
        QTest::newRow("pack: a missing file") << QStringList{"pack", "@/no.fb2"} << QByteArray() << ""
                                              << "orvane-cli pack: *\n"
                                              << 1;
        // A text file given to extract fails with status 1.
        QTest::newRow("extract: no archive") << QStringList{"extract", "@/notes.txt"} << QByteArray() << ""
                                             << "orvane-cli extract: *\n"
                                             << 1;

        // --version and the verbs' help print and end.
        QTest::newRow("--version") << QStringList{"--version"} << QByteArray()
                                   << QStringLiteral("orvane-cli " ORVANE_VERSION "\n") << "" << 0;
        // The wildcards skip the options text between the usage line and the arguments section.
        QTest::newRow("run --help") << QStringList{"run", "--help"} << QByteArray()
                                    << "Usage: orvane-cli run [options] PATH...\n*Arguments:\n  PATH... *"
                                    << "" << 0;
        // A verb without any path is a usage error: status 2, the message, a blank line, then that
        // verb's usage.
        QTest::newRow("a usage error")
            << QStringList{"validate"} << QByteArray() << ""
            << "orvane-cli validate: missing argument\n\nUsage: orvane-cli validate [options] PATH...\n*" << 2;
    }
    // Rewrites "@" in the arguments, the input and both patterns, then compares the run's streams
    // and status.
    void verbs()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, status);
        // args is this row's fetched copy, so rewriting it in place touches nothing else.
        for (QString &arg : args)
            arg = at(arg);
        // The input is bytes, so the root is first encoded with QFile::encodeName before it
        // replaces "@" there.
        const CliResult r = RunCliWithInput(args, input.replace('@', QFile::encodeName(m_root.path())));
        // Matches only answers yes or no, so the actual text is passed as the failure message.
        QVERIFY2(Matches(r.out, at(out)), qPrintable(r.out));
        QVERIFY2(Matches(r.err, at(err)), qPrintable(r.err));
        QCOMPARE(r.status, status);
    }
};

// Runs every private slot in order, with no GUI application created.
QTEST_GUILESS_MAIN(TestCliShell)
#include "test_cli_shell.moc"
