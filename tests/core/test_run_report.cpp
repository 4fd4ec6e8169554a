// The run's report: one record for every checked row the run met, whatever the outcome and
// however the run ended, in the words and lines the command line and the window write.

#include "RunFixtures.h"
#include "ZipFixtures.h"

#include "config/AppSettings.h"
#include "config/Folders.h"
#include "globals/Errors.h"
#include "globals/FieldText.h"
#include "list/BookList.h"
#include "run/RunReport.h"
#include "run/RunSession.h"
#include "validate/ValidateBook.h"

#include <QtTest>

using namespace RunFixtures;
using ZipFixtures::ReadFile;

namespace {

// The relative path under the end folder where a valid Tolstoy book is placed: a first-letter
// folder, an author folder, and "author - title.fb2".
const QString kTarget = QStringLiteral("Т/Толстой Лев/Толстой Лев - Война и мир.fb2");

// Every book made here has the same author and title, so the second one clashes with kTarget;
// `text` only makes the bytes differ.
QByteArray Tolstoy(const QString &text)
{
    return ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война и мир"), text);
}

}  // namespace

class TestRunReport : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_root;
    QString m_src, m_end, m_bad, m_config;

    // EndDir and BadDir are always written, and keys given here replace them, as the "error"
    // scenario does with EndDir.
    void settings(const QMap<QString, QString> &keys)
    {
        QMap<QString, QString> all{{QStringLiteral("EndDir"), m_end}, {QStringLiteral("BadDir"), m_bad}};
        for (auto it = keys.begin(); it != keys.end(); ++it)
            all.insert(it.key(), it.value());
        WriteConfig(m_config, all);
        UpdateSetting(m_config);
    }

    TListEntry loose(const QString &name, const QByteArray &data)
    {
        PutFile(m_src + name, data);
        TListEntry e;
        e.FileName = name;
        e.FileDir = m_src;
        // The size is the written data's size, so the entry matches the file on disk.
        e.FileSize = data.size();
        return e;
    }

private slots:
    void init()
    {
        // Qt Test calls init() before every test function and every data row, so each scenario
        // starts with empty folders.
        m_root.reset(new QTemporaryDir);
        QVERIFY(m_root->isValid());
        m_src = m_root->filePath(QStringLiteral("src/"));
        m_end = m_root->filePath(QStringLiteral("end/"));
        m_bad = m_root->filePath(QStringLiteral("bad/"));
        m_config = m_root->filePath(QStringLiteral("config.ini"));
        for (const QString &d : {m_src, m_end, m_bad})
            QDir().mkpath(d);
        SetUpFolders(QStringLiteral(ORVANE_BIN_DIR), m_root->filePath(QStringLiteral("tmp")));
    }

    // Each scenario: the rows (a name, its kind, ticked or not), the settings, and what the
    // report must hold for each ticked row: its outcome word and the start of its detail
    // ("@end/" and "@bad/" stand for the folders, "@src/" for the source folder).
    void outcomes_data()
    {
        QTest::addColumn<QStringList>("rows");  // "name:kind", kind valid|clash|invalid|unticked
        QTest::addColumn<QString>("scenario");  // plain, pack taken, cancel at 2, error
        QTest::addColumn<QStringList>("expected");  // "word\tdetail prefix" per ticked row
        QTest::newRow("valid") << QStringList{"a.fb2:valid"} << "plain" << QStringList{"placed\t@end/" + kTarget};
        QTest::newRow("invalid") << QStringList{"x.fb2:invalid"} << "plain"
                                 << QStringList{"invalid\tЭлемент 'lang': этот элемент здесь не ожидается"};
        QTest::newRow("name clash") << QStringList{"a.fb2:valid", "b.fb2:clash"} << "plain"
                                    << QStringList{"placed\t@end/" + kTarget,
                                                   "not-placed\tФайл не перемещён в \"@end/" + kTarget + "\""};
        QTest::newRow("failed move: archive name taken")
            << QStringList{"a.fb2:valid"} << "pack taken"
            << QStringList{"not-placed\tФайл не упакован: архив \"@end/" + kTarget + ".zip\" уже существует"};
        QTest::newRow("cancelled") << QStringList{"a.fb2:valid", "u.fb2:unticked", "x.fb2:invalid", "c.fb2:valid"}
                                   << "cancel at 2"
                                   << QStringList{"placed\t@end/" + kTarget, "not-reached\tОбработка прервана",
                                                  "not-reached\tОбработка прервана"};
        QTest::newRow("error") << QStringList{"x.fb2:invalid", "a.fb2:valid", "u.fb2:unticked", "c.fb2:valid"}
                               << "error"
                               << QStringList{"invalid\t", "error\tUnable to create directory",
                                              "not-reached\tОбработка остановлена ошибкой"};
    }
    void outcomes()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, scenario);
        QFETCH(QStringList, expected);
        QMap<QString, QString> keys{{QStringLiteral("Archive"), scenario == QLatin1String("pack taken") ? "1" : "0"}};
        if (scenario == QLatin1String("error"))
            keys.insert(QStringLiteral("EndDir"), QStringLiteral("relative/"));
        settings(keys);
        // A zip already sits at the target name plus ".zip", so packing finds the name taken.
        if (scenario == QLatin1String("pack taken"))
            MakeZip(m_end + kTarget + QStringLiteral(".zip"), {{QStringLiteral("old.fb2"), Tolstoy("old")}});

        TBookList list;
        for (const QString &row : rows) {
            const QString name = row.section(QLatin1Char(':'), 0, 0), kind = row.section(QLatin1Char(':'), 1);
            const QByteArray data = kind == QLatin1String("invalid") ? SchemaInvalidBook(name) : Tolstoy(name);
            // Unticked rows are added unchecked; they get no record, so the expected lists leave
            // them out.
            list.Append(loose(name, data), kind != QLatin1String("unticked"));
        }
        int reached = 0;
        TRunCallbacks cb;
        TRunOptions options;
        // The second checkpoint cancels: in "cancelled" the first row is placed and the two later
        // ticked rows are not reached.
        cb.Checkpoint = [&] {
            if (++reached == 2 && scenario == QLatin1String("cancel at 2"))
                options.Cancel.Cancel();
        };
        TRunSession run(list, CurrentRunSetup(), cb, options);
        if (scenario == QLatin1String("error"))
            QVERIFY_THROWS_EXCEPTION(EOrvane, run.Execute());
        else
            run.Execute();

        const TRunReport &report = run.Report();
        QStringList seen;
        for (const TRowReport &r : report.Rows) {
            // Every record points at a row that is still in the list.
            QCOMPARE(list.IndexOf(r.Row) >= 0, true);
            seen << OutcomeWord(r.Outcome) + QLatin1Char('\t') + RowReportDetail(r);
        }
        QCOMPARE(seen.size(), expected.size());
        for (int i = 0; i < seen.size(); ++i) {
            QString want = expected[i];
            // The end folder is taken from the report, not from m_end, because the "error"
            // scenario runs with a different one.
            want.replace(QStringLiteral("@end/"), report.OutputDir);
            // Only a prefix is checked, since a detail can go on with more text.
            QVERIFY2(seen[i].startsWith(want), qPrintable(seen[i] + QStringLiteral("\n  wanted: ") + want));
        }
        // An error ended the run at one row, and the folders are those of the run.
        QCOMPARE(int(report.Failed()), report.Count(TRowOutcome::Error));
        QCOMPARE(report.Cancelled, scenario == QLatin1String("cancel at 2"));
        QCOMPARE(report.ErrorMessage.isEmpty(), scenario != QLatin1String("error"));
        QCOMPARE(report.BadDir, m_bad);
        // A placed book is where its record says.
        for (const TRowReport &r : report.Rows)
            if (r.Outcome == TRowOutcome::Placed)
                QVERIFY2(QFile::exists(r.OutputPath), qPrintable(r.OutputPath));
    }

    // The validator's four lines become one, the reason first; other texts give their first line.
    void validationErrorLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // The validator's four lines (code, line, character, reason) become the reason followed by
        // the line and character numbers.
        QTest::newRow("validator") << "Код ошибки -1\r\nСтрока 12\r\nСимвол 5\r\nElement 'x': not expected.\r\n"
                                   << "Element 'x': not expected. (строка 12, символ 5)";
        // Namespaces in braces are removed from element names.
        QTest::newRow("namespace left out")
            << "Код ошибки 1871\r\nСтрока 9\r\nСимвол 18\r\nElement "
               "'{http://www.gribuser.ru/xml/fictionbook/2.0}keywords': "
               "Expected is ( {http://www.gribuser.ru/xml/fictionbook/2.0}sequence ).\r\n"
            << "Element 'keywords': Expected is ( sequence ). (строка 9, символ 18)";
        // A reason spread over several lines is joined with spaces.
        QTest::newRow("reason over two lines") << "Код ошибки 1\r\nСтрока 1\r\nСимвол 0\r\nfirst\r\nsecond\r\n"
                                               << "first second (строка 1, символ 0)";
        // Text that is not in the validator's form gives only its first line.
        QTest::newRow("loader's message") << "Cannot open \"a.fb2\"\r\nmore\r\n"
                                          << "Cannot open \"a.fb2\"";
        // Empty text gives an empty line.
        QTest::newRow("empty") << ""
                               << "";
    }
    void validationErrorLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(ValidationErrorLine(text), line);
    }

    // A field stays one field of one line, and writes nothing to a terminal but characters.
    void fieldText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("backslash");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << QStringLiteral("Толстой Лев - Война и мир.fb2") << true
                               << QStringLiteral("Толстой Лев - Война и мир.fb2");
        // Tab, line feed, carriage return and backslash become two-character escapes.
        QTest::newRow("tab, line breaks, backslash")
            << QStringLiteral("a\tb\nc\rd\\e") << true << QStringLiteral("a\\tb\\nc\\rd\\\\e");
        // With backslash false a backslash is left as it is, but the line break is still escaped.
        QTest::newRow("a sort folder's levels")
            << QStringLiteral("Т\\Толстой\nЛев") << false << QStringLiteral("Т\\Толстой\\nЛев");
        // ESC and BEL become "\x" escapes with two hex digits; the printable text between them
        // stays.
        QTest::newRow("an escape sequence")
            << QStringLiteral("\x1b]0;title\x07x") << true << QStringLiteral("\\x1b]0;title\\x07x");
        QTest::newRow("DEL, C1, line separator")
            << QString(QChar(0x7f)) + QChar(0x9b) + QChar(0x2028) << true << QStringLiteral("\\x7f\\x9b\\u{2028}");
    }
    void fieldText()
    {
        QFETCH(QString, text);
        QFETCH(bool, backslash);
        QFETCH(QString, field);
        QCOMPARE(FieldText(text, backslash), field);
    }

    // A name the file system gives as bytes that are not UTF-8 is told by those bytes.
    void nameBytesText_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("Война.fb2") << QStringLiteral("Война.fb2");
        // A byte that starts no valid UTF-8 sequence is written as "\x" and its hex value.
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.fb2") << QStringLiteral("caf\\xe9.fb2");
        QTest::newRow("code page 1251") << QByteArray("\xc2\xee\xe9\xed\xe0.fb2")
                                        << QStringLiteral("\\xc2\\xee\\xe9\\xed\\xe0.fb2");
        // The literal is split so that "a" is not read as part of the \x92 escape; the lone lead
        // byte is escaped, and the next two bytes decode to "В".
        QTest::newRow("cut short, then valid") << QByteArray("\xd0\xd0\x92"
                                                             "a")
                                               << QStringLiteral("\\xd0Вa");
        // An overlong form of "/" is not decoded, so each of its bytes is escaped; the split keeps
        // "b" out of the hex escape.
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                      "b")
                                        << QStringLiteral("a\\xc0\\xafb");
        // A UTF-8-encoded surrogate is rejected byte by byte.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\\xed\\xa0\\x80");
        // A tab among raw bytes is escaped the same way FieldText escapes it.
        QTest::newRow("a tab among them") << QByteArray("\xff\t") << QStringLiteral("\\xff\\t");
    }
    void nameBytesText()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        QCOMPARE(NameBytesText(name), text);
    }

    // One line of three fields per row, whatever the names hold; written through a twin.
    void reportFile()
    {
        TRunReport report;
        // Outcome is left at its default here; the expected line reads "placed".
        TRowReport placed;
        placed.Entry.FileDir = QStringLiteral("/книги/");
        placed.Entry.FileName = QStringLiteral("a\tb\\c.fb2");
        placed.OutputPath = QStringLiteral("/out/Чехов\nАнтон.fb2");
        report.Rows << placed;
        TRowReport entry;
        entry.Entry.ArchivePath = QStringLiteral("/in/books.zip");
        entry.Entry.StoredPath = QStringLiteral("dir/");
        entry.Entry.FileName = QStringLiteral("x.fb2");
        entry.Entry.InArchive = true;
        entry.Outcome = TRowOutcome::NotPlaced;
        // The message's line breaks are joined into one line and the trailing break is dropped, as
        // the expected text shows.
        entry.Message = QStringLiteral("Файл не перемещён в \"/out/x.fb2\":\r\nФайл существует\r\n");
        report.Rows << entry;

        // An archived entry is written as the archive path, "#", the stored folder and the name;
        // loose rows as folder plus name.
        const QByteArray expected =
            QStringLiteral("/книги/a\\tb\\\\c.fb2\tplaced\t/out/Чехов\\nАнтон.fb2\n"
                           "/in/books.zip#dir/x.fb2\tnot-placed\tФайл не перемещён в \"/out/x.fb2\": Файл существует\n")
                .toUtf8();
        QCOMPARE(RunReportData(report), expected);

        const QString path = m_root->filePath(QStringLiteral("report.tsv"));
        // An older, longer report is replaced whole.
        PutFile(path, QByteArray("/old/a.fb2\tplaced\t/out/a.fb2\n").repeated(20));
        WriteRunReport(path, report);
        QCOMPARE(ReadFile(path), expected);
        // No file with ".part" in its name may remain in the folder after the write.
        QCOMPARE(QDir(m_root->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")),
                 QStringList());

        // A file in a folder that does not exist cannot be created, and the error names its path.
        const QString noFolder = m_root->filePath(QStringLiteral("missing/report.tsv"));
        try {
            WriteRunReport(noFolder, report);
            QFAIL("no error");
        } catch (const EOrvane &e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\".").arg(noFolder)),
                     qPrintable(e.Message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestRunReport)
#include "test_run_report.moc"
