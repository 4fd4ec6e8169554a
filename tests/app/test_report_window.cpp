// The report window after a run: its counts, the filter by outcome, sorting, the folders opened
// in the desktop's file manager, and the report saved as a text file.

#include "ModalAnswer.h"
#include "frm_Report.h"
#include "run/RunReport.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds one report row for a book in "/книги/". The view shows FileDir and FileName joined as the
// book's column, so "в.fb2" reads "/книги/в.fb2". The message is left empty unless it is given.
TRowReport Row(const QString &name, TRowOutcome outcome, const QString &output, const QString &message = {})
{
    TRowReport r;
    r.Entry.FileDir = QStringLiteral("/книги/");
    r.Entry.FileName = name;
    r.Outcome = outcome;
    r.OutputPath = output;
    r.Message = message;
    return r;
}

// Takes the file URLs the window asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Keeps the URLs in the order they were handed over, so openFolders can check that the end
    // folder came before the bad-files folder.
    QList<QUrl> urls;
public slots:
    // Invoked by name: QDesktopServices::setUrlHandler is given the string "open", so renaming
    // this slot would silently stop any URL from arriving.
    void open(const QUrl &url) { urls << url; }
};

}  // namespace

class TestReportWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Built once in initTestCase and shared by every test. Tests that need a variant copy it
    // (noBadFolder, expected) instead of changing it, because the counts and row numbers below
    // assume exactly these five rows.
    TRunReport m_report;

    // The result always ends in a slash. The report's folders and the expected target texts are
    // built in that form, for example folder("end") + "Ч/Чехов.fb2".
    QString folder(const QString &name) const { return m_dir.filePath(name) + QLatin1Char('/'); }

private slots:
    // Runs once for the whole class. Both folders must exist, because the window enables an
    // open-folder button only for a folder that is there, as the missing-folder case in
    // openFolders shows.
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(folder("end")));
        QVERIFY(QDir().mkpath(folder("bad")));
        m_report.OutputDir = folder("end");
        m_report.BadDir = folder("bad");
        // A cancelled report makes the summary open with "Обработка прервана." on its own line.
        m_report.Cancelled = true;
        // The five rows cover four outcomes, and two of them are Placed, which gives the counts 2,
        // 1, 1, 1 and 0 errors. The names run в, а, б, г, д, so run order and sorted order differ.
        // The invalid row carries a multi-line CRLF message, and the not-reached row has no output
        // path.
        m_report.Rows << Row("в.fb2", TRowOutcome::Placed, folder("end") + "Ч/Чехов.fb2")
                      << Row("а.fb2", TRowOutcome::Invalid, folder("bad") + "а.fb2",
                             "Код ошибки 1\r\nСтрока 3\r\nСимвол 7\r\nElement 'x': not expected.\r\n")
                      << Row("б.fb2", TRowOutcome::Placed, folder("end") + "Т/Толстой.fb2")
                      << Row("г.fb2", TRowOutcome::NotPlaced, "/книги/г.fb2",
                             "Файл не перемещён в \"/x\": Файл существует\r\n")
                      << Row("д.fb2", TRowOutcome::NotReached, {}, NotReachedCancelled());
    }

    // The header counts each outcome; the filter offers only outcomes that occurred, with their
    // counts, and shows just their rows.
    void countsAndFilter_data()
    {
        QTest::addColumn<QString>("choice");
        // Each choice is a filter item, text and count as the combo shows them, paired with the
        // books expected under it.
        QTest::addColumn<QStringList>("books");  // the rows shown, in the run's order
        QTest::newRow("all") << "Все книги (5)" << QStringList{"в.fb2", "а.fb2", "б.fb2", "г.fb2", "д.fb2"};
        QTest::newRow("placed") << "Размещённые (2)" << QStringList{"в.fb2", "б.fb2"};
        QTest::newRow("invalid") << "Не прошедшие проверку (1)" << QStringList{"а.fb2"};
        QTest::newRow("not placed") << "Не размещённые (1)" << QStringList{"г.fb2"};
        QTest::newRow("not reached") << "Не обработанные (1)" << QStringList{"д.fb2"};
    }
    void countsAndFilter()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, books);
        TfrmReport w(m_report, nullptr);
        // Errors are counted as 0 in the header, yet the filter below offers no item for them:
        // only outcomes that occurred get a filter entry.
        QCOMPARE(w.lblSummary->text(),
                 QStringLiteral("Обработка прервана.\nРазмещено: 2, не прошли проверку: 1, не размещено: 1, ошибок: 0, "
                                "не обработано: 1."));
        QStringList items;
        for (int i = 0; i < w.cbFilter->count(); ++i)
            items << w.cbFilter->itemText(i);
        QCOMPARE(items,
                 (QStringList{"Все книги (5)", "Размещённые (2)", "Не прошедшие проверку (1)", "Не размещённые (1)",
                              "Не обработанные (1)"}));
        // A choice the combo does not offer makes findText return -1, so a mistyped data row shows
        // up as a mismatch in the shown rows.
        w.cbFilter->setCurrentIndex(w.cbFilter->findText(choice));
        QCOMPARE(w.ShownRows(), int(books.size()));
        QStringList shown;
        for (int i = 0; i < w.ShownRows(); ++i)
            shown << w.lvReport->model()->index(i, 0).data().toString().section('/', -1);
        QCOMPARE(shown, books);
    }

    // Each row: the book, its outcome with its mark, its target or its reason on one line, the
    // whole reason in the tooltip; a header click sorts.
    void rowsAndSorting()
    {
        TfrmReport w(m_report, nullptr);
        const QAbstractItemModel *m = w.lvReport->model();
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Куда помещена или почему нет"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("/книги/в.fb2"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Размещена"));
        QVERIFY(!m->index(0, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(m->index(0, 2).data().toString(), folder("end") + "Ч/Чехов.fb2");
        // The single-line reason is the message's last non-empty line followed by the line and
        // character taken from "Строка 3" and "Символ 7". The full text, starting with "Код ошибки
        // 1", stays in the tooltip.
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("Element 'x': not expected. (строка 3, символ 7)"));
        QVERIFY(m->index(1, 2).data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Код ошибки 1")));
        // Row 4 is the not-reached row, and its one-line reason is the text of
        // NotReachedCancelled().
        QCOMPARE(m->index(4, 2).data().toString(), QStringLiteral("Обработка прервана"));

        // The model pointer was taken before sorting and is read again afterwards, so the header
        // click must reorder this same model object.
        w.lvReport->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        QStringList sorted;
        for (int i = 0; i < m->rowCount(); ++i)
            sorted << m->index(i, 0).data().toString().section('/', -1);
        // The order is Cyrillic: а, б, в, г, д.
        QCOMPARE(sorted, (QStringList{"а.fb2", "б.fb2", "в.fb2", "г.fb2", "д.fb2"}));
    }

    // "Открыть папку" hands the folder to the desktop; a folder that does not exist cannot be opened.
    // With no xdg-open the desktop services open it.
    void openFolders()
    {
        const QByteArray path = qgetenv("PATH");
        // PATH now names a folder that does not exist, so no xdg-open can be found and the window
        // falls back to QDesktopServices. The guard restores PATH on every exit, including the
        // early return of a failed check.
        qputenv("PATH", QFile::encodeName(m_dir.filePath("no-programs")));
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        TUrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        TfrmReport w(m_report, nullptr);
        QCOMPARE(w.btnOpenEndDir->text(), QStringLiteral("Открыть папку"));
        w.btnOpenEndDir->click();
        w.btnOpenBadDir->click();
        // The handler is removed before the comparison, so a failing check cannot leave it
        // pointing at catcher after catcher is destroyed.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(folder("end")), QUrl::fromLocalFile(folder("bad"))}));

        TRunReport noBadFolder = m_report;
        // Only BadDir changes. The end folder still exists and stays openable, while the missing
        // one disables its button.
        noBadFolder.BadDir = folder("missing");
        TfrmReport w2(noBadFolder, nullptr);
        QVERIFY(w2.btnOpenEndDir->isEnabled());
        QVERIFY(!w2.btnOpenBadDir->isEnabled());
    }

    // xdg-open finds no file manager: a box names the folder, and its path is on the clipboard.
    void folderNotShownIsSaid_data()
    {
        // The data tags give the meaning the window is expected to take from each exit status of
        // xdg-open.
        QTest::addColumn<int>("status");  // xdg-open's exit status
        QTest::newRow("shown") << 0;
        QTest::newRow("no file manager") << 3;
        QTest::newRow("file manager failed") << 4;
    }
    void folderNotShownIsSaid()
    {
        QFETCH(int, status);
        // Each data row gets its own bin folder, so an "asked" file left by an earlier row cannot
        // satisfy the wait below.
        const QString bin = m_dir.filePath(QStringLiteral("bin%1").arg(status));
        QVERIFY(QDir().mkpath(bin));
        QFile script(bin + "/xdg-open");
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its first argument, with no newline, to "asked" and then exits with
        // the status under test. The two arg calls fill in the folder and the status.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1/asked'\nexit %2\n").arg(bin).arg(status).toUtf8());
        script.close();
        // The file must be executable, or it would not be run from PATH.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The script's folder comes first, so this xdg-open is the one found. The system folders
        // follow it.
        qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        // The clipboard is seeded so the status-0 case can show that a folder that was opened
        // leaves the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        TfrmReport w(m_report, nullptr);
        QString said;
        // Only the box named FolderNotShownBox is recorded. It is closed from a zero timer so the
        // watch callback returns before the box goes.
        TShowWatch watch([&](QWidget *shown) {
            if (shown->objectName() != QLatin1String("FolderNotShownBox"))
                return;
            said = static_cast<QMessageBox *>(shown)->text();
            QTimer::singleShot(0, shown, &QWidget::close);
        });
        w.btnOpenEndDir->click();
        // The script runs outside the test, so the test waits for its file to appear instead of
        // reading it at once.
        QTRY_VERIFY(QFile::exists(bin + "/asked"));
        QFile asked(bin + "/asked");
        QVERIFY(asked.open(QIODevice::ReadOnly));
        // cleanPath drops the trailing slash, because the window hands over ".../end" rather than
        // ".../end/".
        const QString end = QDir::cleanPath(folder("end"));
        QCOMPARE(QString::fromUtf8(asked.readAll()), end);
        if (status == 0) {
            // The box would only come after the exit status is read, and no event marks that it
            // will not come, so a fixed wait stands in for it.
            QTest::qWait(300);  // the exit status comes after the file
            QCOMPARE(said, QString());
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            return;
        }
        QTRY_VERIFY(!said.isEmpty());
        QVERIFY2(said.contains(end), qPrintable(said));
        QCOMPARE(QGuiApplication::clipboard()->text(), end);
    }

    // The save dialog speaks Russian and the file holds the lines of the command line's report.
    void saveAsText()
    {
        TfrmReport w(m_report, nullptr);
        // The path is given without an extension. The file is then looked for with ".txt" added.
        const QString path = m_dir.filePath("отчёт");
        QString title;
        AnswerNextModal([&](QWidget *dlg) {
            auto *save = qobject_cast<QFileDialog *>(dlg);
            QVERIFY(save);
            title = save->windowTitle();
            save->selectFile(path);
            // accept is called by name through the meta-object, which closes the dialog as if its
            // save button had been pressed.
            QMetaObject::invokeMethod(save, "accept");
        });
        w.btnSave->click();
        QCOMPARE(title, QStringLiteral("Сохранить отчёт"));
        QFile f(path + ".txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved bytes must match RunReportData exactly for the same report.
        QCOMPARE(f.readAll(), RunReportData(m_report));
    }

    // With a filter on, the file holds the rows shown, and the dialog says it saves only those.
    void savesWhatIsShown_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("title");
        // The numbers index m_report.Rows, so "placed" keeps rows 0 and 2, в and б, in run order.
        QTest::addColumn<QList<int>>("rows");  // of m_report, in the file's order
        QTest::newRow("all") << "Все книги (5)"
                             << "Сохранить отчёт" << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("placed") << "Размещённые (2)"
                                << "Сохранить отчёт: только показанные строки (2 из 5)" << QList<int>{0, 2};
        QTest::newRow("not reached") << "Не обработанные (1)"
                                     << "Сохранить отчёт: только показанные строки (1 из 5)" << QList<int>{4};
    }
    void savesWhatIsShown()
    {
        QFETCH(QString, choice);
        QFETCH(QString, title);
        QFETCH(QList<int>, rows);
        TfrmReport w(m_report, nullptr);
        w.cbFilter->setCurrentIndex(w.cbFilter->findText(choice));
        // The data tag goes into the file name, so each row writes and reads its own file.
        const QString path = m_dir.filePath(QStringLiteral("shown-%1.txt").arg(QTest::currentDataTag()));
        QString asked;
        AnswerNextModal([&](QWidget *dlg) {
            auto *save = qobject_cast<QFileDialog *>(dlg);
            QVERIFY(save);
            asked = save->windowTitle();
            save->selectFile(path);
            QMetaObject::invokeMethod(save, "accept");
        });
        w.btnSave->click();
        QCOMPARE(asked, title);
        // The copy keeps the folders and the cancelled flag, and only its rows are replaced. The
        // expected file therefore differs from the full one in the rows alone.
        TRunReport expected = m_report;
        expected.Rows.clear();
        for (int r : rows)
            expected.Rows << m_report.Rows[r];
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), RunReportData(expected));
    }
};

QTEST_MAIN(TestReportWindow)
#include "test_report_window.moc"
