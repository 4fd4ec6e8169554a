/*
 * Tests the main window's file list: filling it from the command line, drops, the open dialogs and
 * whole folder trees; ticking rows by header click, Space and Ctrl+A; sorting with one direction
 * shared by all columns; removing selected rows; asking for book information; and the copies
 * column. The helpers in the anonymous namespace write real files and zip archives, build
 * TListEntry rows directly, and render the model as short strings (Names, Rows, Ticks) so that one
 * QCOMPARE checks a whole list. Each test builds its own TorvMain, while the TGuiTestFolders made
 * once in initTestCase supplies the paths and the config file for all of them. A test that opens a
 * dialog registers its answer with AnswerNextModal before triggering the action, because the
 * dialog runs modally and the trigger call returns only after the dialog is answered.
 */
#include "BookFixtures.h"
#include "BookInfoPanel.h"
#include "ElidedLabel.h"
#include "FolderTreeReader.h"
#include "GuiTestFolders.h"
#include "ModalAnswer.h"
#include "config/IniFile.h"
#include "files/Paths.h"
#include "frm_Main.h"
#include "globals/Errors.h"
#include "list/ListOrder.h"

#include <QAbstractItemModelTester>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Builds a row for a file outside any archive in /books/ with the given size; every other field,
// InArchive included, keeps TListEntry's default.
TListEntry Loose(const QString &name, qint64 size)
{
    TListEntry e;
    e.FileName = name;
    e.FileDir = QStringLiteral("/books/");
    e.FileSize = size;
    return e;
}

// File names in the model's current row order, so that sorts and removals can be compared as one
// list.
QStringList Names(const TFileListModel *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->Entry(r).FileName;
    return out;
}

// Creates the parent folders first; a failed write stops the whole run with qFatal rather than
// letting a later assertion fail for an unrelated reason. The path is returned so it can be used
// inline.
QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// An archive made by Info-ZIP's zip from the files below `dir`, in the order given.
QString MakeZip(const QString &archive, const QString &dir, const QStringList &members)
{
    // Runs with `dir` as the working directory so members are stored under their relative names;
    // -X leaves out extra file attributes and -q keeps the output quiet. Needs the zip program on
    // PATH. Members are stored in the order given, which the tests rely on to check that archive
    // order is kept.
    QProcess zip;
    zip.setWorkingDirectory(dir);
    zip.start(QStringLiteral("zip"), QStringList{"-q", "-X", archive} + members);
    if (!zip.waitForFinished() || zip.exitCode() != 0)
        qFatal("zip failed for %s", qPrintable(archive));
    return archive;
}

// One string per row, "archive:member size" for rows read from an archive and "name size"
// otherwise, e.g. "pack.zip:second.fb2 4".
QStringList Rows(const TFileListModel *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        const TListEntry &e = m->Entry(r);
        out << (e.InArchive ? QFileInfo(e.ArchivePath).fileName() + ":" + e.FileName : e.FileName) + " "
                + QString::number(e.FileSize);
    }
    return out;
}

// Sends a drag-enter and then a drop straight to the window; the enter has to be accepted, or the
// window would never be offered the drop. sendEvent delivers both events before it returns, so the
// mime data can be deleted here.
void Drop(TorvMain &w, const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    delete mime;
}

// One letter a row: x ticked, . not.
QString Ticks(const TFileListModel *m)
{
    // Example: three rows with rows 0 and 2 ticked give "x.x".
    QString out;
    for (int r = 0; r < m->rowCount(); ++r)
        out += m->CheckState(r) == Qt::Checked ? 'x' : '.';
    return out;
}

// Rows named a, b, c, ... ticked as `ticks` says.
void FillTicked(TorvMain &w, const QString &ticks)
{
    // Row i is named by the letter 'a' + i and has size i, so "x.x" gives a (size 0, ticked), b
    // (1) and c (2, ticked). Ticks go through setData with CheckStateRole, the same path a click
    // on a box takes.
    QList<TListEntry> rows;
    for (int i = 0; i < ticks.size(); ++i)
        rows << Loose(QString(QChar('a' + i)), i);
    w.Model->AppendEntries(rows);
    for (int i = 0; i < ticks.size(); ++i)
        if (ticks[i] == 'x')
            w.Model->setData(w.Model->index(i, 0), int(Qt::Checked), Qt::CheckStateRole);
}

// Selects these rows and puts the cursor on row `current`, column `column`.
void Select(TorvMain &w, const QList<int> &rows, int current, int column = 1)
{
    // The cursor is placed with NoUpdate so that moving it selects nothing by itself; then only
    // the listed rows are selected, whole rows at a time. Example: rows {0, 1, 2} with current 1
    // select three rows with the cursor on row 1, column 1.
    QItemSelectionModel *sm = w.VST->selectionModel();
    sm->clearSelection();
    sm->setCurrentIndex(w.Model->index(current, column), QItemSelectionModel::NoUpdate);
    for (int r : rows)
        sm->select(w.Model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Key clicks reach the list only when the window is active and the list has focus, so the tests
// that press keys call this first.
void ShowActive(TorvMain &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.VST->setFocus();
}

// Clicks the middle of the section shown for the logical column, in the header's viewport
// coordinates, so the click lands on that column wherever the header has placed it.
void ClickHeader(TorvMain &w, int logical)
{
    QHeaderView *h = w.VST->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// m_folders is created once in initTestCase, so every test shares one config file and one folder
// tree; each test picks its own sub-path to keep its files apart.
class TestFileList : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;

private slots:
    void initTestCase() { m_folders.reset(new TGuiTestFolders); }

    // The toggle goes by the rows as they are: it ticks all unless all are ticked, and the
    // check column's header shows none, some or all.
    void checkAllGoesByTheRealState()
    {
        TorvMain w;
        w.Model->AppendEntries({Loose("a.fb2", 1), Loose("b.fb2", 2), Loose("c.fb2", 3)});
        // One row of three ticked: the header must report PartiallyChecked.
        w.Model->setData(w.Model->index(1, 0), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(w.CheckCount(), 1);

        const auto header = [&] {
            return Qt::CheckState(w.Model->headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt());
        };
        QCOMPARE(header(), Qt::PartiallyChecked);
        // Going from some ticked to all ticked must change the header exactly once, not once for
        // each row.
        QSignalSpy headerChanged(w.Model, &QAbstractItemModel::headerDataChanged);
        w.SelectAll();
        QCOMPARE(w.CheckCount(), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(w.Model->CheckState(r), Qt::Checked);
        QCOMPARE(header(), Qt::Checked);
        QCOMPARE(headerChanged.size(), 1);

        // One row unticked by hand: the toggle ticks it again rather than unticking the others.
        w.Model->setData(w.Model->index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole);
        QCOMPARE(header(), Qt::PartiallyChecked);
        // With two of three ticked, the first toggle ticks all and the second unticks all.
        w.SelectAll();
        QCOMPARE(w.CheckCount(), 3);
        w.SelectAll();
        QCOMPARE(w.CheckCount(), 0);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(w.Model->CheckState(r), Qt::Unchecked);
        QCOMPARE(header(), Qt::Unchecked);

        // A list emptied while all rows were ticked: the toggle ticks the rows added afterwards.
        w.SelectAll();
        w.ClearList();
        QCOMPARE(header(), Qt::Unchecked);
        // The toggle has to judge by the rows now present; a remembered "all ticked" state would
        // untick d instead of ticking it.
        w.Model->AppendEntries({Loose("d.fb2", 4)});
        w.SelectAll();
        QCOMPARE(w.CheckCount(), 1);
        QCOMPARE(header(), Qt::Checked);
        // A new row arrives unticked, so the header drops back to partial.
        w.Model->AppendEntries({Loose("e.fb2", 5)});
        QCOMPARE(header(), Qt::PartiallyChecked);
    }

    void headerOfCheckColumnTogglesAll()
    {
        TorvMain w;
        // The window must be shown so the header sections have geometry that a click can hit.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Model->AppendEntries({Loose("a.fb2", 1), Loose("b.fb2", 2)});
        ClickHeader(w, 0);
        QCOMPARE(w.CheckCount(), 2);
        ClickHeader(w, 0);
        QCOMPARE(w.CheckCount(), 0);
        // The check column never shows a sort glyph.
        QCOMPARE(w.VST->horizontalHeader()->sortIndicatorSection(), -1);
    }

    void headerClicksSortWithOneSharedDirection()
    {
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Model->AppendEntries(
            {Loose("b.fb2", 900), Loose("Z.fb2", 10000), Loose("a.fb2", 50), Loose("Я.fb2", 7), Loose("а.fb2", 900)});

        // First click after start: descending, by size as numbers.
        ClickHeader(w, 2);
        // Sizes are Z 10000, b 900, а 900, a 50, Я 7; the two 900-byte rows are expected in the
        // order they were added, b then а.
        QCOMPARE(Names(w.Model), (QStringList{"Z.fb2", "b.fb2", "а.fb2", "a.fb2", "Я.fb2"}));
        QCOMPARE(w.VST->horizontalHeader()->sortIndicatorSection(), 2);
        QCOMPARE(w.VST->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

        // The next click, on the other column, flips the shared direction: ascending by name,
        // by code units (capitals first, Latin before Cyrillic).
        ClickHeader(w, 1);
        // Code-unit order: Z (U+005A) < a (U+0061) < b < Я (U+042F) < а (U+0430).
        QCOMPARE(Names(w.Model), (QStringList{"Z.fb2", "a.fb2", "b.fb2", "Я.fb2", "а.fb2"}));
        QCOMPARE(w.VST->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(w.VST->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

        ClickHeader(w, 1);
        // A second click on the same column flips the direction again: descending by name, the
        // reverse of the list above.
        QCOMPARE(Names(w.Model), (QStringList{"а.fb2", "Я.fb2", "b.fb2", "a.fb2", "Z.fb2"}));
    }

    void sortKeepsCheckStatesSelectionAndRowIds()
    {
        TorvMain w;
        w.Model->AppendEntries({Loose("c.fb2", 3), Loose("a.fb2", 1), Loose("b.fb2", 2)});
        w.Model->setData(w.Model->index(0, 0), int(Qt::Checked), Qt::CheckStateRole);
        // The id taken now must keep naming the c row wherever the sort moves it.
        const quint64 idOfC = w.Model->RowId(0);
        w.VST->selectRow(0);

        w.VSTHeaderClick(2);  // descending by size: c stays first
        w.VSTHeaderClick(2);  // ascending: c goes last
        QCOMPARE(Names(w.Model), (QStringList{"a.fb2", "b.fb2", "c.fb2"}));
        QCOMPARE(w.Model->CheckState(2), Qt::Checked);
        QCOMPARE(w.CheckCount(), 1);
        // c went from row 0 to row 2; its tick, its id and the cursor all moved with it.
        QCOMPARE(w.Model->RowOfId(idOfC), 2);
        QCOMPARE(w.VST->currentIndex().row(), 2);

        w.ClearList();
        QCOMPARE(w.Model->RowOfId(idOfC), -1);
        QCOMPARE(w.CheckCount(), 0);
    }

    void counterShowsRowsAndEmptyList()
    {
        TorvMain w;
        // An empty list shows the label with nothing after the colon rather than a zero.
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: "));
        w.AddBook(WriteFile(m_folders->Path("c/x.fb2"), "1234"));
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: 1"));
        w.ClearList();
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: "));
        QCOMPARE(w.Model->rowCount(), 0);
        // After ClearList the same file can be added again.
        w.AddBook(m_folders->Path("c/x.fb2"));
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: 1"));
    }

    void addBookTakesBooksAndArchives()
    {
        const QString dir = m_folders->Path("add/");
        // The capitalised extension still counts as a book, while notes.txt is expected to add no
        // row.
        WriteFile(dir + "Book.FB2", "12345");
        WriteFile(dir + "notes.txt", "text");
        WriteFile(dir + "in/first.fb2", "111");
        WriteFile(dir + "in/readme.txt", "22");
        WriteFile(dir + "in/second.fb2", "3333");
        // The members are stored second.fb2, readme.txt, first.fb2, so the rows show archive order
        // rather than name order, and readme.txt is left out.
        const QString zip = MakeZip(dir + "pack.zip", dir + "in", {"second.fb2", "readme.txt", "first.fb2"});
        TorvMain w;
        w.AddBook(dir + "Book.FB2");
        QCOMPARE(w.Model->Entry(0).FileDir, dir);
        QVERIFY(!w.Model->Entry(0).InArchive);
        w.AddBook(zip);
        QCOMPARE(w.Model->Entry(1).ArchivePath, zip);
        QVERIFY(w.Model->Entry(1).InArchive && w.Model->Entry(1).FileDir.isEmpty());
        w.AddBook(dir + "notes.txt");
        w.AddBook(dir + "Book.FB2");  // nothing prevents the same book twice
        QCOMPARE(Rows(w.Model),
                 (QStringList{"Book.FB2 5", "pack.zip:second.fb2 4", "pack.zip:first.fb2 3", "Book.FB2 5"}));
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: 4"));
        for (int r = 0; r < 4; ++r)
            QCOMPARE(w.Model->CheckState(r), Qt::Unchecked);
    }

    void commandLinePathsInTheirOrder()
    {
        // Names are crossed on purpose: `a` holds b.fb2 and `b` holds a.fb2, so the row order
        // shows argument order, not name order.
        const QString a = WriteFile(m_folders->Path("cmd/b.fb2"), "b");
        const QString b = WriteFile(m_folders->Path("cmd/a.fb2"), "aa");
        // The missing .txt path between the two adds no row and does not keep the path after it
        // out.
        TorvMain w({a, QStringLiteral("/no/such/thing.txt"), b});
        QCOMPARE(Rows(w.Model), (QStringList{"b.fb2 1", "a.fb2 2"}));
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: 2"));
    }

    // A long command line: the window comes up first and the list fills after, all of it, in the
    // order given, up to a path that cannot be read.
    void longCommandLineFillsAfterTheWindowShows_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("all readable") << false;
        QTest::newRow("a damaged archive in it") << true;
    }
    void longCommandLineFillsAfterTheWindowShows()
    {
        QFETCH(bool, damaged);
        // Each data row gets its own folder (long0/ or long1/), so the two runs do not share
        // files.
        const QString dir = m_folders->Path(QStringLiteral("long%1/").arg(damaged));
        QStringList paths, expected;
        // With `damaged`, bad.zip comes just before b400.fb2, so only b0..b399 are expected: 400
        // rows and one error box.
        for (int i = 0; i < 600; ++i) {
            if (damaged && i == 400)
                paths << WriteFile(dir + "bad.zip", "this is no archive at all");
            paths << WriteFile(dir + QStringLiteral("b%1.fb2").arg(i), "x");
            if (!damaged || i < 400)
                expected << QStringLiteral("b%1.fb2").arg(i);
        }
        TErrorBoxWatch errors;
        TorvMain w(paths);
        // With this many paths the constructor adds nothing yet; the rows come only once the
        // window is shown, which QTRY_COMPARE waits for.
        QCOMPARE(w.Model->rowCount(), 0);
        w.show();
        QTRY_COMPARE(w.lblCount->text(), QStringLiteral("Файлов: %1").arg(expected.size()));
        QTRY_COMPARE(errors.Texts().size(), damaged ? 1 : 0);
        QCOMPARE(Names(w.Model), expected);
        // Once the list has filled, the current-file label is empty again.
        QCOMPARE(w.lblCurrentFile->text(), QString());
    }

    // Dropped files go in in their order; a damaged archive stops the drop there with the box.
    void droppedFilesStopAtADamagedArchive()
    {
        // The drop mixes a book, the folder itself, a damaged archive and a book after it; only
        // one.fb2 is expected, so the folder adds no row and bad.zip stops the drop before
        // two.fb2.
        const QString dir = m_folders->Path("drop/");
        const QString one = WriteFile(dir + "one.fb2", "1");
        const QString bad = WriteFile(dir + "bad.zip", "this is no archive at all");
        const QString two = WriteFile(dir + "two.fb2", "22");
        TorvMain w;
        TErrorBoxWatch errors;
        Drop(w, {one, dir, bad, two});
        QCOMPARE(Rows(w.Model), QStringList{"one.fb2 1"});
        QCOMPARE(errors.Texts().size(), 1);
        QVERIFY2(errors.Texts()[0].contains("bad.zip"), qPrintable(errors.Texts()[0]));
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: 1"));

        Drop(w, {two});  // the window goes on taking drops
        QCOMPARE(Rows(w.Model), (QStringList{"one.fb2 1", "two.fb2 2"}));
    }

    void openFilesTakesEveryChosenFile()
    {
        const QString dir = m_folders->Path("open/");
        WriteFile(dir + "x.fb2", "x");
        WriteFile(dir + "in/y.fb2", "yy");
        MakeZip(dir + "y.zip", dir + "in", {"y.fb2"});
        TorvMain w;
        // The answer is registered before the trigger because the open dialog blocks inside
        // trigger() until it is accepted.
        AnswerNextModal([&](QWidget *m) {
            auto *dlg = qobject_cast<QFileDialog *>(m);
            QVERIFY(dlg);
            // Both filters are asked for, and ExistingFiles lets several files be picked at once.
            QCOMPARE(dlg->nameFilters(), (QStringList{"FictionBook (*.fb2)", "Zip архив(*.zip)"}));
            QCOMPARE(dlg->fileMode(), QFileDialog::ExistingFiles);
            dlg->setDirectory(dir);
            dlg->selectNameFilter(dlg->nameFilters().at(1));
            // Only y.zip is chosen, in the quoted form the multi-file dialog uses, so x.fb2 in the
            // same folder must not be added.
            dlg->selectFile("\"y.zip\"");
            static_cast<QDialog *>(dlg)->accept();
        });
        w.mmOpen->trigger();
        QCOMPARE(Rows(w.Model), QStringList{"y.zip:y.fb2 2"});
    }

    void openDirectoryTakesTheFolderBooksOnly()
    {
        // Only the folder's own .fb2 files are expected, in name order though b.fb2 was written
        // first; d.zip and the book in sub/ are left out.
        const QString dir = m_folders->Path("folder/");
        WriteFile(dir + "b.fb2", "bb");
        WriteFile(dir + "a.fb2", "a");
        WriteFile(dir + "sub/c.fb2", "ccc");
        MakeZip(dir + "d.zip", dir + "sub", {"c.fb2"});
        TorvMain w;
        AnswerNextModal([&](QWidget *m) {
            auto *dlg = qobject_cast<QFileDialog *>(m);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Выберите каталог"));
            dlg->setDirectory(dir);
            static_cast<QDialog *>(dlg)->accept();
        });
        w.btnOpenDir->click();
        QCOMPARE(Rows(w.Model), (QStringList{"a.fb2 1", "b.fb2 2"}));
        // The busy cursor has to be removed once the folder has been read.
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // A cancelled folder dialog adds nothing and also leaves no busy cursor behind.
        AnswerNextModal([](QWidget *m) { qobject_cast<QDialog *>(m)->reject(); });
        w.mmOpenDir->trigger();
        QCOMPARE(w.Model->rowCount(), 2);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Space ticks the selected rows from whichever column the cursor is in; the row under the
    // cursor flips and the others follow it.
    void spaceTicksTheSelectedRows_data()
    {
        // Columns: ticks before, rows selected, cursor row and column, ticks expected after one
        // Space.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("after");
        QTest::newRow("one row, from the name") << "..." << QList<int>{1} << 1 << 1 << ".x.";
        QTest::newRow("one row, from the size") << "..." << QList<int>{1} << 1 << 2 << ".x.";
        QTest::newRow("one row, from its box") << "x.." << QList<int>{0} << 0 << 0 << "...";
        // The cursor row 1 is unticked, so it becomes ticked and rows 0 and 2 follow it; row 3 is
        // not selected and stays as it was: "x.x." becomes "xxx.".
        QTest::newRow("several, cursor on an unticked row") << "x.x." << QList<int>{0, 1, 2} << 1 << 1 << "xxx.";
        // The cursor row 3 is ticked, so it and the selected rows 1 and 2 all become unticked; row
        // 0 was already unticked.
        QTest::newRow("several, cursor on a ticked row") << ".x.x" << QList<int>{1, 2, 3} << 3 << 1 << "....";
        QTest::newRow("nothing selected") << "x.." << QList<int>{} << 1 << 1 << "x..";
    }
    void spaceTicksTheSelectedRows()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        QFETCH(int, column);
        QFETCH(QString, after);
        TorvMain w;
        ShowActive(w);
        FillTicked(w, before);
        Select(w, selected, current, column);
        QTest::keyClick(w.VST, Qt::Key_Space);
        QCOMPARE(Ticks(w.Model), after);
        QCOMPARE(w.CheckCount(), int(after.count('x')));
        // Space only ticks; the number of selected rows must stay the same.
        QCOMPARE(w.VST->SelectedRows().size(), size_t(selected.size()));
    }

    // Ctrl+A is the check-all toggle, also in the list, and leaves the selection alone.
    void ctrlAIsTheCheckAllToggle()
    {
        // From ".x." the first Ctrl+A ticks all, since not all were ticked, and the second unticks
        // all.
        TorvMain w;
        ShowActive(w);
        FillTicked(w, ".x.");
        Select(w, {1}, 1);
        QTest::keyClick(w.VST, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Ticks(w.Model), QStringLiteral("xxx"));
        // The selection is still just row 1, so Ctrl+A did not select every row as a table
        // normally would.
        QCOMPARE(w.VST->SelectedRows(), std::vector<int>{1});
        QTest::keyClick(w.VST, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Ticks(w.Model), QStringLiteral("..."));
    }

    void keysMoveTheSelection_data()
    {
        // In the rows below the list has 40 rows; the cursor starts on `from`, and `selected` is
        // the number of selected rows after the key.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("lowest");  // the row the cursor lands on lies in lowest..highest
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("selected");
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 10 << 0 << 0 << 1;
        QTest::newRow("End") << int(Qt::Key_End) << 0 << 10 << 39 << 39 << 1;
        // Shift+End from row 10 selects rows 10..39, which is 30 rows; Shift+Home from row 10
        // selects 0..10, which is 11.
        QTest::newRow("Shift+End") << int(Qt::Key_End) << int(Qt::ShiftModifier) << 10 << 39 << 39 << 30;
        QTest::newRow("Shift+Home") << int(Qt::Key_Home) << int(Qt::ShiftModifier) << 10 << 0 << 0 << 11;
        // The rows one page covers depend on the window's height, so Page Down and Page Up are
        // checked against a range rather than one row.
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 0 << 4 << 38 << 1;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 39 << 1 << 35 << 1;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 10 << 11 << 11 << 1;
    }
    void keysMoveTheSelection()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, from);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(int, selected);
        TorvMain w;
        ShowActive(w);
        FillTicked(w, QString(40, '.'));
        w.VST->selectRow(from);
        // The cursor may rest in any column: the box column is where a click on a box leaves it.
        w.VST->setCurrentIndex(w.Model->index(from, 0));
        QTest::keyClick(w.VST, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const int row = w.VST->currentIndex().row();
        QVERIFY2(row >= lowest && row <= highest, qPrintable(QString::number(row)));
        QCOMPARE(int(w.VST->SelectedRows().size()), selected);
        QVERIFY(w.VST->selectionModel()->isRowSelected(row));
    }

    // Delete and "Удалить из списка" remove the selected rows; the cursor moves to the row that
    // took the place of the first one, so that the next Delete goes on from there.
    void deleteRemovesTheSelectedRows_data()
    {
        // Rows a..e come from FillTicked with a, c and e ticked; `current` is the cursor row
        // expected afterwards.
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("current");
        QTest::newRow("key, one row") << false << QList<int>{1} << "acde" << 1;
        // The rows are given out of order: removing b and d leaves "ace", and c, which took b's
        // place at row 1, gets the cursor.
        QTest::newRow("key, scattered rows") << false << QList<int>{3, 1} << "ace" << 1;
        // Nothing takes the place of row 3 once d and e are gone, so the cursor goes to the new
        // last row, 2.
        QTest::newRow("menu, the last rows") << true << QList<int>{3, 4} << "abc" << 2;
        QTest::newRow("menu, every row") << true << QList<int>{0, 1, 2, 3, 4} << "" << -1;
        QTest::newRow("nothing selected") << false << QList<int>{} << "abcde" << 0;
    }
    void deleteRemovesTheSelectedRows()
    {
        QFETCH(bool, byMenu);
        QFETCH(QList<int>, selected);
        QFETCH(QString, left);
        QFETCH(int, current);
        TorvMain w;
        // The tester checks every row-removal signal the window sends while it deletes.
        QAbstractItemModelTester tester(w.Model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ShowActive(w);
        FillTicked(w, "x.x.x");
        Select(w, selected, selected.isEmpty() ? 0 : selected.constFirst());
        if (byMenu)
            w.pmDelete->trigger();
        else
            QTest::keyClick(w.VST, Qt::Key_Delete);
        QString names;
        for (const QString &n : Names(w.Model))
            names += n;
        QCOMPARE(names, left);
        // The rows still ticked are whichever of a, c and e remain.
        QCOMPARE(w.CheckCount(), int(std::count_if(left.begin(), left.end(), [](QChar c) {
                     return c == 'a' || c == 'c' || c == 'e';
                 })));
        // The counter is checked only when something was removed, since with no selection it was
        // never set here.
        if (!selected.isEmpty())
            QCOMPARE(w.lblCount->text(),
                     left.isEmpty() ? QStringLiteral("Файлов: ") : QStringLiteral("Файлов: %1").arg(left.size()));
        QCOMPARE(w.VST->currentIndex().row(), current);
        // After a removal the row under the cursor is the only one selected, so the next Delete
        // removes just that row.
        if (current >= 0 && !selected.isEmpty())
            QCOMPARE(w.VST->SelectedRows(), std::vector<int>{current});
    }

    // Every other row of a long list: too many pieces for one removal each.
    void deleteEveryOtherOfManyRows()
    {
        TorvMain w;
        QAbstractItemModelTester tester(w.Model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // All 2000 rows are ticked and the 1000 even rows selected, so the removal is split into
        // many separate pieces.
        QList<TListEntry> rows;
        for (int i = 0; i < 2000; ++i)
            rows << Loose(QStringLiteral("%1.fb2").arg(i), i);
        w.Model->AppendEntries(rows);
        w.SelectAll();
        QList<int> even;
        for (int i = 0; i < 2000; i += 2)
            even << i;
        Select(w, even, 0);
        w.RemoveFromList();
        QCOMPARE(w.Model->rowCount(), 1000);
        QCOMPARE(w.CheckCount(), 1000);
        for (int r = 0; r < 1000; ++r)
            QCOMPARE(w.Model->Entry(r).FileSize, qint64(2 * r + 1));
        // Row 1 moved up into row 0, the place of the first removed row, so the cursor goes there.
        QCOMPARE(w.VST->currentIndex().row(), 0);
    }

    // Enter and a double click on a row ask for the book's information; a double click on a box
    // only ticks and unticks it.
    void enterAndDoubleClickShowTheBook_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("keypad Enter") << "keypad" << true;
        QTest::newRow("double click on the name") << "name" << true;
        QTest::newRow("double click on the size") << "size" << true;
        QTest::newRow("double click on the box") << "box" << false;
    }
    void enterAndDoubleClickShowTheBook()
    {
        QFETCH(QString, how);
        QFETCH(bool, shown);
        // Without the panel following the selection, only the command builds a page.
        const TIniFile ini(m_folders->Config());
        // The flag is written to the config file and UpdateSetting loads it, so the window built
        // below sees it.
        ini.WriteBool(QStringLiteral("AUTO"), QStringLiteral("ChangeInfo"), false);
        UpdateSetting();
        // The guard writes true back even when a check returns early, so the tests after this one
        // see that value.
        const auto restore = qScopeGuard([&] {
            ini.WriteBool(QStringLiteral("AUTO"), QStringLiteral("ChangeInfo"), true);
            UpdateSetting();
        });
        TorvMain w;
        ShowActive(w);
        FillTicked(w, "..");
        Select(w, {1}, 1);
        // Busy() is read before and after the action, to tell whether a page was asked for.
        QCOMPARE(w.InfoPanel->Busy(), false);
        if (how == "enter" || how == "keypad") {
            QTest::keyClick(w.VST, Qt::Key_Enter, how == "keypad" ? Qt::KeypadModifier : Qt::NoModifier);
        } else {
            // "box" maps to column 0, the check column.
            const int column = how == "name" ? 1 : how == "size" ? 2 : 0;
            const QRect cell = w.VST->visualRect(w.Model->index(1, column));
            QTest::mouseDClick(w.VST->viewport(), Qt::LeftButton, {}, cell.center());
        }
        QCOMPARE(w.InfoPanel->Busy(), shown);
        // None of the actions may change the ticks; a double click on the box ticks and then
        // unticks, which ends at "..".
        QCOMPARE(Ticks(w.Model), QStringLiteral(".."));
        // The page build is stopped before the window is destroyed at the end of the test.
        w.InfoPanel->Stop();
    }

    // "Открыть папку с подпапками": books and archives of the whole tree, in order, without the
    // books a link leads to; a damaged archive is named in one box after the others are added.
    void openDirectoryTreeTakesTheWholeTree()
    {
        const QString dir = m_folders->Path("tree/");
        const QString outside = m_folders->Path("outside/");
        WriteFile(outside + "far.fb2", "far");
        WriteFile(dir + "b.fb2", "bb");
        WriteFile(dir + "sub/deeper/d.FB2", "dddd");
        WriteFile(dir + "in/c.fb2", "ccc");
        MakeZip(dir + "sub/c.zip", dir + "in", {"c.fb2"});
        // The folder the archive was made from is removed, so c.fb2 appears only inside sub/c.zip.
        QVERIFY(QDir(dir + "in").removeRecursively());
        WriteFile(dir + "sub/bad.zip", "no archive");
        // The link leads to a folder outside the tree; far.fb2 behind it must not appear in the
        // list.
        QVERIFY(QFile::link(outside, dir + "sub/link"));
        TorvMain w;
        // b.fb2 is already in the list before the tree is read, so it is expected twice.
        w.AddBook(dir + "b.fb2");
        QStringList boxes;
        // Each message box is recorded and accepted on the next pass of the event loop, so its
        // exec() returns and the reading can go on.
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                boxes << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
        });
        AnswerNextModal([&](QWidget *m) {
            auto *dlg = qobject_cast<QFileDialog *>(m);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Выберите каталог"));
            dlg->setDirectory(dir);
            static_cast<QDialog *>(dlg)->accept();
        });
        w.mmOpenTree->trigger();
        QCOMPARE(Rows(w.Model), (QStringList{"b.fb2 2", "b.fb2 2", "c.zip:c.fb2 3", "d.FB2 4"}));
        QCOMPARE(w.lblCount->text(), QStringLiteral("Файлов: 4"));
        QCOMPARE(boxes.size(), 1);
        // The box starts with the number of unreadable paths and then names them.
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Не удалось прочитать: 1.\n")), qPrintable(boxes[0]));
        QVERIFY2(boxes[0].contains(dir + "sub/bad.zip"), qPrintable(boxes[0]));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A long reading shows its window; "Отмена" stops it and nothing is added.
    void folderTreeReadingCanBeCancelled()
    {
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool shown = false;
        // Reacts only to the first window named dlgFolderTree, and presses Отмена from a queued
        // call so that the dialog is already running when the click comes.
        TShowWatch watch([&](QWidget *widget) {
            if (widget->objectName() != QLatin1String("dlgFolderTree") || shown)
                return;
            shown = true;
            QCOMPARE(widget->windowTitle(), QStringLiteral("Открыть папку с подпапками"));
            auto *cancel = widget->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
            QTimer::singleShot(0, cancel, &QPushButton::click);
        });
        // A reading that goes on until it is told to stop.
        TFolderTreeReader reader(&w, [](const QString &folder, const TFolderTreeReport &report) {
            TFolderTreeProgress p;
            p.Current = folder;
            // Keeps reporting progress until `report` returns false, which is how the worker
            // learns of the cancel.
            while (report(p)) {
                ++p.Folders;
                QThread::msleep(1);
            }
            // The worker returns one row and Stopped false, yet Read must answer Stopped with no
            // rows, so after a cancel whatever the worker returns is discarded.
            return TFolderTreeRows{{TListEntry()}, {}, false};
        });
        // No delay, so the progress window is shown straight away and the watch can press Отмена.
        reader.SetShowDelay(0);
        const TFolderTreeRows rows = reader.Read(QStringLiteral("/somewhere/"));
        QVERIFY(shown);
        QVERIFY(rows.Stopped);
        QVERIFY(rows.Rows.isEmpty());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // An error of the reading itself reaches the caller, after the worker has ended.
        TFolderTreeReader failing(&w, [](const QString &, const TFolderTreeReport &) -> TFolderTreeRows {
            throw EOrvane(QStringLiteral("сбой"));
        });
        // Read rethrows the worker's EOrvane, and the busy cursor is gone here too.
        QVERIFY_THROWS_EXCEPTION(EOrvane, failing.Read(QStringLiteral("/somewhere/")));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The open dialogs start where books were last taken from, in a later run of the program too,
    // and in the nearest parent when that folder is gone. The folder has a key of its own.
    void openDialogsStartInTheLastFolder()
    {
        const QString first = m_folders->Path("last/first/");
        const QString second = m_folders->Path("last/second/deep/");
        WriteFile(first + "a.fb2", "a");
        WriteFile(second + "b.fb2", "bb");
        const TIniFile ini(m_folders->Config());
        // LastDir is emptied first so the first dialog has no stored folder and starts in the home
        // folder.
        ini.WriteString(QStringLiteral("USER"), QStringLiteral("LastDir"), QString());
        QString startedIn;
        // `choose` and `file` are captured by value because the answer runs after `pick` has
        // returned, when references to its parameters would no longer be valid.
        const auto pick = [&](const QString &choose, const QString &file) {
            AnswerNextModal([&, choose, file](QWidget *m) {
                auto *dlg = qobject_cast<QFileDialog *>(m);
                QVERIFY(dlg);
                // The non-native dialog is needed so the test can steer it as a widget.
                QVERIFY(dlg->testOption(QFileDialog::DontUseNativeDialog));
                startedIn = WithTrailingSlash(dlg->directory().absolutePath());
                dlg->setDirectory(choose);
                if (!file.isEmpty())
                    dlg->selectFile(file);
                static_cast<QDialog *>(dlg)->accept();
            });
        };
        {
            TorvMain w;
            pick(first, QString());
            w.mmOpenDir->trigger();
            // The chosen folder is stored under USER, and AUTO gets no LastDir at all, shown by
            // the "none" default coming back.
            QCOMPARE(startedIn, WithTrailingSlash(QDir::homePath()));
            QCOMPARE(ini.ReadString(QStringLiteral("USER"), QStringLiteral("LastDir"), QString()), first);
            QCOMPARE(ini.ReadString(QStringLiteral("AUTO"), QStringLiteral("LastDir"), QStringLiteral("none")),
                     QStringLiteral("none"));
        }
        {
            TorvMain w;  // the next run of the program
            pick(second, QStringLiteral("b.fb2"));
            w.mmOpen->trigger();
            // A new window reads the folder stored by the previous one; opening b.fb2 then stores
            // second/deep/.
            QCOMPARE(startedIn, first);
            QCOMPARE(Rows(w.Model), QStringList{"b.fb2 2"});
            pick(first, QString());
            w.mmOpenTree->trigger();
            // Choosing first/ in the tree dialog stores it again, which the checks after the
            // removal rely on.
            QCOMPARE(startedIn, second);
        }
        QVERIFY(QDir(m_folders->Path("last/first/")).removeRecursively());
        TorvMain w;
        AnswerNextModal([&](QWidget *m) {
            startedIn = WithTrailingSlash(qobject_cast<QFileDialog *>(m)->directory().absolutePath());
            qobject_cast<QDialog *>(m)->reject();
        });
        w.mmOpen->trigger();
        // With first/ removed, the dialog starts in its nearest existing parent, last/; the cancel
        // leaves the stored key unchanged.
        QCOMPARE(startedIn, m_folders->Path("last/"));
        QCOMPARE(ini.ReadString(QStringLiteral("USER"), QStringLiteral("LastDir"), QString()), first);
    }

    // Every change the window makes to the list keeps the model's promises to its views.
    void modelKeepsItsContract()
    {
        TorvMain w;
        QAbstractItemModelTester tester(w.Model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The appends include an empty one, so an insert with no rows is checked too.
        w.Model->AppendEntries({Loose("c.fb2", 3), Loose("a.fb2", 1)});
        w.Model->AppendEntries({});
        w.Model->AppendEntries({Loose("b.fb2", 2)});
        w.VST->selectRow(1);
        QVERIFY(w.Model->setData(w.Model->index(1, 0), int(Qt::Checked), Qt::CheckStateRole));
        // Only column 0 takes a check state, and no column takes an edited display value.
        QVERIFY(!w.Model->setData(w.Model->index(1, 1), int(Qt::Checked), Qt::CheckStateRole));
        QVERIFY(!w.Model->setData(w.Model->index(1, 0), QStringLiteral("x"), Qt::DisplayRole));
        w.SelectAll();
        // The first click is descending by name (c, b, a); the second, on size, flips the shared
        // direction to ascending: a 1, b 2, c 3.
        w.VSTHeaderClick(1);
        w.VSTHeaderClick(2);
        QCOMPARE(Names(w.Model), (QStringList{"a.fb2", "b.fb2", "c.fb2"}));
        // Row 1 selected before was a, so the cursor follows a to row 0.
        QCOMPARE(w.VST->currentIndex().row(), 0);
        w.ClearList();
        // A sort and the toggle on an empty list must also keep the model's contract.
        w.VSTHeaderClick(1);
        w.SelectAll();
        QCOMPARE(w.Model->rowCount(), 0);
    }

    void cellsShowNameSizeAndCheckBox()
    {
        TorvMain w;
        // 3000000000 is above the 32-bit int range, so the size must be kept and shown as a 64-bit
        // number.
        w.Model->AppendEntries({Loose("Книга.fb2", 3000000000LL)});
        const TFileListModel *m = w.Model;
        QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("*"));
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Файл"));
        QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Размер"));
        QCOMPARE(m->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Копии"));
        QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Выбрать всё/отменить выбор"));
        QCOMPARE(m->data(m->index(0, 0), Qt::DisplayRole), QVariant());
        QCOMPARE(m->data(m->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(m->data(m->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Книга.fb2"));
        QVERIFY(!m->data(m->index(0, 1), Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("3000000000"));
        QCOMPARE(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        // The check column is 24 pixels wide.
        QCOMPARE(w.VST->columnWidth(0), 24);
    }

    // A big collection: every step is one model operation, so the list stays usable.
    void hundredThousandRows()
    {
        TorvMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<TListEntry> rows;
        const int n = 100000;
        rows.reserve(n);
        for (qint64 i = 0; i < n; ++i)
            rows.append(Loose(QStringLiteral("book%1.fb2").arg((i * 7919) % n), (i * 104729) % 1000003));
        QElapsedTimer clock;
        clock.start();
        // One insertion per book, as the commands that add files make them.
        for (const TListEntry &e : rows)
            w.Model->AppendEntries({e});
        QCoreApplication::processEvents();
        const qint64 added = clock.restart();
        w.SelectAll();
        QCoreApplication::processEvents();
        const qint64 checked = clock.restart();
        // The first sort click is descending, which is what the size check below expects.
        w.VSTHeaderClick(2);
        QCoreApplication::processEvents();
        const qint64 sorted = clock.restart();
        for (int r = 1; r < n; ++r)
            QVERIFY(w.Model->Entry(r - 1).FileSize >= w.Model->Entry(r).FileSize);
        QCOMPARE(w.CheckCount(), n);
        clock.restart();
        w.ClearList();
        QCoreApplication::processEvents();
        const qint64 cleared = clock.elapsed();
        QCOMPARE(w.Model->rowCount(), 0);
        // The times are only printed, not asserted, so a slow machine does not fail the test.
        qInfo("100000 rows: add %lld ms, check all %lld ms, sort %lld ms, clear %lld ms", added, checked, sorted,
              cleared);
    }

    // The column "Копии" fills in as the books are read; "Оставить только новейшие копии" then
    // unticks all but the newest (of exact copies, the first in list order).
    void copiesFoundAndUnticked()
    {
        QTemporaryDir dir;
        // v1 and v2 share the document id and differ only in version, 1 against 2.
        const QByteArray v1 = Fb2BookWithDescription(
            "<title-info><author><last-name>А</last-name></author><book-title>Б</book-title></title-info>"
            "<document-info><id>x</id><version>1</version></document-info>");
        const QByteArray v2 = QByteArray(v1).replace("<version>1</version>", "<version>2</version>");
        WriteFile(dir.filePath("old.fb2"), v1);
        WriteFile(dir.filePath("z/a.fb2"), v2);
        // a.zip holds the v2 book and a loose a.fb2 holds the same bytes, so two exact copies of
        // the newest version sit in the list at rows 1 and 2.
        MakeZip(dir.filePath("a.zip"), dir.filePath("z"), {"a.fb2"});
        WriteFile(dir.filePath("a.fb2"), v2);
        WriteFile(dir.filePath("other.fb2"),
                  Fb2BookWithDescription("<title-info><book-title>В</book-title></title-info>"));
        TorvMain w;
        for (const char *name : {"old.fb2", "a.zip", "a.fb2", "other.fb2"})
            w.AddBook(dir.filePath(name));
        // The copies column fills in while the books are read in the background, so this waits up
        // to a minute for "3" on row 2.
        QTRY_COMPARE_WITH_TIMEOUT(w.Model->index(2, lcCopies).data().toString(), QStringLiteral("3"), 60000);
        QCOMPARE(w.Model->index(3, lcCopies).data().toString(), QString());
        const QString tip = w.Model->index(0, lcCopies).data(Qt::ToolTipRole).toString();
        // Of the two exact copies of version 2, the first in list order, the one in a.zip, is
        // named as the newest.
        QVERIFY2(tip.contains("Новейшая: " + dir.filePath("a.zip") + "#a.fb2"), qPrintable(tip));
        w.Model->SetAllChecks(Qt::Checked);
        // Rows 0 and 2 become unticked, while row 1, the newest, and the unrelated other.fb2 stay
        // ticked.
        w.findChild<QAction *>("mmKeepNewest")->trigger();
        QCOMPARE(w.Model->CheckState(0), Qt::Unchecked);
        QCOMPARE(w.Model->CheckState(1), Qt::Checked);
        QCOMPARE(w.Model->CheckState(2), Qt::Unchecked);
        QCOMPARE(w.Model->CheckState(3), Qt::Checked);
        // Only ticks change; no file is deleted.
        QVERIFY(QFile::exists(dir.filePath("old.fb2")) && QFile::exists(dir.filePath("a.fb2")));
    }
};

// Runs every private slot in the order declared, once for each data row where a _data function
// exists.
QTEST_MAIN(TestFileList)
#include "test_file_list.moc"
