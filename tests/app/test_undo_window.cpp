// "Отменить последнюю обработку" in the window: the books go back, and the rows that followed
// them to their new places follow them back.

#include "GuiTestFolders.h"
#include "ModalAnswer.h"
#include "RunFixtures.h"
#include "config/IniFile.h"
#include "frm_Main.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

using namespace RunFixtures;

class TestUndoWindow : public QObject {
    Q_OBJECT
    QScopedPointer<TGuiTestFolders> m_folders;

private slots:
    // Keeps the application from quitting when each test's TorvMain window closes, so the later
    // tests and data rows still run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // QtTest calls init before every data row, so each row starts with a fresh set of folders and
    // the previous set is dropped.
    void init() { m_folders.reset(new TGuiTestFolders); }

    void rowsFollowTheBooksBack_data()
    {
        // Each row chooses whether the run packs the books (AUTO/Archive) or only moves them to
        // the end folder.
        QTest::addColumn<bool>("pack");
        QTest::newRow("moved") << false;
        QTest::newRow("packed") << true;
    }
    void rowsFollowTheBooksBack()
    {
        QFETCH(bool, pack);
        const QString books = m_folders->Path("books/"), end = m_folders->Path("end/");
        const TIniFile ini(m_folders->Config());
        ini.WriteString("AUTO", "EndDir", end);
        ini.WriteString("AUTO", "BadDir", m_folders->Path("bad/"));
        ini.WriteBool("AUTO", "Archive", pack);
        // This is called only after every key has been written, and before the window below is
        // built.
        UpdateSetting();
        TorvMain w;
        // Each book is written to disk before AddBook, so every row points at a file that exists.
        for (const QString name : {"one.fb2", "two.fb2"}) {
            PutFile(books + name, ValidBook("Чехов", "Антон", name));
            w.AddBook(books + name);
        }
        w.SelectAll();
        // Collects the source path of each row in model order. Comparing this list before the run,
        // after the run and after undo shows that the rows followed their books.
        const auto paths = [&w] {
            QStringList out;
            for (int i = 0; i < w.Model->rowCount(); ++i)
                out << RowSource(w.Model->Entry(i));
            return out;
        };
        const QStringList before = paths();
        QStringList boxes;
        // Each message box has its first two words recorded. It is then answered on a later
        // event-loop turn, once its own modal loop is running: Yes if it has a Yes button,
        // otherwise Ok. Passing box as the context drops the call if the box is already gone.
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                // section(' ', 0, 1) keeps the first two space-separated words, so a longer text
                // that starts with "Обработка отменена." is recorded as just those two words.
                boxes << box->text().section(' ', 0, 1);
                QTimer::singleShot(0, box, [box] {
                    box->button(box->buttons().contains(box->button(QMessageBox::Yes)) ? QMessageBox::Yes
                                                                                       : QMessageBox::Ok)
                        ->click();
                });
            }
        });
        w.BookProcessing();
        // The run has to change the sources first; otherwise the equality checked after undo would
        // prove nothing.
        QVERIFY(paths() != before);
        QVERIFY(!QFile::exists(books + "one.fb2"));

        w.mmUndo->trigger();
        // Exactly two boxes, the confirmation answered with Yes and then the result, so the run
        // itself showed none.
        QCOMPARE(boxes, (QStringList{"Отменить обработку", "Обработка отменена."}));
        QVERIFY(QFile::exists(books + "one.fb2") && QFile::exists(books + "two.fb2"));
        QCOMPARE(paths(), before);
        // The first row's column-1 tooltip must no longer mention placement. The tooltip is
        // printed if the check fails.
        QVERIFY2(!w.Model->index(0, 1).data(Qt::ToolTipRole).toString().contains("Размещена"),
                 qPrintable(w.Model->index(0, 1).data(Qt::ToolTipRole).toString()));
    }

    // After an undo the rows look as if never run, whatever the run wrote for them, and the
    // message counts the books (the folders and converted files the run made apart from them).
    void undoneRowsLookNeverRun_data()
    {
        QTest::addColumn<bool>("sort");
        QTest::addColumn<bool>("pack");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QStringList>("said");  // parts of the message, in order
        // Three books moved and returned, with nothing else made that undo would report.
        QTest::newRow("moved") << false << false << false
                               << QStringList{"Обработка отменена.", "Книг возвращено на прежнее место: 3."};
        // The run made the output folder, the letter's and the author's.
        QTest::newRow("sorted into folders")
            << true << false << false
            << QStringList{"Книг возвращено на прежнее место: 3.", "Удалено пустых папок: 3."};
        QTest::newRow("sorted and packed")
            << true << true << false << QStringList{"Книг возвращено на прежнее место: 3.", "Удалено пустых папок: 3."};
        // The expected message returns no books and removes three converted files instead.
        QTest::newRow("converted") << false << false << true
                                   << QStringList{"Книг возвращено на прежнее место: 0.",
                                                  "Убрано файлов конвертации: 3."};
        QTest::newRow("converted and packed")
            << false << true << true
            << QStringList{"Книг возвращено на прежнее место: 0.", "Убрано файлов конвертации: 3."};
    }
    void undoneRowsLookNeverRun()
    {
        QFETCH(bool, sort);
        QFETCH(bool, pack);
        QFETCH(bool, convert);
        QFETCH(QStringList, said);
        const QString books = m_folders->Path("books/"), end = m_folders->Path("end/");
        const TIniFile ini(m_folders->Config());
        ini.WriteString("AUTO", "EndDir", end);
        ini.WriteString("AUTO", "BadDir", m_folders->Path("bad/"));
        // Rename is off in every row; only sort, pack and convert vary between rows.
        ini.WriteBool("AUTO", "Rename", false);
        ini.WriteBool("AUTO", "Sort", sort);
        ini.WriteBool("AUTO", "Archive", pack);
        ini.WriteBool("AUTO", "Convert", convert);
        UpdateSetting();
        TorvMain w;
        for (const QString name : {"one.fb2", "two.fb2", "three.fb2"}) {
            PutFile(books + name, ValidBook("Чехов", "Антон", name));
            w.AddBook(books + name);
        }
        // Each row's look is its column-1 tooltip joined with its icon's cache key, so a change to
        // either the text or the icon changes the list.
        const auto looks = [&w] {
            QStringList out;
            for (int i = 0; i < w.Model->rowCount(); ++i)
                out << w.Model->index(i, 1).data(Qt::ToolTipRole).toString()
                        + QString::number(w.Model->index(i, 1).data(Qt::DecorationRole).value<QIcon>().cacheKey());
            return out;
        };
        // The snapshot is taken before SelectAll.
        const QStringList before = looks();
        w.SelectAll();
        QString message;
        TShowWatch watch([&](QWidget *shown) {
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                // Only the result box's full text is kept, but every box is still answered.
                if (box->text().startsWith("Обработка отменена"))
                    message = box->text();
                QTimer::singleShot(0, box, [box] {
                    box->button(box->buttons().contains(box->button(QMessageBox::Yes)) ? QMessageBox::Yes
                                                                                       : QMessageBox::Ok)
                        ->click();
                });
            }
        });
        w.BookProcessing();
        QVERIFY(looks() != before);

        w.mmUndo->trigger();
        // Each part is searched from where the previous one was found, so the parts must appear in
        // the listed order. indexOf gives -1 for a missing part, which fails the check.
        int at = 0;
        for (const QString &part : said) {
            at = message.indexOf(part, at);
            QVERIFY2(at >= 0, qPrintable(message));
        }
        QCOMPARE(looks(), before);
    }
};

// Generates a main that creates the application and runs each private slot, including each data
// row.
QTEST_MAIN(TestUndoWindow)
#include "test_undo_window.moc"
