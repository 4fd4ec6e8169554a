// The file handling under the run: moving without replacing, the log file, the paths of a row.

#include "files/FileMove.h"
#include "files/RunPaths.h"
#include "globals/Errors.h"
#include "run/Leftovers.h"
#include "run/RunLog.h"
#include "run/RunReport.h"

#include "MountFixtures.h"
#include "RunFixtures.h"
#include "ZipFixtures.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using RunFixtures::MakeZip;
using RunFixtures::PutFile;
using RunFixtures::ValidBook;
using ZipFixtures::ReadFile;

namespace {
// Before any thread starts: the bind-mount case needs a mount namespace of its own.
const bool g_ownMounts = MountFixtures::EnterOwnMountNamespace();

// Returns the device number of the file system holding path, or dev_t(-1) when stat fails, so two
// paths can be checked for lying on the same file system.
dev_t deviceOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

// Builds a list entry that has only its folder and file name set and every other field left at its
// default, so path helpers treat it as a book lying in a folder rather than inside an archive.
TListEntry loose(const QString &dir, const QString &name)
{
    TListEntry e;
    e.FileDir = dir;
    e.FileName = name;
    return e;
}
}  // namespace

class TestRunFiles : public QObject {
    Q_OBJECT
private slots:
    // Two flags pick where the target folder lies relative to the source: in the default temporary
    // area, on a second file system, or behind a bind mount of the same file system.
    void moveNeverReplaces_data()
    {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<bool>("otherMount");
        QTest::newRow("same file system") << false << false;
        QTest::newRow("across file systems") << true << false;
        // One file system under two mounts: rename refuses (EXDEV), so the book is copied.
        QTest::newRow("across a bind mount") << false << true;
    }
    // Checks that a move either fully succeeds or changes nothing, and that it reports failure as
    // an errno value (0 on success) instead of overwriting an existing target.
    void moveNeverReplaces()
    {
        QFETCH(bool, otherFileSystem);
        QFETCH(bool, otherMount);
        QTemporaryDir src;
        // The /dev/shm folder is used to get a different file system from the default temporary
        // folder; when it turns out to share a device, the check below skips the row.
        QScopedPointer<QTemporaryDir> dst(
            otherFileSystem ? new QTemporaryDir(QStringLiteral("/dev/shm/orv-test-XXXXXX")) : new QTemporaryDir);
        QVERIFY(src.isValid() && dst->isValid());
        // If both stat calls fail, both sides are dev_t(-1) and compare equal, so the row is
        // skipped rather than run on an unknown layout.
        if (otherFileSystem && deviceOf(src.path()) == deviceOf(dst->path()))
            QSKIP("no second file system here");
        if (otherMount && !g_ownMounts)
            QSKIP("this process may not mount");
        // Into dst, or into its alias: one file system under two mounts.
        std::unique_ptr<MountFixtures::TBindMount> mount;
        // The trailing slash lets target names be appended directly, as in into + "b.fb2".
        QString into = dst->path() + u'/';
        if (otherMount) {
            // The alias lies inside src and shows dst's contents, so a path under it belongs to a
            // different mount than a, even though both share one file system.
            into = src.filePath(QStringLiteral("alias/"));
            mount.reset(new MountFixtures::TBindMount(dst->path(), into));
            QVERIFY(mount->Mounted());
        }
        // a is always in src; b is in dst itself or reached through the alias, depending on the
        // row.
        const QString a = src.filePath(QStringLiteral("a.fb2")), b = into + QStringLiteral("b.fb2");

        // A plain move: the book is at the target, with its bytes and date, and gone from the source.
        PutFile(a, "first book");
        // A fixed timestamp of 1000000000 seconds since the epoch, set on the source and compared
        // after the move to show the modification time survives even when the book is copied
        // rather than renamed.
        const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1000000000);
        {
            QFile f(a);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        // The result is compared as an errno value: 0 here, EEXIST or ENOENT in the cases below.
        QCOMPARE(MoveFileNoReplace(a, b), 0);
        QVERIFY(!QFile::exists(a));
        QCOMPARE(ReadFile(b), QByteArray("first book"));
        QCOMPARE(QFileInfo(b).lastModified(), stamp);

        // A second book to the same name: refused, both books stay as they were.
        PutFile(a, "second book");
        // The target from the first move still exists, so the move must refuse with EEXIST and
        // leave both files' bytes as they were.
        QCOMPARE(MoveFileNoReplace(a, b), EEXIST);
        QCOMPARE(ReadFile(a), QByteArray("second book"));
        QCOMPARE(ReadFile(b), QByteArray("first book"));

        // A missing target folder: refused, the source stays.
        QCOMPARE(MoveFileNoReplace(a, into + QStringLiteral("no/such/b.fb2")), ENOENT);
        // A failed move into a missing folder must not touch the source.
        QCOMPARE(ReadFile(a), QByteArray("second book"));

        // A missing source.
        QCOMPARE(MoveFileNoReplace(src.filePath(QStringLiteral("gone.fb2")), into + QStringLiteral("c.fb2")), ENOENT);
        // A failed move from a missing source must not create an empty target.
        QVERIFY(!QFile::exists(into + QStringLiteral("c.fb2")));

        // Nothing but the book reached the target folder (no scratch copies).
        QCOMPARE(QDir(dst->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.fb2")});
    }

    // Checks a move to another file system whose source cannot be removed: it must fail with
    // EACCES and leave exactly one copy, at the source.
    void moveOutOfReadOnlyFolderKeepsOneCopy()
    {
        // Root ignores folder permissions, so the unlink would succeed and the case could not be
        // made.
        if (::geteuid() == 0)
            QSKIP("permissions do not bind root");
        QTemporaryDir src;
        // The target is on /dev/shm, so a plain rename is not possible and the move has to copy
        // first.
        QTemporaryDir dst(QStringLiteral("/dev/shm/orv-test-XXXXXX"));
        QVERIFY(src.isValid() && dst.isValid());
        const QString a = src.filePath(QStringLiteral("a.fb2")), b = dst.filePath(QStringLiteral("a.fb2"));
        PutFile(a, "book");
        // Taking write permission off the source folder makes removing a.fb2 fail after any copy
        // has been made.
        QFile::setPermissions(src.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const int e = MoveFileNoReplace(a, b);
        // Write permission is given back before any check, so a failing check cannot leave a
        // folder the temporary directory cannot delete.
        QFile::setPermissions(src.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(e, EACCES);
        QCOMPARE(ReadFile(a), QByteArray("book"));
        QVERIFY(!QFile::exists(b));
    }

    // A run killed between packing a book and removing its unpacked copy leaves both; the next
    // run that packs into that folder removes the copy only when the archive holds exactly it.
    void packedAndUnpackedBookIsFinished_data()
    {
        // archive names which zip sits beside the unpacked book; packing says whether the run
        // packs into this folder; copyRemoved is the expected outcome.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<bool>("packing");
        QTest::addColumn<bool>("copyRemoved");
        QTest::newRow("archive holds exactly the book") << "same" << true << true;
        QTest::newRow("the run does not pack") << "same" << false << false;
        QTest::newRow("other bytes under the name") << "other bytes" << true << false;
        QTest::newRow("a second entry beside it") << "two entries" << true << false;
        QTest::newRow("the book in a folder of the archive") << "in a folder" << true << false;
        QTest::newRow("another name") << "other name" << true << false;
        QTest::newRow("a damaged archive") << "damaged" << true << false;
    }
    // Builds out/Книга.fb2 beside out/Книга.fb2.zip in one of several shapes and checks when
    // TRunLeftovers::Clear removes the unpacked copy.
    void packedAndUnpackedBookIsFinished()
    {
        QFETCH(QString, archive);
        QFETCH(bool, packing);
        QFETCH(bool, copyRemoved);
        QTemporaryDir root;
        // Both folders carry trailing slashes; the scratch folder is handed to Clear, and is
        // checked afterwards for anything left from the comparison.
        const QString out = root.filePath("out/"), scratch = root.filePath("tmp/");
        const QByteArray book = "<FictionBook>the book</FictionBook>";
        // A Cyrillic name checks that non-ASCII names are matched between the folder and the
        // archive entry.
        PutFile(out + "Книга.fb2", book);
        const QString zip = out + "Книга.fb2.zip";
        if (archive == "same")
            MakeZip(zip, {{"Книга.fb2", book}});
        else if (archive == "other bytes")
            MakeZip(zip, {{"Книга.fb2", "<FictionBook>another</FictionBook>"}});
        else if (archive == "two entries")
            MakeZip(zip, {{"Книга.fb2", book}, {"more.fb2", book}});
        else if (archive == "in a folder")
            MakeZip(zip, {{"a/Книга.fb2", book}});
        else if (archive == "other name")
            MakeZip(zip, {{"Другая.fb2", book}});
        else
            PutFile(zip, "PK\x03\x04 not an archive");
        // A byte snapshot of the archive, compared after Clear to show the archive is only read.
        const QByteArray zipBytes = ReadFile(zip);

        TRunLeftovers leftovers;
        // Clear returns how many unpacked copies it removed: 1 when the archive holds exactly the
        // book, otherwise 0.
        QCOMPARE(leftovers.Clear(out, packing, scratch), copyRemoved ? 1 : 0);
        QCOMPARE(QFile::exists(out + "Книга.fb2"), !copyRemoved);
        QCOMPARE(ReadFile(zip), zipBytes);  // the archive is never touched
        // Nothing of the comparison is left in the scratch folder.
        QVERIFY(QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    // FileErrorText turns an errno value into Russian text, and gives an empty string for 0,
    // meaning no error.
    void errorTextsAreRussian()
    {
        QCOMPARE(FileErrorText(EEXIST), QStringLiteral("файл с таким именем уже существует"));
        QCOMPARE(FileErrorText(ENOENT), QStringLiteral("папка или файл не найдены"));
        QCOMPARE(FileErrorText(0), QString());
    }

    // Each case gives the entries and the exact file bytes: a UTF-8 byte-order mark, then each
    // entry in order, each followed by an extra CRLF.
    void logFileFormat_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("bytes");
        // With no entries the file is not empty; it still starts with the three-byte mark.
        QTest::newRow("no entries: the byte-order mark alone") << QStringList() << QByteArray("\xEF\xBB\xBF");
        // The entry reads "name => text", and the validator's own CRLF line breaks are kept as
        // they are inside the text.
        QTest::newRow("validator text") << QStringList{RunLogEntry(
            QStringLiteral("Книга.fb2"), QStringLiteral("Код ошибки -1\r\nСтрока 3\r\nСимвол 7\r\nплохо\r\n"))}
                                        << QByteArray("\xEF\xBB\xBF")
                + QStringLiteral("Книга.fb2 => Код ошибки -1\r\nСтрока 3\r\nСимвол 7\r\nплохо\r\n\r\n").toUtf8();
        QTest::newRow("two entries in order")
            << QStringList{RunLogEntry(QStringLiteral("a.fb2"), QStringLiteral("x\r\n")),
                           RunLogEntry(QStringLiteral("b.fb2"), QStringLiteral("y\r\n"))}
            << QByteArray("\xEF\xBB\xBF"
                          "a.fb2 => x\r\n\r\nb.fb2 => y\r\n\r\n");
    }
    // Writes the entries over an existing log and compares the whole file with the expected bytes.
    void logFileFormat()
    {
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        // An earlier, longer log is replaced as a whole.
        PutFile(path, "\xEF\xBB\xBFold.fb2 => " + QByteArray(5000, 'x') + "\r\n\r\n");
        WriteRunLog(path, entries);
        QCOMPARE(ReadFile(path), bytes);
    }

    // The log and the report replace an earlier log or report, and nothing else: whatever else
    // is at their path stays as it was, and the error says why.
    void logAndReportReplaceOnlyTheirOwn_data()
    {
        // report picks the writer under test, there names what already sits at the path, and
        // written says whether the write may go ahead.
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("written");
        // Every case runs once for the log writer and once for the report writer.
        for (const bool report : {false, true}) {
            const char *w = report ? "report" : "log";
            QTest::addRow("%s, nothing there", w) << report << "nothing" << true;
            QTest::addRow("%s, an empty file", w) << report << "empty" << true;
            // A log may replace only an earlier log, and a report only an earlier report; each
            // refuses the other's file.
            QTest::addRow("%s over an earlier log", w) << report << "log" << !report;
            QTest::addRow("%s over an earlier report", w) << report << "report" << report;
            QTest::addRow("%s over a book", w) << report << "book" << false;
            QTest::addRow("%s over a book with a byte-order mark", w) << report << "book with bom" << false;
            QTest::addRow("%s over a link to a book", w) << report << "link to book" << false;
            QTest::addRow("%s over a folder", w) << report << "folder" << false;
            QTest::addRow("%s over a FIFO", w) << report << "fifo" << false;
            QTest::addRow("%s over a socket", w) << report << "socket" << false;
            QTest::addRow("%s over a device", w) << report << "device" << false;
            QTest::addRow("%s over another user's log", w) << report << "foreign log" << false;
        }
    }
    // Puts one kind of object at the path, runs the writer, and either checks the new bytes or
    // checks that the object was left as it was and an error was thrown.
    void logAndReportReplaceOnlyTheirOwn()
    {
        QFETCH(bool, report);
        QFETCH(QString, there);
        QFETCH(bool, written);
        QTemporaryDir dir;
        // name is the path in the local file encoding, for the POSIX calls below.
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        const QByteArray name = QFile::encodeName(path);
        const QByteArray book = ValidBook(QStringLiteral("Толстой"), QStringLiteral("Лев"), QStringLiteral("Война"));
        // The earlier log and report are in the shapes the writers produce: a byte-order mark with
        // "name => text" entries, and tab-separated report lines.
        const QByteArray oldLog = "\xEF\xBB\xBFold.fb2 => bad\r\n\r\n";
        const QByteArray oldReport = "/src/old.fb2\tplaced\t/end/old.fb2\n";
        if (there == QLatin1String("empty"))
            PutFile(path, QByteArray());
        else if (there == QLatin1String("log") || there == QLatin1String("foreign log"))
            PutFile(path, oldLog);
        else if (there == QLatin1String("report"))
            PutFile(path, oldReport);
        else if (there == QLatin1String("book"))
            PutFile(path, book);
        else if (there == QLatin1String("book with bom"))
            PutFile(path, "\xEF\xBB\xBF" + book);
        else if (there == QLatin1String("link to book")) {
            // The path becomes a symbolic link to a real book, so the check covers writing through
            // a link.
            PutFile(dir.filePath(QStringLiteral("book.fb2")), book);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("book.fb2")), path));
        } else if (there == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (there == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (there == QLatin1String("socket")) {
            // Binding a Unix socket to the path creates a socket file there; the file stays after
            // the descriptor is closed.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // The address is zero-initialised and the name is shorter than sun_path, so the copied
            // name stays null-terminated.
            QVERIFY(size_t(name.size()) < sizeof addr.sun_path);
            std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
            ::close(fd);
        } else if (there == QLatin1String("device")) {
            // A device node of our own (the null device), never one of the machine's.
            if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("this process may not make a device node");
        }
        // The foreign log has the right contents but another owner; only root can change the
        // owner, so other users skip this case.
        if (there == QLatin1String("foreign log")) {
            if (::geteuid() != 0)
                QSKIP("only root can give a file away");
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        }
        // lstat is used so a link is described itself rather than its target; inode and mode are
        // compared after the write.
        struct stat before {};
        ::lstat(name.constData(), &before);
        // Only a regular file has bytes to read; for every other kind the snapshot stays empty.
        const QByteArray bytesBefore = S_ISREG(before.st_mode) ? ReadFile(path) : QByteArray();

        // A one-row report, so its expected bytes come from RunReportData for the same rows.
        TRunReport rows;
        TRowReport row;
        row.Entry = loose(QStringLiteral("/src/"), QStringLiteral("a.fb2"));
        row.OutputPath = QStringLiteral("/end/a.fb2");
        rows.Rows << row;
        // The log case writes one entry "a.fb2" with text "bad\r\n", framed by the byte-order mark
        // and the closing CRLF.
        const QByteArray expected =
            report ? RunReportData(rows) : QByteArray("\xEF\xBB\xBF") + "a.fb2 => bad\r\n" + "\r\n";
        QString error;
        // A refusal arrives as an EOrvane exception; its message is kept for the checks below.
        try {
            if (report)
                WriteRunReport(path, rows);
            else
                WriteRunLog(path, {RunLogEntry(QStringLiteral("a.fb2"), QStringLiteral("bad\r\n"))});
        } catch (const EOrvane &e) {
            error = e.Message();
        }
        // On success the file must hold exactly the new bytes and no error may have been thrown.
        if (written) {
            QCOMPARE(error, QString());
            QCOMPARE(ReadFile(path), expected);
            return;
        }
        // The message starts with the path in quotes, and the rest of the message gives the
        // reason.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)), qPrintable(error));
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        // The same inode and mode show the object was neither replaced by a rename nor changed
        // into a regular file.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (S_ISREG(after.st_mode))
            QCOMPARE(ReadFile(path), bytesBefore);
        // The link's target book must also be untouched.
        if (there == QLatin1String("link to book"))
            QCOMPARE(ReadFile(dir.filePath(QStringLiteral("book.fb2"))), book);
        // Nothing was left beside it either.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
            there == QLatin1String("link to book") ? 2 : 1);
    }

    // A log in a folder that does not exist must throw with the path in the message, not return
    // quietly.
    void logFileThatCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no/such/log.txt"));
        try {
            WriteRunLog(path, {});
            // Reaching this line means WriteRunLog returned without throwing, which fails the
            // test.
            QFAIL("no error");
        } catch (const EOrvane &e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)),
                     qPrintable(e.Message()));
        }
    }

    // Each case pairs a sort result, with levels split by backslashes, with the folder it must
    // give under /out/.
    void sortedFolder_data()
    {
        QTest::addColumn<QString>("sortResult");
        QTest::addColumn<QString>("folder");
        QTest::newRow("levels become folders")
            << QStringLiteral("Т\\Толстой Лев") << QStringLiteral("/out/Т/Толстой Лев/");
        QTest::newRow("trailing level kept") << QStringLiteral("Т\\") << QStringLiteral("/out/Т/");
        // Empty levels give no folder, so an author that sorts to nothing stays in the root.
        QTest::newRow("empty author") << QStringLiteral("\\") << QStringLiteral("/out/");
        // A slash inside a value still splits it into nested folders.
        QTest::newRow("slash in a value") << QStringLiteral("Да/Нет") << QStringLiteral("/out/Да/Нет/");
        // Levels named ".." are dropped, so a sort result cannot name a folder above the root.
        QTest::newRow("cannot climb out") << QStringLiteral("..\\..\\etc") << QStringLiteral("/out/etc/");
        QTest::newRow("dots inside a name stay")
            << QStringLiteral("Т\\Т. Толстой...") << QStringLiteral("/out/Т/Т. Толстой.../");
    }
    void sortedFolder()
    {
        QFETCH(QString, sortResult);
        QFETCH(QString, folder);
        QCOMPARE(SortedFolder(QStringLiteral("/out/"), sortResult), folder);
    }

    // A book lying in a folder is worked on where it lies; a book from an archive gets a working
    // path under the run's scratch folder.
    void workingAndBadPaths()
    {
        TListEntry e = loose(QStringLiteral("/books/"), QStringLiteral("a.fb2"));
        QCOMPARE(WorkingPath(e, QStringLiteral("/tmp/orv/run/")), QStringLiteral("/books/a.fb2"));
        QCOMPARE(BadFilePath(QStringLiteral("/bad/"), e), QStringLiteral("/bad/a.fb2"));
        // Once the entry is marked as coming from an archive, the empty FileDir no longer matters
        // to the working path.
        e.FileDir.clear();
        e.InArchive = true;
        e.ArchivePath = QStringLiteral("/books/a.zip");
        QCOMPARE(WorkingPath(e, QStringLiteral("/tmp/orv/run/")), QStringLiteral("/tmp/orv/run/a.fb2"));
        // The stored path inside the archive is kept as a subfolder of the scratch folder.
        e.StoredPath = QStringLiteral("inner/");
        QCOMPARE(WorkingPath(e, QStringLiteral("/tmp/orv/run/")), QStringLiteral("/tmp/orv/run/inner/a.fb2"));
    }
};

// Runs the test slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestRunFiles)
#include "test_run_files.moc"
