// The rows a path gives the file list, and the books of a folder.

#include "ZipFixtures.h"
#include "globals/Errors.h"
#include "list/BookSources.h"
#include "list/FolderTree.h"
#include "list/ListedSources.h"
#include "zip/ZipArchive.h"

#include <QtTest>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZipFixtures;

namespace {

// "name|dir|size|inArchive|archive|storedPath" of each row.
QStringList Describe(const QList<TListEntry> &rows)
{
    QStringList out;
    // Fields are joined with '|' and the flag is written as "1" or "0". A whole row thus compares
    // as one string, and a mismatch prints every field.
    for (const TListEntry &r : rows)
        out << QStringList{r.FileName,    r.FileDir,   QString::number(r.FileSize), r.InArchive ? "1" : "0",
                           r.ArchivePath, r.StoredPath}
                   .join('|');
    return out;
}

}  // namespace

// m_dir lives as long as the test object, so the files that initTestCase writes serve every slot;
// P joins a relative path onto it.
class TestBookSources : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString P(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }

private slots:
    void initTestCase()
    {
        QVERIFY(WriteFile(P("b/Book.FB2"), "12345"));
        QVERIFY(WriteFile(P("b/notes.txt"), "notes"));
        // The archive mixes two fb2 entries, one of them in a folder, with a text entry, a folder
        // entry whose name ends in ".fb2/" and an entry of declared size 3000000000, which is
        // above the largest 32-bit signed number 2147483647.
        QVERIFY(Craft(P("b/books.zip"), R"({"entries": [
            {"name": "second.fb2", "data": "22"}, {"name": "notes.txt", "data": "n"},
            {"name": "Серия/FIRST.FB2", "host": 3, "data": "1"}, {"name": "folder.fb2/", "external": 16},
            {"name": "huge.fb2", "data": "x", "size": 3000000000}]})"));
        QVERIFY(Craft(P("b/UPPER.ZIP"), R"({"entries": [{"name": "u.fb2", "data": "u"}]})"));
    }

    void rowsOfAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("rows");
        const QString b = P("b/");
        // The format is name|dir|size|inArchive|archive|storedPath. A missing fb2 file still gives
        // a row, with size 0.
        QTest::newRow("fb2 file, any case of extension") << b + "Book.FB2" << QStringList{"Book.FB2|" + b + "|5|0||"};
        QTest::newRow("missing fb2 file") << b + "gone.fb2" << QStringList{"gone.fb2|" + b + "|0|0||"};
        // Rows follow archive order: second.fb2 comes before Серия/FIRST.FB2. Archive rows have an
        // empty FileDir, and StoredPath holds only the folder part. notes.txt and folder.fb2/ give
        // no row.
        QTest::newRow("archive: fb2 entries in order, in every folder, sizes over 2 GiB")
            << b + "books.zip"
            << QStringList{"second.fb2||2|1|" + b + "books.zip|", "FIRST.FB2||1|1|" + b + "books.zip|Серия/",
                           "huge.fb2||3000000000|1|" + b + "books.zip|"};
        QTest::newRow("archive with upper-case extension")
            << b + "UPPER.ZIP" << QStringList{"u.fb2||1|1|" + b + "UPPER.ZIP|"};
        QTest::newRow("other file") << b + "notes.txt" << QStringList();
        // A folder path gives nothing here; its books come from FolderBookFiles.
        QTest::newRow("folder") << b << QStringList();
        // ".fb2" appears only in a folder name, and the last part "file" has no extension, so
        // there is no row.
        QTest::newRow("no extension after the last slash") << P("b.fb2/file") << QStringList();
    }
    void rowsOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, rows);
        QCOMPARE(Describe(BookSourceRows(path)), rows);
    }

    void relativePathGetsItsAbsoluteFolder()
    {
        const QString old = QDir::currentPath();
        QDir::setCurrent(P("b"));
        const QList<TListEntry> rows = BookSourceRows("Book.FB2");
        // The old folder is restored before QCOMPARE, which returns on failure and would otherwise
        // leave the changed current folder to later slots.
        QDir::setCurrent(old);
        QCOMPARE(Describe(rows), QStringList{"Book.FB2|" + P("b/") + "|5|0||"});
    }

    void bigLooseFileKeepsItsSize()
    {
        QFile f(P("big/large.fb2"));
        QVERIFY(QDir().mkpath(P("big")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 5 << 30 is 5368709120 bytes (5 GiB), a size that no 32-bit integer holds.
        QVERIFY(f.resize(qint64(5) << 30));  // sparse: takes no room
        f.close();
        QCOMPARE(BookSourceRows(P("big/large.fb2")).value(0).FileSize, qint64(5) << 30);
    }

    void unreadableArchiveRaisesAndIsClosed()
    {
        QVERIFY(WriteFile(P("bad/broken.zip"), "not an archive"));
        // The archive object is passed in so that, after the exception, the test can see it was
        // closed. The same object is then reused on a good archive and must be closed again.
        TZipArchive zip;
        try {
            BookSourceRows(P("bad/broken.zip"), zip);
            QFAIL("no error raised");
        } catch (const EOrvane &e) {
            QCOMPARE(e.Message(),
                     "Zip: File \"" + P("bad/broken.zip") + "\" is not a ZIP archive - Native error: 00014");
        }
        QVERIFY(!zip.IsOpen());
        BookSourceRows(P("b/books.zip"), zip);
        QVERIFY(!zip.IsOpen());
    }

    void folderGivesItsOwnFb2Files()
    {
        // Of these six, only .hidden.fb2, A.FB2 and b.fb2 are expected: the zip, the text file and
        // the book in sub/ are left out, and so is the folder named folder.fb2 made below.
        for (const char *f : {"dir/b.fb2", "dir/A.FB2", "dir/c.zip", "dir/d.txt", "dir/sub/e.fb2", "dir/.hidden.fb2"})
            QVERIFY(WriteFile(P(f), "x"));
        QVERIFY(QDir().mkpath(P("dir/folder.fb2")));
        const QString dir = P("dir");
        QCOMPARE(FolderBookFiles(dir), (QStringList{dir + "/.hidden.fb2", dir + "/A.FB2", dir + "/b.fb2"}));
        // A trailing slash on the folder gives the same paths, with no doubled slash.
        QCOMPARE(FolderBookFiles(dir + "/"), FolderBookFiles(dir));
    }

    // A name that is not UTF-8 cannot be opened again by its text: it gives no row, and it is
    // told, in every way a folder is read.
    void namesThatDoNotDecodeAreTold()
    {
        const QString dir = P("raw");
        QVERIFY(WriteFile(dir + "/ok.fb2", "x"));
        QVERIFY(QDir().mkpath(dir));
        // The folder's name in the file system's encoding; the bad names below are appended to it
        // as raw bytes.
        const QByteArray base = QFile::encodeName(dir);
        // Qt cannot name them: made, and removed again, through their bytes.
        struct TRemove {
            QByteArray base;
            ~TRemove()
            {
                for (const char *name : {"/caf\xe9.fb2", "/\xff.txt", "/sub\xe9/inner.fb2"})
                    unlink((base + name).constData());
                rmdir((base + "/sub\xe9").constData());
            }
        } remove{base};
        QVERIFY(mkdir((base + "/sub\xe9").constData(), 0700) == 0);
        // One bad-named book in the folder, one bad-named text file, and one book inside the
        // bad-named subfolder.
        for (const char *name : {"/caf\xe9.fb2", "/\xff.txt", "/sub\xe9/inner.fb2"}) {
            FILE *file = fopen((base + name).constData(), "w");
            QVERIFY(file);
            fclose(file);
        }

        TUndecodedNames undecoded;
        // The folder alone is read: only the book with the bad name is reported, not the text file
        // and not the subfolder. Its path spells the byte as the text "\xe9".
        QCOMPARE(FolderBookFiles(dir, &undecoded), QStringList{dir + "/ok.fb2"});
        QCOMPARE(undecoded.size(), 1);
        QCOMPARE(undecoded[0].Path, dir + "/caf\\xe9.fb2");
        QVERIFY(!undecoded[0].Folder);
        QCOMPARE(UndecodedNameText(undecoded[0]),
                 dir + "/caf\\xe9.fb2: имя файла не в кодировке UTF-8, книга не прочитана");

        undecoded.clear();
        // The tree walk also meets the subfolder: it reports the book, then the folder with Folder
        // set, and cannot reach inner.fb2.
        QCOMPARE(FolderTreeBookSources(dir, {}, nullptr, &undecoded), QStringList{dir + "/ok.fb2"});
        QCOMPARE(undecoded.size(), 2);
        QCOMPARE(undecoded[0].Path, dir + "/caf\\xe9.fb2");
        QCOMPARE(undecoded[1].Path, dir + "/sub\\xe9");
        QVERIFY(undecoded[1].Folder);

        // The same two names come back as failure text lines, the folder's one second.
        const TFolderTreeRows tree = ReadFolderTree(dir);
        QCOMPARE(tree.Rows.size(), 1);
        QCOMPARE(tree.Failures.size(), 2);
        QVERIFY(tree.Failures[1].endsWith("имя папки не в кодировке UTF-8, её книги не прочитаны"));

        // ListBookSources gives one failure: an error row for the bad-named file, with its escaped
        // name and no rows before it.
        const TListedSources listed = ListBookSources({dir});
        QCOMPARE(listed.Rows.size(), 1);
        QCOMPARE(listed.Failures.size(), 1);
        QCOMPARE(listed.Failures[0].Row.Outcome, TRowOutcome::Error);
        QCOMPARE(listed.Failures[0].Row.Entry.FileName, "caf\\xe9.fb2");
        QCOMPARE(listed.Failures[0].RowsBefore, 0);
    }
};

QTEST_GUILESS_MAIN(TestBookSources)
#include "test_book_sources.moc"
